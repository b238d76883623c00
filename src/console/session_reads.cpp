// SPDX-License-Identifier: GPL-3.0-or-later
// A session's figures, rebuilt from its stored rows in a worker: START of a continued session
// ends when they arrive, and so does a change of the weighing type; the messages the station's
// terminal sent meanwhile are handled then, in order.

#include "console/console_texts.h"
#include "console/main_window.h"
#include "console/session.h"
#include "console/station_panel.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "stations/receive_dispatch.h"
#include "stations/weighing_evaluation.h"
#include "stations/weighing_records.h"
#include "widgets/dialogs.h"

namespace quilm {

bool TForm1::reading() const {
    return graph_reader_->busy() || rebuild_reader_->busy();
}

// While a session's figures are read, START/STOP and the weighing type wait for them.
void TForm1::show_reading() {
    GroupBox1->show_reading(reading(), rebuild_reader_->busy());
}

// A server that does not answer gets the outage's START (the session starts from what the
// console knows, its header waits in the spool); any other database a Czech refusal.
void TForm1::look_up_reference(std::int32_t station_index, const session_inputs& inputs) {
    rebuild_reader_->start(
        [reference = inputs.reference](reader_connection& reader, const cancel_flag& cancelled) {
            return look_up_session(reader, reference, cancelled);
        },
        [this, station_index, inputs](stored_session&& stored) {
            look_up_ended([&] { start_with(station_index, inputs, stored); });
        },
        [this, station_index, inputs](const read_failure& why) {
            look_up_ended([&] {
                if (!why.connection_lost)
                    show_application_error(why.text); // the database refused the read itself
                else if (data_.reaches_server())
                    start_with(station_index, inputs, std::nullopt);
                else
                    start_refused(station_index, start_outcome::database_silent, inputs);
            });
        },
        deadlines_.look_up);
    // The terminal's packages wait from the press of START on, as they wait for the figures.
    rebuilding_station_ = station_index;
}

// The messages held during the look-up go on once the session started or was refused; a
// continued session holds them on until its figures arrive.
void TForm1::look_up_ended(const std::function<void()>& start) {
    rebuilding_station_ = -1;
    guarded(start);
    if (rebuilding_station_ < 0)
        hand_back_held_messages();
}

bool TForm1::hold_message(std::int32_t station_index, const can_message& message) {
    if (station_index != rebuilding_station_)
        return false;
    held_messages_.push_back(message);
    return true;
}

// The figures are counted in a worker while the station's terminal's messages are held; then
// `then` runs (told whether the figures arrived; a failure has been shown), and it hands the held
// messages back.
void TForm1::rebuild_statistics(std::int32_t station_index,
                                std::function<void(bool counted)> then) {
    rebuilding_station_ = station_index;
    rebuild_reader_->start(
        [started = line_.stations[station_index]](reader_connection& reader,
                                                  const cancel_flag& cancelled) {
            vaha counted = started;
            count_session_totals(counted,
                                 read_session_totals(reader, counted.reference, cancelled));
            return counted;
        },
        [this, station_index, then](vaha&& counted) {
            rebuilding_station_ = -1;
            take_statistics(line_.stations[station_index], counted);
            guarded([&] { then(true); });
        },
        [this, then](const QString&) {
            rebuilding_station_ = -1;
            show_information(this, console_text::database_silent_caption(),
                             console_text::session_figures_unreadable_text());
            guarded([&] { then(false); });
        },
        deadlines_.rebuild);
}

// The station stays stopped until the figures arrive: its first package is judged against the
// session's figures, not against none. Without them the start stops there, as it would have on
// this thread.
void TForm1::rebuild_continued_session(std::int32_t station_index) {
    rebuild_statistics(station_index, [this, station_index](bool counted) {
        vaha& station = line_.stations[station_index];
        if (!counted) {
            hand_back_held_messages();
            if (line_.is_selected(station_index))
                update_okna_vahy();
            return;
        }
        finish_session(station);
        hand_back_held_messages();
        final_refresh();
        warn_of_missing_plan(station);
    });
}

// The new weighing type counts from the session's figures; the terminal's packages wait for
// them. A session whose rows wait in the spool is counted here: their move into the database
// could race a read in a worker.
void TForm1::rebuild_for_weighing_type(std::int32_t station_index, bool refused) {
    vaha& station = line_.stations[station_index];
    if (spool_holds(data_, station.reference)) {
        reload_statistics(data_, station);
        weighing_type_taken(station_index, refused);
        return;
    }
    rebuild_statistics(station_index, [this, station_index, refused](bool) {
        weighing_type_taken(station_index, refused);
        hand_back_held_messages();
    });
}

// A first sample that is complete and undecided moves on to the second (the panel's refresh
// does it for the selected station; the selection may have changed meanwhile), and the terminal
// shows the type.
void TForm1::weighing_type_taken(std::int32_t station_index, bool refused) {
    vaha& station = line_.stations[station_index];
    if (station.weigh_type != type_continuous)
        station.weigh_type = current_sample_number(station);
    if (line_.is_selected(station_index)) {
        update_hodnot_okna_vahy();
        update_okna_vahy();
    }
    if (refused)
        send_acceptance_refused(outbox_, station);
    else
        send_station_display(outbox_, station);
}

// Each message is handled as the tick handles it; a failure is shown and the next goes on.
void TForm1::hand_back_held_messages() {
    std::vector<can_message> held;
    held.swap(held_messages_);
    for (const can_message& message : held)
        guarded([&] { dispatch_received(data_, *this, settings_, line_, outbox_, message); });
}

} // namespace quilm
