// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quilm::sim {

// What a weighing terminal and the PC say to each other on the bus. The simulator keeps these
// definitions of its own rather than the console's (core/terminal_codes.h): it is an independent
// model of the terminal, so a wrong code in the console shows up as a failing end-to-end test
// instead of being wrong on both sides. tests/sim/terminal_codes_test.cpp checks the two agree.
//
// From the PC: std_id = the terminal's node number, ext_id = the command code, dlc 8, extended.
//   2 beeper (pause and pulse 16-bit little endian, count 8-bit), 3/4 display line 1 characters
//   1-8 / 9-16, 5/6 the same for line 2, 9 signal output (byte 0: 1 on, 0 off), and the presence
//   poll, a remote request with ext_id 127 * 2^11 + 8.
// From a terminal: std_id 127, ext_id = node number in bits 17..11 and the code in bits 10..0:
//   7 key pressed (byte 0 the key), 11 weight reading (eight ASCII characters), 12 confirmation,
//   8 the answer to the presence poll.
inline constexpr std::uint16_t terminal_std_id = 127;
inline constexpr std::uint32_t command_beep = 2;
inline constexpr std::uint32_t command_line1_left = 3;
inline constexpr std::uint32_t command_line1_right = 4;
inline constexpr std::uint32_t command_line2_left = 5;
inline constexpr std::uint32_t command_line2_right = 6;
inline constexpr std::uint32_t command_signal = 9;
inline constexpr std::uint32_t presence_poll_ext_id = (127u << 11) + 8;

inline constexpr std::uint32_t code_key = 7;
inline constexpr std::uint32_t code_poll_answer = 8;
inline constexpr std::uint32_t code_weight = 11;
inline constexpr std::uint32_t code_confirmation = 12;

// Terminal numbers travel in seven bits.
inline constexpr int max_node = 127;

// A message from terminal `node` with `code`; the data bytes are zero.
can_message terminal_message(int node, std::uint32_t code);

// The eight characters a terminal sends for a reading: the number right-aligned with a full stop
// as decimal point, with as many decimals (2, 1, 0) as fit in eight characters.
std::string reading_text(double grams);

// The reading message of terminal `node` carrying `text` (padded with blanks to eight characters,
// cut after eight).
can_message reading_message(int node, std::string_view text);

can_message key_message(int node, int key);
can_message confirmation_message(int node);

} // namespace quilm::sim
