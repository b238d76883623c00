// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a continued session, rebuilt from its stored rows in a worker: START ends when
// they arrive, and the messages its terminal sent meanwhile are handled then, in order.

#include "console/main_window.h"
#include "console/session.h"
#include "console/station_panel.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "stations/receive_dispatch.h"
#include "stations/weighing_records.h"

namespace quilm {

bool TForm1::reading() const {
    return graph_reader_->busy() || rebuild_reader_->busy();
}

// While a session's figures are read, START/STOP waits for them.
void TForm1::show_reading() {
    GroupBox1->show_reading(reading(), rebuild_reader_->busy());
}

bool TForm1::hold_message(std::int32_t station_index, const can_message& message) {
    if (station_index != rebuilding_station_)
        return false;
    held_messages_.push_back(message);
    return true;
}

// The station stays stopped, and its terminal's messages are held, until the figures arrive:
// its first package is judged against the session's figures, not against none.
void TForm1::rebuild_continued_session(std::int32_t station_index) {
    rebuilding_station_ = station_index;
    rebuild_reader_->start(
        [started = line_.stations[station_index]](reader_connection& reader,
                                                  const cancel_flag& cancelled) {
            vaha counted = started;
            count_session_totals(counted,
                                 read_session_totals(reader, counted.reference, cancelled));
            return counted;
        },
        [this, station_index](vaha&& rebuilt) {
            guarded([&] { continued_session_rebuilt(station_index, rebuilt); });
        },
        [this, station_index](const QString& text) {
            // The start stops there, as it would have on this thread; the station stays stopped.
            rebuilding_station_ = -1;
            show_error(text);
            guarded([&] { hand_back_held_messages(); });
            if (line_.is_selected(station_index))
                update_okna_vahy();
        });
}

void TForm1::continued_session_rebuilt(std::int32_t station_index, const vaha& rebuilt) {
    rebuilding_station_ = -1;
    vaha& station = line_.stations[station_index];
    take_statistics(station, rebuilt);
    finish_session(station);
    hand_back_held_messages();
    final_refresh();
    warn_of_missing_plan(station);
}

// Each message is handled as the tick handles it; a failure is shown and the next goes on.
void TForm1::hand_back_held_messages() {
    std::vector<can_message> held;
    held.swap(held_messages_);
    for (const can_message& message : held)
        guarded([&] { dispatch_received(data_, *this, settings_, line_, outbox_, message); });
}

} // namespace quilm
