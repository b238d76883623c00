// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace quilm {
namespace {

using bytes = std::vector<std::uint8_t>;

// Feeds byte streams to the frame parser and checks which frames come out. The parse helper hands
// over one byte at a time and copies type and payload whenever the parser reports a complete
// frame; the table of streams then covers noise, broken sync, length limits and frames that follow
// each other. The last two tests join the parser with the message decoder and encoder, reusing one
// parser so that bytes left from an earlier frame would show.
struct frame {
    std::uint8_t type;
    bytes payload;
    friend bool operator==(const frame&, const frame&) = default;
    // Bytes are printed as ints, since a stream would write a std::uint8_t as a character.
    friend std::ostream& operator<<(std::ostream& out, const frame& f) {
        out << "type " << int{f.type} << " [";
        for (auto b : f.payload) {
            out << ' ' << int{b};
        }
        return out << " ]";
    }
};

std::vector<frame> parse(frame_parser& parser, const bytes& stream) {
    std::vector<frame> frames;
    for (auto b : stream) {
        if (parser.receive_step(b)) {
            const auto& p = parser.payload();
            // The payload is copied up to length() before the next byte goes in, because the
            // parser reuses its buffer for later frames.
            frames.push_back({parser.type(), bytes(p.begin(), p.begin() + parser.length())});
        }
    }
    return frames;
}

// Lets the cases below be put together from named pieces, such as sync + bytes{1, 13} + reading.
bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const bytes sync{2, 3, 4, 8, 9};
const bytes reading{0x01, 0xFC, 0x08, 0x0B, 0x48, '0', '0', '1', '2', '3', '.', '4', '5'};

struct stream_case {
    const char* name;
    bytes stream;
    std::vector<frame> expected;
};

class FrameParser : public ::testing::TestWithParam<stream_case> {};

TEST_P(FrameParser, FindsTheFramesOfAByteStream) {
    frame_parser parser;
    EXPECT_EQ(parse(parser, GetParam().stream), GetParam().expected);
}

// After a complete frame a lone 9 is enough to start the next one, while 8, 9 is not. A length of
// 16 is accepted and 17 is refused. After a refused length the search goes on with the very next
// byte: in the 0xFF case a good frame follows at once and would be lost if the parser skipped 255
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Streams, FrameParser,
    ::testing::Values(
        stream_case{"status_reply", sync + bytes{0x7F, 1, 1}, {{0x7F, {1}}}},
        stream_case{"can_frame", sync + bytes{1, 13} + reading, {{1, reading}}},
        stream_case{"noise_before_sync_is_skipped",
                    bytes{0, 0xFF, 9, 3, 4, 8, 9} + sync + bytes{0x7F, 1, 2},
                    {{0x7F, {2}}}},
        stream_case{"second_02_restarts_the_sequence",
                    bytes{2, 3} + sync + bytes{0x7F, 1, 3},
                    {{0x7F, {3}}}},
        stream_case{"repeated_08_breaks_the_sequence", bytes{2, 3, 4, 8, 8, 9, 0x7F, 1, 1}, {}},
        stream_case{"sync_bytes_inside_a_payload_are_data", sync + bytes{5, 5} + sync, {{5, sync}}},
        stream_case{"zero_length_frame_ends_at_its_length_byte",
                    sync + bytes{0x20, 0} + sync + bytes{0x7F, 1, 1},
                    {{0x20, {}}, {0x7F, {1}}}},
        stream_case{"09_right_after_a_frame_starts_the_next",
                    sync + bytes{0x7F, 1, 1} + bytes{9, 0x7F, 1, 2},
                    {{0x7F, {1}}, {0x7F, {2}}}},
        stream_case{"other_byte_after_a_frame_needs_a_full_sync",
                    sync + bytes{0x7F, 1, 1} + bytes{8, 9, 0x7F, 1, 2},
                    {{0x7F, {1}}}},
        stream_case{
            "largest_payload_fits", sync + bytes{3, 16} + bytes(16, 0xAA), {{3, bytes(16, 0xAA)}}},
        stream_case{"oversized_length_drops_the_frame_and_resynchronises",
                    sync + bytes{1, 17} + bytes(17, 0xAA) + sync + bytes{0x7F, 1, 1},
                    {{0x7F, {1}}}},
        stream_case{"oversized_length_searches_again_from_the_next_byte",
                    sync + bytes{1, 0xFF} + sync + bytes{0x7F, 1, 1},
                    {{0x7F, {1}}}},
        stream_case{"frame_types_are_all_reported",
                    sync + bytes{0x42, 2, 7, 7} + sync + bytes{1, 13} + reading,
                    {{0x42, {7, 7}}, {1, reading}}}),
    [](const auto& info) { return info.param.name; });

// The payload buffer still holds the longer frame before; none of its bytes may reappear in a
// message that a shorter frame carries.
TEST(FrameParser, ShortFrameDecodesOnlyTheBytesItCarries) {
    frame_parser parser;
    parse(parser, sync + bytes{1, 13} + reading);
    // The dlc says 8, but the length of 7 leaves only two data bytes after the five header bytes.
    // The other six must read as 0 and not as digits of the reading before.
    const bytes short_frame{0x00, 0x14, 0x00, 0x03, 0x08, 'a', 'b'};
    ASSERT_EQ(parse(parser, sync + bytes{1, 7} + short_frame).size(), 1U);

    const auto m = decode_can_payload(parser.payload());
    EXPECT_EQ(m.std_id, 5);
    EXPECT_EQ(m.dlc, 8);
    EXPECT_EQ(m.data, (std::array<std::uint8_t, 8>{'a', 'b', 0, 0, 0, 0, 0, 0}));
}

TEST(FrameParser, ReadsBackEveryEncodedFrame) {
    frame_parser parser;
    for (std::uint8_t dlc = 0; dlc <= 8; ++dlc) {
        // The extended identifier 0x2A5A5 uses bits up to the 18th, so its part in the second
        // payload byte is exercised too.
        const can_message sent{
            static_cast<std::uint16_t>(100 + dlc), 0x2A5A5, dlc, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
        const auto frame = encode_can_frame(sent);
        int completed = 0;
        for (auto b : frame.view()) {
            completed += parser.receive_step(b);
        }
        // Exactly one completion is expected: none would mean a lost frame, more than one a frame
        // reported early.
        ASSERT_EQ(completed, 1) << "dlc " << int{dlc};
        EXPECT_EQ(parser.length(), dlc + 5);
        auto received = decode_can_payload(parser.payload());
        // Only dlc data bytes are sent, so the rest cannot come back. With dlc 3 the decoder
        // yields 1, 2, 3 and zeros; 4 to 8 are filled in from the sent message so that the whole
        // structs can be compared.
        std::copy(sent.data.begin() + dlc, sent.data.end(), received.data.begin() + dlc);
        EXPECT_EQ(received, sent);
    }
}

} // namespace
} // namespace quilm
