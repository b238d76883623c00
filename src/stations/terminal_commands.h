// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace quilm {

class message_ring;
class station_view;
struct production_line;

// Commands to a weighing terminal. Each is an extended data message with eight data bytes,
// addressed by std_id = the terminal's CAN node number, with the command code in ext_id:
//   2        beeper: pause (16 bit, low byte first), pulse (likewise), count (8 bit), 0, 0, 0
//   3, 4     display line 1, characters 1-8 and 9-16
//   5, 6     display line 2, characters 1-8 and 9-16
//   9        signal output: byte 0 is 1 for on, 0 for off
//   0x3F808  presence poll, the only remote request (127 in the seven bits above the low
//            eleven, which carry 8)
// Every command is queued on the transmit ring `tx_queue` for the link; a command the full ring
// refuses is lost (the ring counts it).
inline constexpr std::uint32_t command_beep = 2;
inline constexpr std::uint32_t command_line1_left = 3;
inline constexpr std::uint32_t command_line1_right = 4;
inline constexpr std::uint32_t command_line2_left = 5;
inline constexpr std::uint32_t command_line2_right = 6;
inline constexpr std::uint32_t command_signal = 9;
inline constexpr std::uint32_t command_poll = (127u << 11) + 8;

inline constexpr int display_width = 16;

using command_data = std::array<std::uint8_t, 8>;

// The display bytes of a text: Windows-1250, cut after 16 characters, blank-filled to 16.
QByteArray display_bytes(const QString& text);

// Queues the two messages of a display line (1 or 2): characters 1-8, then 9-16.
void send_display_line(message_ring& tx_queue, int line, const QString& text,
                       std::int32_t terminal);

// Queues one beeper message; pause and pulse go as their low 16 bits, count as its low 8 bits.
void send_beep(message_ring& tx_queue, const beep_pattern& pattern, std::int32_t terminal);

// Queues one extended data message with these values.
void send_command(message_ring& tx_queue, std::int32_t terminal, std::uint32_t code,
                  std::uint8_t length, const command_data& data);

// Queues the signal output command: on or off.
void send_signal(message_ring& tx_queue, std::int32_t terminal, bool on);

// Queues one presence poll.
void send_poll(message_ring& tx_queue, std::int32_t terminal);

// Sends both display lines of a station, letting the processor go between them.
void send_display_texts(message_ring& tx_queue, const vaha& station);

// For every station in array order: both display lines, a presence poll, and one more missed
// poll counted (a terminal answering nothing for more than five polls is no longer ok); pending
// window events run before the next station.
void refresh_terminals(station_view& view, production_line& line, message_ring& tx_queue);

} // namespace quilm
