// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "../process_locale.h"

#include "link/message_queue.h"
#include "stations/acceptance_plan.h"
#include "stations/receive_dispatch.h"

#include <chrono>

namespace quilm {
namespace {

using namespace std::chrono_literals;

// Payload bytes go straight into parse_weight, or whole messages go through rings.rx_queue into
// receive_tick, and the effects are read back from the stations, the recorded view and the
// commands waiting to be sent. The Dispatch tests share two running stations on terminals 1 and 2,
// whose missed_polls starts at 3 so that a drop to 0 shows which station a message reached.
// Incoming messages are queued first, then a tick handles them, and only then are the sent
// commands or display texts taken.
struct reading_case {
    std::array<std::uint8_t, 8> data;
    double grams;
    bool weight_error;
    std::uint8_t dlc = 8; // the data bytes the message carries; the rest are blanks
};

// Prints all eight bytes whatever dlc says, so a failure also shows the bytes the parser had to
// ignore. Control bytes such as 0 appear as '?'.
std::ostream& operator<<(std::ostream& out, const reading_case& c) {
    out << "dlc " << int{c.dlc} << " \"";
    for (std::uint8_t b : c.data) {
        out << (b >= ' ' ? static_cast<char>(b) : '?');
    }
    return out << '"';
}

// The suite holds a TEST_P and a TEST_F; the TEST_F has no parameter and must not call GetParam.
class ReadingTexts : public station_test, public testing::WithParamInterface<reading_case> {};

TEST_P(ReadingTexts, BecomeGrams) {
    line.stations.resize(1);
    line.stations[0].scale_number = 4;
    can_message m;
    m.dlc = GetParam().dlc;
    m.data = GetParam().data;
    EXPECT_DOUBLE_EQ(parse_weight(m, line.stations[0], view), GetParam().grams);
    if (GetParam().weight_error) {
        EXPECT_EQ(view.status.value(status_panel_weight_error), "Veight ERR 4");
    } else {
        // The panel must not have been written at all; even an empty text would leave a key here.
        EXPECT_FALSE(view.status.contains(status_panel_weight_error));
    }
}

// Only a text starting with "error" raises the weight error, with or without characters after it.
// Other unreadable texts, such as "485.2abc" or digits split by a space, give 0 grams silently. A
// comma counts as a decimal mark, and dlc cuts the text before it is read: " 51 0.00" with dlc 3
// is 51, with no complaint about the inner space.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadingTexts,
    testing::Values(reading_case{{0x20, 0x20, 0x34, 0x38, 0x35, 0x2E, 0x32, 0x30}, 485.2, false},
                    reading_case{{'e', 'r', 'r', 'o', 'r', ' ', ' ', ' '}, 0, true},
                    reading_case{{'e', 'r', 'r', 'o', 'r', '1', '2', '3'}, 0, true},
                    reading_case{{0x34, 0x38, 0x35, 0x2E, 0x32, 0x61, 0x62, 0x63}, 0, false},
                    reading_case{{' ', ' ', ' ', '-', '1', '.', '5', ' '}, -1.5, false},
                    reading_case{{' ', ' ', ' ', ' ', '5', '0', '0', 0}, 500, false},
                    reading_case{{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, 0, false},
                    reading_case{{' ', ' ', ' ', ' ', ' ', 'i', 'n', 'f'}, 0, false},
                    reading_case{{' ', '1', ' ', '2', '.', '0', ' ', ' '}, 0, false},
                    reading_case{{' ', ' ', '4', '8', '5', ',', '2', ' '}, 485.2, false},
                    reading_case{{' ', ' ', '5', '2', '0', '.', '0', '0'}, 52, false, 4},
                    reading_case{{' ', '5', '1', ' ', '0', '.', '0', '0'}, 51, false, 3},
                    reading_case{{' ', ' ', '5', '2', 0, 0, 0, 0}, 52, false},
                    reading_case{{' ', ' ', '4', '8', '5', '.', '2', '0'}, 0, false, 0},
                    reading_case{{'e', 'r', 'r', 'o', 'r', ' ', ' ', ' '}, 0, true, 5}));

TEST_F(ReadingTexts, DoNotDependOnTheProcessLocale) {
    // A locale with a decimal comma must not change how the terminal's full stop is read.
    const test::scoped_numeric_locale comma{"cs_CZ.UTF-8", "de_DE.UTF-8"};
    // Without such a locale the test would pass while proving nothing, so it is reported as
    // skipped.
    if (!comma.installed()) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    line.stations.resize(1);
    can_message m;
    m.dlc = 8;
    m.data = {' ', ' ', '4', '8', '5', '.', '2', '5'};
    // The fraction matters: a conversion following the locale would stop at the full stop and lose
    // the .25.
    EXPECT_DOUBLE_EQ(parse_weight(m, line.stations[0], view), 485.25);
}

class Dispatch : public station_test {
protected:
    // The base SetUp runs first because it opens the database that receive_tick gets through data.
    void SetUp() override {
        station_test::SetUp();
        line.stations.resize(2);
        for (vaha& s : line.stations) {
            s.running = true;
            s.key_samples = 20;
            s.key_add = 21;
            s.key_remove = 22;
            s.missed_polls = 3;
            // A lot of 300 selects a plan, which the samples key needs before it will leave
            // continuous weighing.
            s.acceptance_lot = 300;
            set_acceptance_plan(s);
        }
        line.stations[0].can_id = 1;
        line.stations[1].can_id = 2;
        // A pause of 400 does not fit in one byte, so the beep comparisons cover both bytes of
        // that field.
        settings.beep_ok = {.pause = 400, .pulse = 40, .count = 4};
    }
};

// Comparing the whole station with a copy shows that missed_polls is the one field these keys
// change.
TEST_F(Dispatch, KeyOfAStoppedStationOnlyShowsItIsAlive) {
    line.stations[0].running = false;
    const vaha before = line.stations[0];
    for (std::uint8_t key : {20, 21, 22}) {
        receive_key(1, key);
    }
    run_ticks();
    vaha expected = before;
    expected.missed_polls = 0;
    EXPECT_EQ(line.stations[0], expected);
    EXPECT_TRUE(take_sent_commands().empty());
}

// From either sample type, 1 or 2, the key leads back to 0; it does not step on from the first
// sample to the second.
TEST_F(Dispatch, SamplesKeyTogglesBetweenContinuousAndAcceptance) {
    struct toggle {
        std::int32_t from;
        std::int32_t to;
    };
    for (const toggle t : {toggle{0, 1}, toggle{1, 0}, toggle{2, 0}}) {
        line.stations[0].weigh_type = t.from;
        receive_key(1, 20);
        run_ticks();
        EXPECT_EQ(line.stations[0].weigh_type, t.to) << t.from;
        // Taking the commands is what updates the recorded display, so it must come before
        // display_of; the returned list is not needed here.
        take_sent_commands();
        EXPECT_EQ(display_of(1)[0].trimmed(),
                  t.to == 0 ? QStringLiteral("Poc. vazeni:0") : QStringLiteral("Navazky c.1"));
    }
    // Station 0 is the selected one: its panel follows the switch.
    EXPECT_EQ(view.calls.count(QStringLiteral("values")), 3);
}

TEST_F(Dispatch, SamplesKeyIsRefusedWhenTheLotSizeSelectsNoPlan) {
    // Lot sizes with no plan: none given, one too small and one too large.
    for (const std::int32_t lot_size : {0, 99, 100001}) {
        vaha& s = line.stations[0];
        s.acceptance_lot = lot_size;
        // Clears the sample state left from SetUp, where the lot was 300.
        s.samples = {};
        receive_key(1, 20);
        run_ticks();
        EXPECT_EQ(s.weigh_type, type_continuous) << lot_size;
        take_sent_commands();
        // Compared untrimmed: both texts fill all sixteen characters, so nothing of an earlier
        // text stays on the display.
        EXPECT_EQ(display_of(1), (std::array{QStringLiteral("Navazky nelze   "),
                                             QStringLiteral("Davka mimo plan ")}))
            << lot_size;
    }
    // The panel shows the refusal of its station.
    EXPECT_EQ(view.calls.count(QStringLiteral("values")), 3);
}

TEST_F(Dispatch, SamplesKeyOfAnotherStationLeavesThePanel) {
    receive_key(2, 20);
    run_ticks();
    EXPECT_EQ(line.stations[1].weigh_type, type_first_sample);
    EXPECT_FALSE(view.calls.contains(QStringLiteral("values")));
}

// The later key replaces the mark instead of adding to it: 1 becomes -1, not 0. Both keys answer
// with the same beep.
TEST_F(Dispatch, CorrectionKeysMarkAndBeep) {
    receive_key(1, 21);
    run_ticks();
    EXPECT_EQ(line.stations[0].regulation_mark, 1);
    receive_key(1, 22);
    run_ticks();
    EXPECT_EQ(line.stations[0].regulation_mark, -1);
    const std::vector<sent_command> expected{beep_command(1, settings.beep_ok),
                                             beep_command(1, settings.beep_ok)};
    EXPECT_EQ(take_sent_commands(), expected);
}

// With both functions on key 21, add sets 1 and remove then overwrites it with -1, each sending
// its own command.
TEST_F(Dispatch, OneKeyForAddAndRemoveEndsAsRemoveWithTwoBeeps) {
    line.stations[0].key_remove = 21;
    receive_key(1, 21);
    run_ticks();
    EXPECT_EQ(line.stations[0].regulation_mark, -1);
    EXPECT_EQ(take_sent_commands().size(), 2u);
}

TEST_F(Dispatch, ConfirmationIsKept) {
    receive_confirmation(2);
    run_ticks();
    EXPECT_TRUE(line.stations[1].confirmed);
    EXPECT_FALSE(line.stations[0].confirmed);
    EXPECT_EQ(line.stations[1].missed_polls, 0);
    // Station 0 keeps its 3, so a confirmation counts as a sign of life only for the terminal that
    // sent it.
    EXPECT_EQ(line.stations[0].missed_polls, 3);
}

TEST_F(Dispatch, TerminalAndCodeComeFromTheIdentifiersBits) {
    // The terminal's number stands in bits 17..11 of ext_id, the message code in bits 10..0.
    line.stations[1].can_id = 127;
    struct identified {
        std::uint32_t ext_id;
        std::uint8_t byte0;
        int regulation_mark[2];
        bool confirmed[2];
    };
    // 0x0807 is 1 << 11 plus code 7, terminal 1 with a key; 0x3F80C is 127 << 11 plus code 12, a
    // confirmation. The last row carries 21 under code 8: the station counts as alive, but the
    // byte is not taken for a key.
    for (const identified& c : {identified{0x0807, 21, {1, 0}, {false, false}},
                                identified{0x3F807, 22, {0, -1}, {false, false}},
                                identified{0x3F80C, 0, {0, 0}, {false, true}},
                                identified{0x3F808, 21, {0, 0}, {false, false}}}) {
        // Each round starts from the same state, or marks and flags of the round before would
        // decide the result.
        for (vaha& s : line.stations) {
            s.regulation_mark = 0;
            s.confirmed = false;
            s.missed_polls = 3;
            s.acceptance_lot = 300;
            set_acceptance_plan(s);
        }
        // Built by hand rather than with terminal_ext_id, so the bit positions are checked
        // independently of that helper.
        can_message m;
        m.std_id = terminal_std_id;
        m.ext_id = c.ext_id;
        m.extended = 0x40;
        m.dlc = 8;
        m.data[0] = c.byte0;
        ASSERT_TRUE(rings.rx_queue.push(m));
        run_ticks();
        const bool second = (c.ext_id >> 11) == 127;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(line.stations[i].regulation_mark, c.regulation_mark[i])
                << std::hex << c.ext_id;
            EXPECT_EQ(line.stations[i].confirmed, c.confirmed[i]) << std::hex << c.ext_id;
            // The addressed station drops to 0 and the other one keeps 3.
            EXPECT_EQ(line.stations[i].missed_polls, (i == 1) == second ? 0 : 3)
                << std::hex << c.ext_id;
        }
    }
}

TEST_F(Dispatch, MessagesOfNoStationAreDropped) {
    const std::vector<vaha> before = line.stations;
    can_message other;
    // The rest of this message is a valid add key for terminal 1, so std_id alone must get it
    // dropped.
    other.std_id = 5;
    other.ext_id = terminal_ext_id(1, code_key);
    other.data[0] = 21;
    ASSERT_TRUE(rings.rx_queue.push(other));
    receive_key(7, 21); // no station has terminal 7
    run_ticks();
    EXPECT_EQ(line.stations, before);
    // Dropped means taken off the queue, so a stray message cannot hold up those behind it.
    EXPECT_EQ(rings.rx_queue.count(), 0);
    EXPECT_TRUE(take_sent_messages().empty());
}

// The search ends at the first match; the second station does not even count as alive.
TEST_F(Dispatch, ATerminalNumberUsedTwiceReachesTheFirstStation) {
    line.stations[1].can_id = 1;
    receive_key(1, 21);
    run_ticks();
    EXPECT_EQ(line.stations[0].regulation_mark, 1);
    EXPECT_EQ(line.stations[1].regulation_mark, 0);
    EXPECT_EQ(line.stations[1].missed_polls, 3);
}

TEST_F(Dispatch, OneTickHandlesEveryWaitingMessageWithinItsBudget) {
    for (std::uint8_t key : {21, 22, 21}) {
        receive_key(1, key);
    }
    // An hour cannot run out here, so one tick drains the queue. The marks go 1, -1, 1, and the
    // three beeps remain queued as "TX - 3".
    receive_tick(*data, view, settings, line, outbox, poll_busy, 1h);
    EXPECT_EQ(rings.rx_queue.count(), 0);
    EXPECT_EQ(line.stations[0].regulation_mark, 1);
    EXPECT_EQ(view.status.value(status_panel_rx), "RX - 0");
    EXPECT_EQ(view.status.value(status_panel_tx), "TX - 3");
    // No other handler runs inside the tick: a box it opened would hold the line.
    EXPECT_EQ(view.calls.count(QStringLiteral("events")), 0);
}

TEST_F(Dispatch, ASpentBudgetStillHandlesOneMessagePerTick) {
    for (std::uint8_t key : {21, 22, 21}) {
        receive_key(1, key);
    }
    // Three messages need three ticks. The fourth finds the queue empty and writes the TX panel
    // but not the RX panel, hence three RX entries against four TX.
    for (int tick = 0; tick < 4; ++tick) {
        receive_tick(*data, view, settings, line, outbox, poll_busy, 0ns);
    }
    EXPECT_EQ(view.status_history.value(status_panel_rx),
              QStringList({"RX - 2", "RX - 1", "RX - 0"}));
    EXPECT_EQ(view.status_history.value(status_panel_tx).size(), 4);
}

// poll_busy keeps a nested call from starting a second tick; the message waits for a later one.
TEST_F(Dispatch, TickDoesNothingWhileATickRuns) {
    receive_key(1, 21);
    poll_busy = true;
    receive_tick(*data, view, settings, line, outbox, poll_busy);
    EXPECT_EQ(rings.rx_queue.count(), 1);
    EXPECT_TRUE(view.status.isEmpty());
    poll_busy = false;
}

TEST_F(Dispatch, ADatabaseErrorIsShownAndLaterMessagesStillRun) {
    // Without the table, storing the weighing fails, and this fixture attaches no spool to take it
    // instead.
    sql(QStringLiteral("drop table vazeni"));
    line.stations[0].zero_low = -2;
    line.stations[0].zero_high = 2;
    line.stations[0].range_low = 455;
    line.stations[0].range_high = 620;
    line.stations[0].reference = QStringLiteral("R1");
    // 510 lies outside the zero band of -2 to 2 and inside 455 to 620, so it is evaluated as a
    // package.
    receive_reading(1, 510);
    receive_key(1, 21);
    receive_tick(*data, view, settings, line, outbox, poll_busy, 1h);
    ASSERT_EQ(view.errors.size(), 1);
    EXPECT_FALSE(view.errors[0].isEmpty());
    // The flag must be released on the error path too, or no later tick would run.
    EXPECT_FALSE(poll_busy);
    // A weighing that was not stored is not counted either.
    EXPECT_EQ(line.stations[0].statistics.cont_count, 0);
    // The error ends the tick despite the hour of budget, leaving the key for the next one.
    EXPECT_EQ(rings.rx_queue.count(), 1);
    receive_tick(*data, view, settings, line, outbox, poll_busy, 1h);
    EXPECT_EQ(line.stations[0].regulation_mark, 1);
}

} // namespace
} // namespace quilm
