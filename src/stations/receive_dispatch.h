// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// Messages from a terminal are extended data messages with std_id 127. The terminal's number
// stands in bits 17..11 of ext_id and the message code in bits 10..0:
//   7   key pressed, data byte 0 = key number
//   11  weight reading, eight characters: a decimal number with a full stop, blank-padded, or
//       a text beginning with "error"
//   12  confirmation of the current acceptance weighing
// Any other code (a poll reply, for instance) only shows that the terminal is alive.
inline constexpr std::uint16_t terminal_std_id = 127;
inline constexpr std::uint32_t code_key = 7;
inline constexpr std::uint32_t code_weight = 11;
inline constexpr std::uint32_t code_confirmation = 12;

// The ext_id a terminal sends a message with.
constexpr std::uint32_t terminal_ext_id(std::int32_t terminal, std::uint32_t code) {
    return (static_cast<std::uint32_t>(terminal) << 11) | (code & 0x7FF);
}

// How long one receive tick may handle messages before the window gets its turn again; the
// tick runs every 10 ms.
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
