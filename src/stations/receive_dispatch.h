// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/terminal_codes.h"
#include "link/can_message.h"

#include <chrono>
#include <cstdint>

namespace quilm {

class TData_modul;
class station_view;
class terminal_outbox;
struct production_line;
struct program_settings;
struct vaha;

// How long one receive tick may handle messages before the window gets its turn again; the
// tick runs whenever the receive ring gets a message.
inline constexpr std::chrono::milliseconds receive_tick_budget{8};

// The reading of a weight message in grams: its first dlc data bytes, padded with blanks to
// eight characters, read the same way whatever the process locale. A text beginning with "error"
// gives 0 and writes "Veight ERR " with the station's scale number into the status bar; a text that
// is no number gives 0.
double parse_weight(const can_message& m, const vaha& station, station_view& view);

// Handles a message taken from the receive ring: finds the first station of the line whose
// terminal number matches, marks it alive and acts on the message; the terminal's answers go to
// the urgent ring. Messages of no station are dropped. Database errors of a stored weighing raise
// out of it.
void dispatch_received(TData_modul& data, station_view& view, const program_settings& settings,
                       production_line& line, terminal_outbox& out, const can_message& rx_message);

// The receive tick, run while the link is open: does nothing while a tick is already running.
// Otherwise handles every message waiting in the receive ring until it is empty or the tick's
// budget is used up, writes "RX - " and the count still waiting when there was anything to do,
// and writes "TX - " and the count of commands waiting in both transmit rings. It lets no other
// event run meanwhile: a box opened inside the tick would hold the line until the operator
// answers it, and the window gets its turn when the budget is spent. An error stops the tick; it
// is shown through the view's error display after the guard is released, and the next tick goes
// on with the next message.
void receive_tick(TData_modul& data, station_view& view, const program_settings& settings,
                  production_line& line, terminal_outbox& out, bool& poll_busy,
                  std::chrono::nanoseconds budget = receive_tick_budget);

} // namespace quilm
