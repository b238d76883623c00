// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/can_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace quilm {
namespace {

using bytes = std::vector<std::uint8_t>;

// Checks the conversion between CAN messages and the frames an adapter exchanges with the PC, in
// both directions. Decoding starts from a bare payload: four identifier bytes, a byte of flags and
// dlc, then the data. Encoding adds the sync bytes, the type and the length in front of the same
// layout. The parameterised suites compare whole messages or whole byte strings, and frame_bytes
// copies a frame's view into a vector so that it can be compared.
bytes frame_bytes(const adapter_frame& f) {
    return {f.view().begin(), f.view().end()};
}

// Stores the flags as 0 or 1, while the decoder keeps the bit values 0x80 and 0x40. The
// comparisons still hold because message equality looks only at whether a flag is set.
can_message message(std::uint16_t std_id, std::uint32_t ext_id, std::uint8_t dlc, bool remote,
                    bool extended, std::array<std::uint8_t, 8> data) {
    return can_message{std_id, ext_id, dlc, std::uint8_t{remote}, std::uint8_t{extended}, data};
}

constexpr std::array<std::uint8_t, 8> digits{'0', '1', '2', '3', '4', '5', '6', '7'};

// The name becomes part of the test's name, so it has to be unique within the suite and use only
// letters, digits and underscores.
struct decode_case {
    const char* name;
    bytes payload;
    can_message expected;
};

class DecodeCanPayload : public ::testing::TestWithParam<decode_case> {};

TEST_P(DecodeCanPayload, SplitsIdentifierFlagsAndTheEightDataBytesTheFrameCarries) {
    EXPECT_EQ(decode_can_payload(GetParam().payload), GetParam().expected);
}

// The first two bytes hold the standard identifier above two extended bits: 0x01FC >> 2 = 127. In
// 0xC8, 0x80 is remote, 0x40 is extended and the low four bits give dlc 8. With 0xFFFF in front,
// the shift leaves 0x3FFF, of which only the low 11 bits, 0x7FF, are kept. A dlc of 15 is passed
// on as it is.
INSTANTIATE_TEST_SUITE_P(
    Payloads, DecodeCanPayload,
    ::testing::Values(
        decode_case{"terminal_reading",
                    {0x01, 0xFC, 0x08, 0x0B, 0xC8, '0', '1', '2', '3', '4', '5', '6', '7'},
                    message(127, 0x080B, 8, true, true, digits)},
        decode_case{"extended_without_remote",
                    {0x00, 0x14, 0x00, 0x03, 0x48, '0', '1', '2', '3', '4', '5', '6', '7'},
                    message(5, 3, 8, false, true, digits)},
        decode_case{"short_dlc_still_takes_eight_bytes",
                    {0x00, 0x14, 0x00, 0x03, 0x02, 'a', 'b', 'X', 'X', 'X', 'X', 'X', 'X'},
                    message(5, 3, 2, false, false, {'a', 'b', 'X', 'X', 'X', 'X', 'X', 'X'})},
        decode_case{"bytes_the_frame_does_not_carry_are_zero",
                    {0x00, 0x14, 0x00, 0x03, 0x48, ' ', ' ', '5', '2'},
                    message(5, 3, 8, false, true, {' ', ' ', '5', '2', 0, 0, 0, 0})},
        decode_case{"frame_without_data_bytes",
                    {0x00, 0x14, 0x00, 0x03, 0x48},
                    message(5, 3, 8, false, true, {})},
        decode_case{"top_identifier_bits_and_reserved_flag_bits_ignored",
                    {0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0},
                    message(0x7FF, 0x3FFFF, 15, false, false, {})}),
    [](const auto& info) { return info.param.name; });

TEST(DecodeCanPayload, KeepsFlagBitValues) {
    const auto m = decode_can_payload(bytes{0x01, 0xFC, 0x08, 0x0B, 0xC8});
    // Compares the raw field, because message equality would accept 1 here as well.
    EXPECT_EQ(m.remote, 0x80);
    EXPECT_EQ(m.extended, 0x40);
}

struct encode_case {
    const char* name;
    can_message message;
    bytes expected;
};

class EncodeCanFrame : public ::testing::TestWithParam<encode_case> {};

TEST_P(EncodeCanFrame, WritesSyncTypeLengthIdentifierFlagsAndDlcDataBytes) {
    EXPECT_EQ(frame_bytes(encode_can_frame(GetParam().message)), GetParam().expected);
}

// The length byte counts five header bytes plus the data sent: 0x0D for eight bytes, 7 for two. In
// the second case identifier 5 and the top two bits of 0x3F808 share a byte: 5 << 2 | 3 = 0x17. A
// dlc of 12 is written as 8, so the header agrees with the data that follows.
INSTANTIATE_TEST_SUITE_P(
    Messages, EncodeCanFrame,
    ::testing::Values(encode_case{"extended",
                                  message(5, 3, 8, false, true, digits),
                                  {2,    3,    4,   8,   9,   1,   0x0D, 0x00, 0x14, 0x00,
                                   0x03, 0x48, '0', '1', '2', '3', '4',  '5',  '6',  '7'}},
                      encode_case{"remote_and_extended",
                                  message(5, 0x3F808, 8, true, true, digits),
                                  {2,    3,    4,   8,   9,   1,   0x0D, 0x00, 0x17, 0xF8,
                                   0x08, 0xC8, '0', '1', '2', '3', '4',  '5',  '6',  '7'}},
                      encode_case{"short_dlc_sends_only_its_bytes",
                                  message(127, 0x0801, 2, false, true, digits),
                                  {2, 3, 4, 8, 9, 1, 7, 0x01, 0xFC, 0x08, 0x01, 0x42, '0', '1'}},
                      encode_case{"no_data",
                                  message(1, 0, 0, false, false, digits),
                                  {2, 3, 4, 8, 9, 1, 5, 0x00, 0x04, 0x00, 0x00, 0x00}},
                      encode_case{"dlc_above_eight_sent_as_eight",
                                  message(0, 0, 12, false, false, digits),
                                  {2, 3,    4,   8,   9,   1,   0x0D, 0,   0,   0,
                                   0, 0x08, '0', '1', '2', '3', '4',  '5', '6', '7'}},
                      encode_case{"nonzero_flag_values_count_as_set",
                                  can_message{0, 0, 0, 7, 9, {}},
                                  {2, 3, 4, 8, 9, 1, 5, 0, 0, 0, 0, 0xC0}}),
    [](const auto& info) { return info.param.name; });

TEST(EncodeFrame, StatusAndGeneralFrames) {
    EXPECT_EQ(frame_bytes(encode_status_frame(2)), (bytes{2, 3, 4, 8, 9, 0x7F, 1, 2}));
    EXPECT_EQ(frame_bytes(encode_frame(9, {})), (bytes{2, 3, 4, 8, 9, 9, 0}));
    // One byte more than the buffer holds is the smallest payload that has to be refused.
    const bytes too_long(payload_buffer_size + 1, 0);
    EXPECT_THROW(encode_frame(1, too_long), std::length_error);
}

TEST(CanMessage, EqualityComparesFlagsBySetOrNot) {
    const auto a = message(5, 3, 8, true, false, digits);
    auto b = a;
    b.remote = 0x80;
    EXPECT_EQ(a, b);
    // With dlc 8 the last data byte belongs to the message, so a change there must make the two
    // differ.
    b.data[7] = 'x';
    EXPECT_NE(a, b);
    EXPECT_NE(a, empty_message);
}

} // namespace
} // namespace quilm
