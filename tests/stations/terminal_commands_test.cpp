// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "stations/terminal_commands.h"

namespace quilm {
namespace {

using bytes = std::array<std::uint8_t, 8>;

// Pins down the bytes that the terminal commands put on the wire. Each table row sends one command
// to terminal 5 through the fixture's outbox, and the messages taken back from the rings are
// compared by id, flags and data with the expected list, in order. The poll is tested apart, on
// the encoded adapter frame itself.
struct frame_case {
    const char* name;
    std::function<void(terminal_outbox& out)> send;
    std::vector<std::pair<std::uint32_t, bytes>> expected; // ext_id and data of each message
};

// WithParamInterface adds GetParam without a second testing::Test base, which TestWithParam would
// bring in beside the one from station_test.
class CommandBytes : public station_test, public testing::WithParamInterface<frame_case> {};

TEST_P(CommandBytes, LeaveAsExtendedEightByteMessages) {
    GetParam().send(outbox);
    const std::vector<can_message> sent = take_sent_messages();
    // Fatal, since the loop below indexes expected by the position in sent.
    ASSERT_EQ(sent.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].std_id, 5);
        EXPECT_EQ(sent[i].ext_id, GetParam().expected[i].first);
        EXPECT_EQ(sent[i].dlc, 8);
        EXPECT_TRUE(sent[i].extended);
        EXPECT_FALSE(sent[i].remote);
        EXPECT_EQ(sent[i].data, GetParam().expected[i].second);
    }
}

// Unused places of a display line are sent as spaces, not zeros, so old characters are
// overwritten.
constexpr bytes blanks{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

INSTANTIATE_TEST_SUITE_P(
    Table, CommandBytes,
    testing::Values(
        frame_case{"line1",
                   [](terminal_outbox& out) {
                       // Twelve characters: eight fill the first half and the other four are
                       // padded with blanks in the second.
                       send_display_line(out, priority::routine, 1, QStringLiteral("Hmotnost je:"),
                                         5);
                   },
                   {{3, {'H', 'm', 'o', 't', 'n', 'o', 's', 't'}},
                    {4, {' ', 'j', 'e', ':', ' ', ' ', ' ', ' '}}}},
        frame_case{"empty_line2",
                   [](terminal_outbox& out) {
                       // An empty text still sends both halves, which clears the line.
                       send_display_line(out, priority::routine, 2, QString(), 5);
                   },
                   {{5, blanks}, {6, blanks}}},
        frame_case{"cut_after_sixteen",
                   [](terminal_outbox& out) {
                       // Twenty letters: a to p fill the sixteen places and q to t are dropped.
                       send_display_line(out, priority::routine, 2,
                                         QStringLiteral("abcdefghijklmnopqrst"), 5);
                   },
                   {{5, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
                    {6, {'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}}}},
        frame_case{"windows_1250",
                   [](terminal_outbox& out) {
                       // Each letter takes one byte in Windows-1250: á is 0xE1 and ž is 0x9E.
                       // UTF-8 would use two bytes for each and shift the rest of the line.
                       send_display_line(out, priority::routine, 1, QStringLiteral("Váha ž"), 5);
                   },
                   {{3, {'V', 0xE1, 'h', 'a', ' ', 0x9E, ' ', ' '}}, {4, blanks}}},
        frame_case{"beep",
                   [](terminal_outbox& out) {
                       // 300 is 0x012C, sent low byte first as 0x2C, 0x01; 100 is 0x64, 0x00.
                       send_beep(out, priority::routine, {.pause = 300, .pulse = 100, .count = 2},
                                 5);
                   },
                   {{2, {0x2C, 0x01, 0x64, 0x00, 0x02, 0, 0, 0}}}},
        frame_case{"beep_low_bits_only",
                   [](terminal_outbox& out) {
                       // Values too large are cut, not limited: 0x12345 leaves 0x45, 0x23, -1
                       // leaves 0xFF, 0xFF and a count of 0x102 leaves 0x02.
                       send_beep(out, priority::routine,
                                 {.pause = 0x12345, .pulse = -1, .count = 0x102}, 5);
                   },
                   {{2, {0x45, 0x23, 0xFF, 0xFF, 0x02, 0, 0, 0}}}},
        frame_case{"signal_on",
                   [](terminal_outbox& out) { send_signal(out, priority::routine, 5, true); },
                   {{9, {1, 0, 0, 0, 0, 0, 0, 0}}}},
        frame_case{"signal_off",
                   [](terminal_outbox& out) { send_signal(out, priority::routine, 5, false); },
                   {{9, {}}}}),
    [](const testing::TestParamInfo<frame_case>& info) { return std::string(info.param.name); });

class Poll : public station_test {};

TEST_F(Poll, LeavesTheAdapterAsARemoteFrame) {
    send_poll(outbox, 5);
    can_message m;
    // Popped straight from the routine ring, as take_sent_messages would give back the decoded
    // message and not its frame.
    ASSERT_TRUE(rings.tx_queue.pop(m));
    const adapter_frame frame = encode_can_frame(m);
    // Written out as literal bytes, so a change of the frame layout fails here even if encoder and
    // parser change alike and the fixture's round trip still agrees.
    const std::vector<std::uint8_t> expected{0x02, 0x03, 0x04, 0x08, 0x09, 0x01, 0x0D,
                                             0x00, 0x17, 0xF8, 0x08, 0xC8, 0,    0,
                                             0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(frame.view().begin(), frame.view().end()), expected);
}

} // namespace
} // namespace quilm
