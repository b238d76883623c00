// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/weighing_evaluation.h"

#include "core/decimal_units.h"
#include "stations/display_texts.h"
#include "stations/legal_rules.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/station_view.h"
#include "stations/terminal_commands.h"
#include "stations/weighing_records.h"

#include <cmath>
#include <thread>

namespace quilm {
namespace {

bool in_zero_band(const vaha& s, double x) {
    return s.zero_low < x && x < s.zero_high;
}

bool in_accepted_range(const vaha& s, double x) {
    return s.range_low < x && x < s.range_high;
}

bool is_acceptance(std::int32_t weigh_type) {
    return weigh_type == type_first_sample || weigh_type == type_second_sample;
}

// The package was taken off: the station is ready for the next one and shows its summary.
void scale_emptied(terminal_outbox& out, vaha& s) {
    s.weigh_state = state_ready;
    s.confirmed = false;
    set_summary_texts(s);
    send_display_texts(out, priority::urgent, s);
}

void report_out_of_range(terminal_outbox& out, const beep_pattern& beep_al1, vaha& s) {
    // Counted once a package: its further readings wait for the scale to be emptied.
    ++s.out_of_range_count;
    // A scale that refuses every package (a wrong product chosen, a dirty pan) is not left to
    // look as if it weighed.
    if (++s.out_of_range_run >= out_of_range_alarm_run)
        s.needs_operator = true;
    s.weigh_state = state_out_of_range;
    set_out_of_range_texts(s);
    send_display_texts(out, priority::urgent, s);
    std::this_thread::yield();
    send_beep(out, priority::urgent, beep_al1, s.can_id);
    send_signal(out, priority::urgent, s.can_id, true); // the 2 s tick switches it off again
    s.signal_on = true;
}

// Stores the weighing unless its acceptance sample is complete. The stored row carries the
// regulation mark and the running mean as they stood before this weighing.
void record_weighing(TData_modul& data, vaha& s) {
    if (s.weigh_type == type_continuous) {
        store_weighing(data, s);
        s.regulation_mark = 0;
        update_statistics(s);
    } else if (is_acceptance(s.weigh_type)) {
        const acceptance_sample& sample = sample_of_type(s, s.weigh_type);
        if (sample.taken < sample.size) {
            store_weighing(data, s);
            update_statistics(s);
        }
    }
}

} // namespace

void evaluate_weight(TData_modul& data, station_view& view, const program_settings& settings,
                     production_line& line, terminal_outbox& out, std::int32_t station_index,
                     double grams) {
    vaha& s = line.stations[station_index];
    if (!s.running) {
        return;
    }
    if (in_zero_band(s, grams)) {
        // A package that waited for its confirmation was taken off unweighed.
        s.confirmation_pending = false;
        if (s.weigh_state == state_awaiting_empty) {
            // Nothing was weighed, so the display keeps its texts. A confirmation given so far
            // was for a package weighed before.
            s.weigh_state = state_ready;
            s.confirmed = false;
        } else if (s.weigh_state != state_ready) {
            scale_emptied(out, s);
        }
        return;
    }
    if (s.weigh_state != state_ready) {
        return; // the package is still on the scale
    }
    if (!in_accepted_range(s, grams)) {
        const bool wanted_before = s.needs_operator;
        report_out_of_range(out, settings.beep_al1, s);
        // A refused package changes no figure of the window; a run of them calls the operator.
        if (s.needs_operator && !wanted_before)
            view.update_hodnot_okna_vahy();
        return;
    }
    s.out_of_range_run = 0;
    s.last_gross = grams;
    if (s.weigh_type != type_continuous && s.wait_confirmation && !s.confirmed) {
        // Waits for the terminal's confirmation; a later reading of the same package is taken
        // once it has arrived. The operator sees at once that the line waits for it.
        if (!s.confirmation_pending) {
            s.confirmation_pending = true;
            view.update_hodnot_okna_vahy();
        }
        return;
    }
    s.confirmed = false;
    s.confirmation_pending = false;
    s.weigh_state = state_taken;
    // Both are kept as they are stored, to the hundredth of a gram: the subtraction's binary
    // rounding would otherwise put a net weight equal to the lower limit on either side of it,
    // and the running counters would differ from the stored rows.
    s.net = round_to_cents(grams - std::fabs(s.tare) - s.zero_value);
    s.brutto = round_to_cents(grams - s.zero_value);
    record_weighing(data, s);
    // A package under T2 must come off the line, whether continuous or a sample's.
    if (is_under_t2(s.net, s.qn, s.pzo))
        s.needs_operator = true;
    if (s.weigh_type == type_first_sample && first_sample_needs_second(s)) {
        s.weigh_type = type_second_sample;
    }
    view.update_hodnot_okna_vahy();
    show_result(out, settings, s);
    if (line.is_selected(station_index)) {
        view.update_graf_bez_DB();
    }
}

void await_empty_scale(vaha& station) {
    station.weigh_state = state_awaiting_empty;
    station.confirmation_pending = false;
}

void show_result(terminal_outbox& out, const program_settings& settings, vaha& s) {
    // A package under T2 has to be taken off the line, whatever is being weighed; it is
    // stored and counted like any other.
    if (is_under_t2(s.net, s.qn, s.pzo)) {
        send_beep(out, priority::urgent, settings.beep_al1, s.can_id);
        set_under_t2_texts(s);
    } else if (net_against_t1(s.net, s.qn, s.pzo) <= 0) {
        // A package exactly at T1 is already answered as under, although it is not counted so.
        send_beep(out, priority::urgent, settings.beep_al1, s.can_id);
        set_under_tolerance_texts(s);
    } else {
        const bool mean_above_qn = s.statistics.mean_dev(s.qn).value_or(0) > 0;
        send_beep(out, priority::urgent,
                  mean_above_qn || s.weigh_type != type_continuous ? settings.beep_ok
                                                                   : settings.beep_al2,
                  s.can_id);
        if (s.weigh_type == type_continuous) {
            set_continuous_texts(s);
        } else if (is_acceptance(s.weigh_type)) {
            const acceptance_sample& sample = sample_of_type(s, s.weigh_type);
            if (sample.taken >= sample.size) {
                send_beep(out, priority::urgent, settings.beep_al3, s.can_id);
            }
            set_acceptance_texts(s);
        }
    }
    std::this_thread::yield();
    send_display_texts(out, priority::urgent, s);
}

void send_station_display(terminal_outbox& out, vaha& s) {
    if (s.weigh_type == type_first_sample && first_sample_needs_second(s)) {
        s.weigh_type = type_second_sample;
    }
    set_summary_texts(s);
    send_display_texts(out, priority::urgent, s);
}

void send_acceptance_refused(terminal_outbox& out, vaha& s) {
    set_acceptance_refused_texts(s);
    send_display_texts(out, priority::urgent, s);
}

} // namespace quilm
