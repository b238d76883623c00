// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/terminal_codes.h"
#include "stations/terminal_outbox.h"
#include "stations/vaha.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace quilm {

// Commands to a weighing terminal (their codes are in core/terminal_codes.h). Every command goes
// through the terminal outbox to the transmit ring of its priority; a command the full ring
// refuses is lost (the ring counts it).
using command_data = std::array<std::uint8_t, 8>;

// The display bytes of a text: Windows-1250, cut after 16 characters, blank-filled to 16.
QByteArray display_bytes(const QString& text);

// One display half: its command code and its eight characters.
struct display_half {
    std::uint32_t code = 0;
    command_data data{};
};

// The two halves of a display line (1 or 2) showing `text`: characters 1-8, then 9-16.
std::array<display_half, 2> display_halves(int line, const QString& text);

// The message of one display half for a terminal.
can_message display_half_message(std::int32_t terminal, const display_half& half);

// Queues the two messages of a display line (1 or 2), characters 1-8, then 9-16, leaving out a
// half the terminal shows already (see terminal_outbox::shows and display_shown_for): writing
// the same characters again changes nothing on its display.
void send_display_line(terminal_outbox& out, priority p, int line, const QString& text,
                       std::int32_t terminal);

// A beeper message; pause and pulse go as their low 16 bits, count as its low 8 bits.
can_message beep_message(const beep_pattern& pattern, std::int32_t terminal);

// Queues one beeper message.
void send_beep(terminal_outbox& out, priority p, const beep_pattern& pattern,
               std::int32_t terminal);

// Queues one extended data message with these values.
void send_command(terminal_outbox& out, priority p, std::int32_t terminal, std::uint32_t code,
                  std::uint8_t length, const command_data& data);

// Queues the signal output command: on or off.
void send_signal(terminal_outbox& out, priority p, std::int32_t terminal, bool on);

// Queues one presence poll, on the routine ring.
void send_poll(terminal_outbox& out, std::int32_t terminal);

// Sends both display lines of a station (what of them the terminal does not show), letting the
// processor go between them.
void send_display_texts(terminal_outbox& out, priority p, const vaha& station);

} // namespace quilm
