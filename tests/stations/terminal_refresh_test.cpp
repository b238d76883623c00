// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic refresh of the terminals and the outbox that remembers what they were sent.
#include "station_fixture.h"

#include "stations/production_line.h"
#include "stations/terminal_commands.h"
#include "stations/terminal_refresh.h"

#include <map>

namespace quilm {
namespace {

using namespace std::chrono_literals;

sent_command poll_command(std::int32_t terminal) {
    sent_command c;
    c.kind = sent_command::poll;
    c.terminal = terminal;
    return c;
}

// Kind, terminal and text: enough to tell the refresh's commands apart.
void expect_commands(const std::vector<sent_command>& sent,
                     const std::vector<sent_command>& expected) {
    ASSERT_EQ(sent.size(), expected.size()) << testing::PrintToString(sent);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].kind, expected[i].kind) << i;
        EXPECT_EQ(sent[i].terminal, expected[i].terminal) << i;
        EXPECT_EQ(sent[i].text, expected[i].text) << i;
    }
}

class Refresh : public station_test {
protected:
    void add_station(std::int32_t can_id, const QString& line1, const QString& line2) {
        vaha s;
        s.can_id = can_id;
        s.line1_text = line1;
        s.line2_text = line2;
        line.stations.push_back(s);
    }

    // Display halves (ext_id 3..6) on the routine ring, by ext_id, and the polls.
    struct routine_traffic {
        std::vector<std::uint32_t> halves;
        int polls = 0;
    };
    routine_traffic take_routine() {
        routine_traffic traffic;
        for (const can_message& m : take_sent_messages(rings.tx_queue)) {
            if (m.remote) {
                ++traffic.polls;
            } else {
                traffic.halves.push_back(m.ext_id);
            }
        }
        return traffic;
    }

    const std::vector<std::uint32_t> all_halves{3, 4, 5, 6};
};

TEST_F(Refresh, AtStartAndStopEveryStationGetsItsLinesAndAPollInArrayOrder) {
    add_station(4, QStringLiteral("Vazeni je:"), QStringLiteral("vypnuto"));
    add_station(9, QStringLiteral("Poc. vazeni:3"), QStringLiteral("Odchylka:1,00g"));
    int events_seen = 0;
    view.on_process_events = [&] { ++events_seen; };

    refresh_terminals(view, line, outbox);

    expect_commands(take_sent_commands(rings.tx_queue),
                    {line_command(4, 1, QStringLiteral("Vazeni je:      ")),
                     line_command(4, 2, QStringLiteral("vypnuto         ")), poll_command(4),
                     line_command(9, 1, QStringLiteral("Poc. vazeni:3   ")),
                     line_command(9, 2, QStringLiteral("Odchylka:1,00g  ")), poll_command(9)});
    EXPECT_EQ(rings.tx_urgent_queue.count(), 0);
    EXPECT_EQ(events_seen, 2);

    // Nothing changed: the next refresh only polls.
    refresh_terminals(view, line, outbox);
    expect_commands(take_sent_commands(rings.tx_queue), {poll_command(4), poll_command(9)});
}

TEST_F(Refresh, SixSilentTurnsMarkTheTerminalAsNotAnswering) {
    add_station(1, QString(), QString());
    for (int turn = 1; turn <= 5; ++turn) {
        refresh_terminal(outbox, line.stations[0]);
        EXPECT_TRUE(line.stations[0].terminal_ok) << turn;
    }
    refresh_terminal(outbox, line.stations[0]);
    EXPECT_FALSE(line.stations[0].terminal_ok);
    EXPECT_EQ(line.stations[0].missed_polls, 6);

    // Any message of the terminal, here a poll reply, shows it is alive again.
    receive_from_terminal(1, 8, {});
    run_ticks();
    EXPECT_EQ(line.stations[0].missed_polls, 0);
    refresh_terminal(outbox, line.stations[0]);
    EXPECT_TRUE(line.stations[0].terminal_ok);
}

// A half the terminal was sent is not sent again at every turn, but it is again after at most
// 10 s, so that a terminal that restarted with an empty display shows its texts again; a changed
// half goes at the next turn. Polls go at every turn.
TEST_F(Refresh, AnUnchangedHalfIsResentOnlyAfterTenSeconds) {
    add_station(3, QStringLiteral("Poc. vazeni:7"), QStringLiteral("Odchylka:0,50g"));
    refresh_schedule schedule(outbox);
    schedule.run_due_turns(line);
    EXPECT_EQ(take_routine().halves, all_halves);

    for (int second = 2; second < 10; second += 2) {
        now += 2s;
        schedule.run_due_turns(line);
        const routine_traffic traffic = take_routine();
        EXPECT_TRUE(traffic.halves.empty()) << second << " s";
        EXPECT_EQ(traffic.polls, 1) << second << " s";
    }
    now += 2s;
    schedule.run_due_turns(line);
    EXPECT_EQ(take_routine().halves, all_halves);

    // A weighing's answer sends the half that changed; the refresh then has nothing to add.
    now += 1s;
    line.stations[0].line1_text = QStringLiteral("Poc. vazeni:8");
    send_display_texts(outbox, priority::urgent, line.stations[0]);
    expect_commands(take_sent_commands(rings.tx_urgent_queue),
                    {half_command(3, 4, QStringLiteral("eni:8   "))});
    now += 1s;
    schedule.run_due_turns(line);
    EXPECT_TRUE(take_routine().halves.empty());

    // A text changed without being sent goes at the next turn, and only its changed half.
    line.stations[0].line2_text = QStringLiteral("Odchylka:0,75g");
    now += 2s;
    schedule.run_due_turns(line);
    EXPECT_EQ(take_routine().halves, std::vector<std::uint32_t>{6});
}

// What the link gave up, what a full ring refused, and everything after the link was reopened
// counts as not shown, and the next turn sends it.
TEST_F(Refresh, WhatTheTerminalMayNotHaveGotIsSentAtTheNextTurn) {
    add_station(3, QStringLiteral("Poc. vazeni:7"), QStringLiteral("Odchylka:0,50g"));
    refresh_terminal(outbox, line.stations[0]);
    std::vector<can_message> sent = take_sent_messages(rings.tx_queue);
    ASSERT_EQ(sent.size(), 5U);

    // The link reports line 2's right half given up; the poll given up changes nothing.
    ASSERT_TRUE(rings.tx_given_up.push(sent[3]));
    ASSERT_TRUE(rings.tx_given_up.push(sent[4]));
    refresh_terminals(view, line, outbox);
    EXPECT_EQ(take_routine().halves, std::vector<std::uint32_t>{6});

    outbox.forget_shown();
    refresh_terminals(view, line, outbox);
    EXPECT_EQ(take_routine().halves, all_halves);

    // More reports than the ring holds: which halves were lost is unknown, so all of them.
    for (int i = 0; i <= message_ring::queue_capacity; ++i) {
        rings.tx_given_up.push(sent[4]);
    }
    refresh_terminals(view, line, outbox);
    EXPECT_EQ(take_routine().halves, all_halves);

    // A half the full routine ring refused was never on its way.
    line.stations[0].line1_text = QStringLiteral("Poc. vazeni:8");
    for (int i = 0; i < message_ring::queue_capacity; ++i) {
        rings.tx_queue.push(sent[4]);
    }
    refresh_terminals(view, line, outbox);
    take_sent_messages(rings.tx_queue);
    refresh_terminals(view, line, outbox);
    EXPECT_EQ(take_routine().halves, std::vector<std::uint32_t>{4});
}

// Station k of n has its turn k/n of the way through each period, so the routine ring never
// holds one big burst; a tick after a rest starts a new period instead of catching up.
TEST_F(Refresh, TurnsAreSpreadOverThePeriod) {
    constexpr int count = 14;
    for (int k = 1; k <= count; ++k) {
        add_station(k, QStringLiteral("Vazeni je:"), QStringLiteral("vypnuto"));
    }
    refresh_schedule schedule(outbox);
    const auto start = now;
    std::map<std::int32_t, std::vector<int>> polls_at; // terminal -> milliseconds of its polls
    int largest_burst = 0;
    for (int ms = 0; ms < 4000; ms += 10) {
        now = start + std::chrono::milliseconds(ms);
        schedule.run_due_turns(line);
        const std::vector<can_message> sent = take_sent_messages(rings.tx_queue);
        largest_burst = std::max(largest_burst, static_cast<int>(sent.size()));
        for (const can_message& m : sent) {
            if (m.remote) {
                polls_at[m.std_id].push_back(ms);
            }
        }
    }
    EXPECT_EQ(largest_burst, 5); // one station: four halves and its poll
    ASSERT_EQ(polls_at.size(), static_cast<std::size_t>(count));
    for (const auto& [terminal, times] : polls_at) {
        const int offset = (terminal - 1) * 2000 / count;
        const int due = (offset + 9) / 10 * 10; // the first 10 ms tick at or after its point
        EXPECT_EQ(times, (std::vector<int>{due, due + 2000})) << "terminal " << terminal;
    }

    now += 10s;
    schedule.run_due_turns(line);
    EXPECT_EQ(take_routine().polls, 1);
}

class Outbox : public station_test {};

// An answer overtakes the routine ring. When a routine command to the same display half or
// signal still waits there, the answer goes once more behind it, so that the terminal keeps the
// newer text; once the routine one has left, the answer goes only once.
TEST_F(Outbox, AnAnswerThatOvertakesARoutineCommandToTheSameRegisterFollowsItToo) {
    send_display_line(outbox, priority::routine, 1, QStringLiteral("Poc. vazeni:7"), 5);
    send_signal(outbox, priority::routine, 5, false);
    send_poll(outbox, 5);
    send_display_line(outbox, priority::urgent, 1, QStringLiteral("Poc. vazeni:8"), 5);
    send_signal(outbox, priority::urgent, 5, true);
    send_beep(outbox, priority::urgent, {.pause = 1, .pulse = 2, .count = 3}, 5);

    // The left half "Poc. vaz" is on its way already.
    const sent_command count_half = half_command(5, 4, QStringLiteral("eni:8   "));
    expect_commands(take_sent_commands(rings.tx_beep_queue), {beep_command(5, {1, 2, 3})});
    expect_commands(take_sent_commands(rings.tx_urgent_queue),
                    {count_half, signal_command(5, true)});
    expect_commands(take_sent_commands(rings.tx_queue),
                    {line_command(5, 1, QStringLiteral("Poc. vazeni:7   ")),
                     signal_command(5, false), poll_command(5), count_half,
                     signal_command(5, true)});

    // Taken by the link: nothing is left to overtake. What the terminal shows is not sent again.
    send_display_line(outbox, priority::urgent, 1, QStringLiteral("Poc. vazeni:9"), 5);
    expect_commands(take_sent_commands(rings.tx_urgent_queue),
                    {half_command(5, 4, QStringLiteral("eni:9   "))});
    EXPECT_EQ(rings.tx_queue.count(), 0);
}

// Packages taken in the same moment on several terminals: every operator hears the verdict
// before any terminal gets the texts, which then follow in the order they were queued.
TEST_F(Outbox, TheBeepsOfAllWaitingAnswersGoBeforeAnyDisplayText) {
    for (std::int32_t terminal : {5, 6, 7}) {
        send_display_line(outbox, priority::urgent, 1, QStringLiteral("Hmotnost OK"), terminal);
        send_beep(outbox, priority::urgent, {.pause = 1, .pulse = 2, .count = 1}, terminal);
    }
    send_display_line(outbox, priority::urgent, 2, QStringLiteral("Odchylka:1,00g"), 5);

    const std::vector<sent_command> sent = take_sent_commands();
    expect_commands(sent, {beep_command(5, {1, 2, 1}), beep_command(6, {1, 2, 1}),
                           beep_command(7, {1, 2, 1}),
                           line_command(5, 1, QStringLiteral("Hmotnost OK     ")),
                           line_command(6, 1, QStringLiteral("Hmotnost OK     ")),
                           line_command(7, 1, QStringLiteral("Hmotnost OK     ")),
                           line_command(5, 2, QStringLiteral("Odchylka:1,00g  "))});
}

} // namespace
} // namespace quilm
