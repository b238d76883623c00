// SPDX-License-Identifier: GPL-3.0-or-later
// The START/STOP button of the station panel.

#include "console/console_texts.h"
#include "console/main_window.h"
#include "console/record_sealing.h"
#include "console/session.h"
#include "console/station_panel.h"
#include "db/data_modul.h"
#include "db/database_error.h"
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

// START looks the reference up in a worker (session_reads.cpp) unless the server is known out of
// reach; the session starts when the answer, or the lack of one, arrives.
void TForm1::BitBtn1Click() {
    vaha* selected = line_.selected();
    if (!selected)
        return;
    if (selected->running) {
        stop_session(*selected);
        return;
    }
    const std::int32_t index = line_.selected_station;
    const session_inputs inputs = GroupBox1->inputs();
    if (const auto refused = refuse_inputs(data_, inputs)) {
        start_refused(index, *refused, inputs);
        return;
    }
    if (data_.server_unreachable()) {
        start_with(index, inputs, std::nullopt);
        return;
    }
    look_up_reference(index, inputs);
}

void TForm1::start_with(std::int32_t station_index, const session_inputs& inputs,
                        const std::optional<stored_session>& stored) {
    vaha& station = line_.stations[station_index];
    const session_begun begun =
        begin_session(data_, station, inputs, QDateTime::currentDateTime(), stored);
    if (begun.outcome != start_outcome::started) {
        start_refused(station_index, begun.outcome, inputs);
        return;
    }
    if (begun.header_spooled)
        spool_supervisor_.connection_lost();
    // Recorded once the session runs: the log never holds a start up.
    const QString started = console_text::session_start_event(
        station.scale_number, station.reference, station.product_name,
        station.worker_first_name + u' ' + station.worker_surname);
    // A continued session may hold many stored rows: they are counted in a worker.
    if (begun.continued && !spool_holds(data_, station.reference)) {
        rebuild_continued_session(station_index);
        update_okna_vahy();
    } else {
        // A new session has nothing stored (its header was stored just now, or waits in the
        // spool): it starts from no figures, without asking the database.
        if (begun.continued || spool_holds(data_, station.reference))
            reload_statistics(data_, station);
        else
            count_session_totals(station, {});
        finish_session(station);
        final_refresh();
        warn_of_missing_plan(station);
    }
    try {
        data_.events().record(event_kind::session_start, started);
    } catch (const database_error& refused) {
        // The event waits in the log for the next one; the operator hears of the refusal once,
        // as of the weighings'.
        if (data_.spool() == nullptr)
            throw;
        data_.spool()->note_refusal(refused.message());
    }
}

void TForm1::start_refused(std::int32_t station_index, start_outcome outcome,
                           const session_inputs& inputs) {
    switch (outcome) {
    case start_outcome::started:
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
        show_information(this, console_text::server_unreachable_caption(),
                         console_text::reference_unverifiable_text(inputs.reference));
        break;
    case start_outcome::database_silent:
        show_information(this, console_text::database_silent_caption(),
                         console_text::database_silent_text());
        break;
    }
    reset_session(line_.stations[station_index]);
    // The panel shows another station's inputs once the operator chose another meanwhile.
    if (line_.is_selected(station_index))
        GroupBox1->clear_session_inputs();
    final_refresh();
}

void TForm1::stop_session(vaha& station) {
    if (!ask_yes_no(this, console_text::stop_caption_box(), console_text::stop_question()))
        return;
    // What the event log records of a stopped session, read before the session is cleared.
    const session_stop_event stopped = close_session_records(data_, station);
    reset_session(station);
    GroupBox1->clear_session_inputs();
    final_refresh();
    data_.events().record(event_kind::session_stop, stopped.text, stopped.closes);
}

} // namespace quilm
