// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/terminal_protocol.h"
#include "model/virtual_terminal.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quilm::sim {
namespace {

// Drives a virtual terminal without a serial line or a running simulation. This helper builds the
// messages a PC would send, which the tests pass to handle() before looking at the returned change
// or reply and at state(). The package tests call next_reading() instead, where each call moves
// the scale model on by one reading, so holds and gaps are counted in calls and not in time. Data
// given here must fit the message's eight bytes; bytes not given keep their value from
// empty_message.
can_message command(int node, std::uint32_t code, std::string_view data) {
    can_message m = empty_message;
    m.std_id = static_cast<std::uint16_t>(node);
    m.ext_id = code;
    m.dlc = 8;
    m.extended = 1;
    std::copy(data.begin(), data.end(), m.data.begin());
    return m;
}

// Takes the whole data array whatever dlc says, padding included, so expected texts must be
// written out to eight characters.
std::string text_of(const can_message& m) {
    return std::string(m.data.begin(), m.data.end());
}

TEST(VirtualTerminal, DisplayCommandsFillTheirHalvesOfTheTwoLines) {
    virtual_terminal t({.node = 5}, 1);
    EXPECT_EQ(t.handle(command(5, command_line1_left, "Hmotnost")).change,
              terminal_change::display);
    t.handle(command(5, command_line1_right, " je:    "));
    t.handle(command(5, command_line2_left, "mimo roz"));
    t.handle(command(5, command_line2_right, "sah     "));
    EXPECT_EQ(t.state().lines[0], "Hmotnost je:    ");
    // lines[] keeps the full sixteen characters, while line() drops the trailing spaces.
    EXPECT_EQ(t.state().line(0), "Hmotnost je:");
    EXPECT_EQ(t.state().line(1), "mimo rozsah");
    // Sending the same characters again changes nothing on the display.
    EXPECT_EQ(t.handle(command(5, command_line2_right, "sah     ")).change, terminal_change::none);

    // Switched off and on, it shows nothing until it is told again.
    t.handle(command(5, command_signal, "\x01"));
    t.restart();
    EXPECT_EQ(t.state().line(0), "");
    EXPECT_EQ(t.state().lines[1], std::string(16, ' '));
    EXPECT_FALSE(t.state().signal);
}

TEST(VirtualTerminal, BeepSignalAndPollAreKeptAndAnswered) {
    virtual_terminal t({.node = 5}, 1);
    // Pause and pulse are two bytes each, low byte first: 2C 01 is 0x012C = 300 and 64 00 is 100,
    // followed by the count 2. The explicit length 5 is needed because the literal holds a zero
    // byte, where a plain conversion would stop.
    const can_message beep = command(5, command_beep, std::string("\x2C\x01\x64\x00\x02", 5));
    EXPECT_EQ(t.handle(beep).change, terminal_change::beep);
    ASSERT_TRUE(t.state().last_beep);
    EXPECT_EQ(*t.state().last_beep, (beep_command{300, 100, 2}));
    EXPECT_EQ(t.state().beeps, 1);

    EXPECT_EQ(t.handle(command(5, command_signal, "\x01")).change, terminal_change::signal);
    EXPECT_TRUE(t.state().signal);
    // A "\0" literal would turn into an empty view and carry no data byte, so the zero is built as
    // a one-character string.
    t.handle(command(5, command_signal, std::string(1, '\0')));
    EXPECT_FALSE(t.state().signal);

    can_message poll = empty_message;
    poll.std_id = 5;
    poll.ext_id = presence_poll_ext_id;
    poll.dlc = 8;
    poll.remote = 1;
    poll.extended = 1;
    const auto handled = t.handle(poll);
    ASSERT_TRUE(handled.reply);
    EXPECT_EQ(handled.reply->std_id, 127);
    EXPECT_EQ(handled.reply->ext_id, (5u << 11) | code_poll_answer);
    EXPECT_EQ(t.state().polls, 1);
}

TEST(TerminalProtocol, ReadingTextsAreEightCharactersWithAFullStop) {
    // Decimals give way as the number grows. 12345.678 fits eight characters with two decimals,
    // 123456.7 would need nine and keeps one, 12345678 has room for none, and 1e9 has ten digits,
    // so the error text takes its place.
    const struct {
        double grams;
        const char* text;
    } cases[] = {
        {485.2, "  485.20"},     {0.0, "    0.00"},      {-0.2, "   -0.20"},
        {12345.678, "12345.68"}, {123456.7, "123456.7"}, {12345678.0, "12345678"},
        {1e9, "error   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading_text(c.grams), c.text) << c.grams;
    }
}

TEST(TerminalProtocol, TerminalMessagesCarryNodeAndCodeInTheExtendedPart) {
    const can_message reading = reading_message(1, "  485.20");
    EXPECT_EQ(reading.std_id, 127);
    // Node 1 shifted left by 11 is 0x0800, and the reading's code 0x0B fills the low bits.
    EXPECT_EQ(reading.ext_id, 0x080Bu);
    EXPECT_TRUE(reading.extended);
    EXPECT_EQ(reading.dlc, 8);
    EXPECT_EQ(text_of(reading), "  485.20");
    EXPECT_EQ(text_of(reading_message(1, "error")), "error   ");

    const can_message key = key_message(14, 3);
    EXPECT_EQ(key.ext_id, (14u << 11) | code_key);
    EXPECT_EQ(key.data[0], 3);
    EXPECT_EQ(confirmation_message(2).ext_id, (2u << 11) | code_confirmation);
}

TEST(PackageModel, APackageIsHeldForItsReadingsThenTheScaleIsEmptyAgain) {
    virtual_terminal t({.node = 1, .zero = 0, .zero_noise = 0.2}, 7);
    t.put_package(520.5, 2);
    EXPECT_EQ(text_of(t.next_reading()), "  520.50");
    EXPECT_EQ(text_of(t.next_reading()), "  520.50");
    // The package leaves with the last reading of its hold, not with the first empty reading after
    // it.
    EXPECT_FALSE(t.state().loaded);
    for (int i = 0; i < 20; ++i) {
        const double empty = std::stod(text_of(t.next_reading()));
        EXPECT_LE(std::abs(empty), 0.2);
    }
    // A package put without a hold stays until it is taken off.
    t.put_package(100, 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(text_of(t.next_reading()), "  100.00");
    }
    t.empty();
    EXPECT_LE(std::abs(std::stod(text_of(t.next_reading()))), 0.2);
    EXPECT_EQ(t.state().packages, 2);
}

TEST(PackageModel, AutomaticPackagesFollowTheConfiguredDistributionAndGaps) {
    terminal_config config{.node = 1,
                           .mean = 500,
                           .sd = 2,
                           .tare = 20,
                           .zero = 1,
                           .hold = 2,
                           .gap = 3,
                           .automatic = true};
    virtual_terminal t(config, 11);
    int loaded_readings = 0;
    for (int i = 0; i < 500; ++i) {
        const double reading = std::stod(text_of(t.next_reading()));
        // Empty readings lie near the zero of 1 and loaded ones near 500 + 20 + 1 = 521, so 100
        // separates them clearly. The tolerance of 12 is six times the sd of 2.
        if (reading > 100) {
            ++loaded_readings;
            // Tare and zero added to a net weight within six standard deviations.
            EXPECT_NEAR(reading, 521, 12);
        }
    }
    // Every package: 2 loaded readings after 3 empty ones, the first cycle started somewhere
    // inside, the last package perhaps still on the scale.
    const int packages = t.state().packages;
    // A cycle is 3 + 2 = 5 readings, so 500 readings span 100 cycles; the random starting point
    // may cost one package. The lower bound on loaded readings allows for a last package that was
    // read only once.
    EXPECT_GE(packages, 99);
    EXPECT_LE(packages, 100);
    EXPECT_GE(loaded_readings, 2 * packages - 1);
    EXPECT_LE(loaded_readings, 2 * packages);
}

// A line's terminals switched to automatic together (the load runs' "auto all on") each start
// at a point of their cycle of their own; otherwise all of them would put their packages at the
// same reading, and the PC would get fourteen weighings at once every cycle.
TEST(PackageModel, TerminalsSwitchedToAutomaticTogetherStartAtDifferentPoints) {
    std::set<int> first_package_at;
    for (std::uint64_t i = 0; i < 14; ++i) {
        virtual_terminal t({.node = static_cast<int>(i + 1), .hold = 4, .gap = 4}, 1000003 + i);
        for (int n = 0; n < 50; ++n) {
            t.next_reading();
        }
        t.set_automatic(true);
        // Counts the readings up to the first package, which marks where in its cycle this
        // terminal began. It relies on the fifty readings before the switch having put no package.
        int readings = 0;
        while (t.state().packages == 0) {
            t.next_reading();
            ++readings;
        }
        first_package_at.insert(readings);
    }
    // A cycle is only 4 + 4 = 8 readings long, so fourteen terminals are bound to share some
    // points; five different ones are enough to show that they are spread.
    EXPECT_GE(first_package_at.size(), 5u);
}

TEST(PackageModel, OutOfRangeAndErrorReadingsAppearWhenSwitchedOn) {
    virtual_terminal faulty({.node = 1, .error = 1}, 3);
    EXPECT_EQ(text_of(faulty.next_reading()), "error   ");

    virtual_terminal wild({.node = 1,
                           .mean = 500,
                           .sd = 0,
                           .tare = 0,
                           .hold = 1,
                           .gap = 1,
                           .out_of_range = 1,
                           .automatic = true},
                          3);
    for (int i = 0; i < 40; ++i) {
        const double reading = std::stod(text_of(wild.next_reading()));
        // With no spread and no tare a normal package would read 500. Since out_of_range is 1,
        // each package must instead read half the mean, 250, or twice the mean, 1000; values below
        // 1 are the empty scale.
        EXPECT_TRUE(reading < 1 || reading == 250 || reading == 1000) << reading;
    }
}

} // namespace
} // namespace quilm::sim
