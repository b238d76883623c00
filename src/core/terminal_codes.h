// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a weighing terminal and the PC say to each other on the CAN bus: the identifiers and the
// codes. The simulator keeps a model of its own (tools/sim/model/terminal_protocol.h), checked
// against this one by the sim tests.

#include <cstdint>

namespace quilm {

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

// The ext_id a terminal sends a message with, and its two parts.
constexpr std::uint32_t terminal_ext_id(std::int32_t terminal, std::uint32_t code) {
    return (static_cast<std::uint32_t>(terminal) << 11) | (code & 0x7FF);
}
constexpr std::int32_t terminal_of(std::uint32_t ext_id) {
    return static_cast<std::int32_t>(ext_id >> 11);
}
constexpr std::uint32_t code_of(std::uint32_t ext_id) {
    return ext_id & 0x7FF;
}

// Commands to a weighing terminal. Each is an extended data message with eight data bytes,
// addressed by std_id = the terminal's CAN node number, with the command code in ext_id:
//   2        beeper: pause (16 bit, low byte first), pulse (likewise), count (8 bit), 0, 0, 0
//   3, 4     display line 1, characters 1-8 and 9-16
//   5, 6     display line 2, characters 1-8 and 9-16
//   9        signal output: byte 0 is 1 for on, 0 for off
//   0x3F808  presence poll, the only remote request (127 in the seven bits above the low
//            eleven, which carry 8)
inline constexpr std::uint32_t command_beep = 2;
inline constexpr std::uint32_t command_line1_left = 3;
inline constexpr std::uint32_t command_line1_right = 4;
inline constexpr std::uint32_t command_line2_left = 5;
inline constexpr std::uint32_t command_line2_right = 6;
inline constexpr std::uint32_t command_signal = 9;
inline constexpr std::uint32_t command_poll = (127u << 11) + 8;

inline constexpr int display_width = 16;

} // namespace quilm
