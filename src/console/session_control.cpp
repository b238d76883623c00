// SPDX-License-Identifier: GPL-3.0-or-later
// The START/STOP button of the station panel.

#include "console/console_texts.h"
#include "console/main_window.h"
#include "console/record_sealing.h"
#include "console/session.h"
#include "console/station_panel.h"
#include "db/data_modul.h"
#include "stations/acceptance_plan.h"
#include "stations/terminal_refresh.h"
#include "stations/weighing_records.h"
#include "widgets/dialogs.h"

#include <QDateTime>

namespace quilm {

void TForm1::final_refresh() {
    update_okna_vahy();
    update_hodnot_okna_vahy();
    update_graf_z_DB();
    refresh_terminals(*this, line_, outbox_);
}

// Continuous weighing needs no sampling plan, so the session runs; the operator learns at once
// that its acceptance samples cannot be weighed.
void TForm1::warn_of_missing_plan(const vaha& station) {
    if (has_acceptance_plan(station))
        return;
    const auto plans = acceptance_plans();
    show_information(this, console_text::no_plan_caption(),
                     console_text::no_plan_text(station.acceptance_lot, plans.front().lot_from,
                                                plans.back().lot_to));
}

void TForm1::BitBtn1Click() {
    vaha* selected = line_.selected();
    if (!selected)
        return;
    vaha& station = *selected;
    // What the event log records of a stopped session, read before the session is cleared.
    session_stop_event stopped;
    if (station.running) {
        if (!ask_yes_no(this, console_text::stop_caption_box(), console_text::stop_question()))
            return;
        stopped = close_session_records(data_, station);
    } else {
        const session_begun begun =
            begin_session(data_, station, GroupBox1->inputs(), QDateTime::currentDateTime());
        // Recorded once the session runs: the log never holds a start up.
        const QString started = console_text::session_start_event(
            station.scale_number, station.reference, station.product_name,
            station.worker_first_name + u' ' + station.worker_surname);
        switch (begun.outcome) {
        case start_outcome::started:
            // A continued session may hold many stored rows: they are counted in a worker.
            if (begun.continued && !spool_holds(data_, station.reference)) {
                rebuild_continued_session(line_.selected_station);
                update_okna_vahy();
            } else {
                reload_statistics(data_, station);
                finish_session(station);
                final_refresh();
                warn_of_missing_plan(station);
            }
            data_.events().record(event_kind::session_start, started);
            return;
        case start_outcome::inputs_missing:
            show_information(this, console_text::inputs_missing_caption(),
                             console_text::inputs_missing_text());
            break;
        case start_outcome::selection_missing:
            show_information(this, console_text::selection_caption(),
                             console_text::selection_text());
            break;
        case start_outcome::reference_conflict:
            show_information(this, console_text::reference_conflict_caption(),
                             console_text::reference_conflict_text());
            break;
        case start_outcome::reference_unverifiable:
            show_information(
                this, console_text::server_unreachable_caption(),
                console_text::reference_unverifiable_text(GroupBox1->inputs().reference));
            break;
        }
    }
    reset_session(station);
    GroupBox1->clear_session_inputs();
    final_refresh();
    if (!stopped.text.isEmpty())
        data_.events().record(event_kind::session_stop, stopped.text, stopped.closes);
}

} // namespace quilm
