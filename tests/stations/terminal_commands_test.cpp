// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "stations/terminal_commands.h"

namespace quilm {
namespace {

using bytes = std::array<std::uint8_t, 8>;

struct frame_case {
    const char* name;
    std::function<void(message_ring& tx_queue)> send;
    std::vector<std::pair<std::uint32_t, bytes>> expected; // ext_id and data of each message
};

class CommandBytes : public station_test, public testing::WithParamInterface<frame_case> {};

TEST_P(CommandBytes, LeaveAsExtendedEightByteMessages) {
    GetParam().send(rings.tx_queue);
    const std::vector<can_message> sent = take_sent_messages();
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

constexpr bytes blanks{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

INSTANTIATE_TEST_SUITE_P(
    Table, CommandBytes,
    testing::Values(
        frame_case{
            "line1",
            [](message_ring& tx) { send_display_line(tx, 1, QStringLiteral("Hmotnost je:"), 5); },
            {{3, {'H', 'm', 'o', 't', 'n', 'o', 's', 't'}},
             {4, {' ', 'j', 'e', ':', ' ', ' ', ' ', ' '}}}},
        frame_case{"empty_line2",
                   [](message_ring& tx) { send_display_line(tx, 2, QString(), 5); },
                   {{5, blanks}, {6, blanks}}},
        frame_case{"cut_after_sixteen",
                   [](message_ring& tx) {
                       send_display_line(tx, 2, QStringLiteral("abcdefghijklmnopqrst"), 5);
                   },
                   {{5, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
                    {6, {'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}}}},
        frame_case{"windows_1250",
                   [](message_ring& tx) { send_display_line(tx, 1, QStringLiteral("Váha ž"), 5); },
                   {{3, {'V', 0xE1, 'h', 'a', ' ', 0x9E, ' ', ' '}}, {4, blanks}}},
        frame_case{
            "beep",
            [](message_ring& tx) { send_beep(tx, {.pause = 300, .pulse = 100, .count = 2}, 5); },
            {{2, {0x2C, 0x01, 0x64, 0x00, 0x02, 0, 0, 0}}}},
        frame_case{"beep_low_bits_only",
                   [](message_ring& tx) {
                       send_beep(tx, {.pause = 0x12345, .pulse = -1, .count = 0x102}, 5);
                   },
                   {{2, {0x45, 0x23, 0xFF, 0xFF, 0x02, 0, 0, 0}}}},
        frame_case{"signal_on",
                   [](message_ring& tx) { send_signal(tx, 5, true); },
                   {{9, {1, 0, 0, 0, 0, 0, 0, 0}}}},
        frame_case{"signal_off", [](message_ring& tx) { send_signal(tx, 5, false); }, {{9, {}}}}),
    [](const testing::TestParamInfo<frame_case>& info) { return std::string(info.param.name); });

TEST(Poll, LeavesTheAdapterAsARemoteFrame) {
    message_ring tx_queue;
    send_poll(tx_queue, 5);
    can_message m;
    ASSERT_TRUE(tx_queue.pop(m));
    const adapter_frame frame = encode_can_frame(m);
    const std::vector<std::uint8_t> expected{0x02, 0x03, 0x04, 0x08, 0x09, 0x01, 0x0D,
                                             0x00, 0x17, 0xF8, 0x08, 0xC8, 0,    0,
                                             0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(frame.view().begin(), frame.view().end()), expected);
}

class RefreshTerminals : public station_test {};

TEST_F(RefreshTerminals, SendsLinesAndPollPerStationInArrayOrder) {
    line.stations.resize(2);
    line.stations[0].can_id = 4;
    line.stations[0].line1_text = QStringLiteral("Vazeni je:");
    line.stations[0].line2_text = QStringLiteral("vypnuto");
    line.stations[1].can_id = 9;
    line.stations[1].line1_text = QStringLiteral("Poc. vazeni:3");
    line.stations[1].line2_text = QStringLiteral("Odchylka:1,00g");
    int events_seen = 0;
    view.on_process_events = [&] { ++events_seen; };

    refresh_terminals(view, line, rings.tx_queue);

    std::vector<sent_command> expected{line_command(4, 1, QStringLiteral("Vazeni je:      ")),
                                       line_command(4, 2, QStringLiteral("vypnuto         ")),
                                       {},
                                       line_command(9, 1, QStringLiteral("Poc. vazeni:3   ")),
                                       line_command(9, 2, QStringLiteral("Odchylka:1,00g  ")),
                                       {}};
    for (int i : {2, 5}) {
        expected[i].kind = sent_command::poll;
        expected[i].terminal = i == 2 ? 4 : 9;
    }
    const std::vector<sent_command> sent = take_sent_commands();
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].kind, expected[i].kind) << i;
        EXPECT_EQ(sent[i].terminal, expected[i].terminal) << i;
        EXPECT_EQ(sent[i].text, expected[i].text) << i;
    }
    EXPECT_EQ(events_seen, 2);
}

TEST_F(RefreshTerminals, SixSilentTicksMarkTheTerminalAsNotAnswering) {
    line.stations.resize(1);
    line.stations[0].can_id = 1;
    for (int tick = 1; tick <= 5; ++tick) {
        refresh_terminals(view, line, rings.tx_queue);
        EXPECT_TRUE(line.stations[0].terminal_ok) << tick;
    }
    refresh_terminals(view, line, rings.tx_queue);
    EXPECT_FALSE(line.stations[0].terminal_ok);
    EXPECT_EQ(line.stations[0].missed_polls, 6);

    // Any message of the terminal, here a poll reply, shows it is alive again.
    receive_from_terminal(1, 8, {});
    run_ticks();
    EXPECT_EQ(line.stations[0].missed_polls, 0);
    refresh_terminals(view, line, rings.tx_queue);
    EXPECT_TRUE(line.stations[0].terminal_ok);
}

} // namespace
} // namespace quilm
