// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quilm {

class TData_modul;
class station_view;
class terminal_outbox;
struct production_line;
struct program_settings;
struct vaha;

// A package counts once: a reading is taken when the scale leaves its zero band, and the next
// package only after the scale has come back into the band. A taken reading inside the
// accepted range is stored (unless its acceptance sample is complete) and answered on the
// terminal with a beep and two display lines; a reading outside the range is reported with the
// alarm beep and the signal output. All bounds are exclusive.
//
// One step of the state machine for a reading of `grams` on station `station_index` of the
// line. Readings of a station without a running session are ignored. Database errors of the
// stored weighing raise out of it. The terminal's answers, with the settings' beeper patterns,
// go to the urgent ring; the panel is refreshed, and the graph too when the station is the selected
// one.
void evaluate_weight(TData_modul& data, station_view& view, const program_settings& settings,
                     production_line& line, terminal_outbox& out, std::int32_t station_index,
                     double grams);

// A session starts with the pan in an unknown state; its first weighing waits until a reading
// inside the zero band has shown the scale empty.
void await_empty_scale(vaha& station);

// The answer to a taken weighing, on the urgent ring: beeps, then both display lines.
void show_result(terminal_outbox& out, const program_settings& settings, vaha& s);

// Rebuilds both display texts from the weighing type and the counters (turning a first sample
// that calls for the second one into type 2) and sends them on the urgent ring: the operator
// who switched the weighing type waits for them.
void send_station_display(terminal_outbox& out, vaha& s);

// Tells the terminal, on the urgent ring, that the switch to the acceptance samples was refused
// because the lot size selects no sampling plan.
void send_acceptance_refused(terminal_outbox& out, vaha& s);

} // namespace quilm
