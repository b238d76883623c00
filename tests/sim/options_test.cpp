// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/command_interpreter.h"
#include "model/sim_options.h"

#include <gtest/gtest.h>

namespace quilm::sim {
namespace {

// Checks how command-line arguments become the simulator's options and how a command line of text
// is split into words. parse_options fills in terminals, adapter settings, link path and window
// size, or throws usage_error; split_command throws the same type for text it cannot split. The
// cases run in memory and start no simulator.
TEST(SimOptions, TerminalsTakeTheDefaultsThenTheirOwnSettings) {
    const auto options =
        parse_options({"--defaults", "mean=250,sd=1.5,tare=6", "--terminal", "1", "--terminal",
                       "4,mean=125,keys=4/5/6,auto=on", "--refuse", "2", "--delay", "1.5", "--link",
                       "/tmp/x", "--beside", "1180x743"});
    ASSERT_EQ(options.terminals.size(), 2u);
    EXPECT_EQ(options.terminals[0].node, 1);
    EXPECT_EQ(options.terminals[0].mean, 250);
    EXPECT_EQ(options.terminals[0].tare, 6);
    EXPECT_FALSE(options.terminals[0].automatic);
    EXPECT_EQ(options.terminals[1].mean, 125);
    // Terminal 4 names its own mean, so 125 replaces the default 250, while sd, which it leaves
    // out, stays at the default 1.5.
    EXPECT_EQ(options.terminals[1].sd, 1.5);
    EXPECT_EQ(options.terminals[1].keys, (std::array<int, 3>{4, 5, 6}));
    EXPECT_TRUE(options.terminals[1].automatic);
    EXPECT_EQ(options.adapter.refuse, 2);
    // The delay is given in milliseconds and may have a fraction: 1.5 becomes 1500 microseconds.
    EXPECT_EQ(options.adapter.delay, std::chrono::microseconds(1500));
    EXPECT_EQ(options.link_path, "/tmp/x");
    EXPECT_EQ(options.beside.width, 1180);
    EXPECT_EQ(options.beside.height, 743);
    EXPECT_FALSE(options.headless);

    // Without --terminal there is still one terminal, node 1.
    const auto plain = parse_options({"--auto"});
    ASSERT_EQ(plain.terminals.size(), 1u);
    EXPECT_EQ(plain.terminals[0].node, 1);
    EXPECT_TRUE(plain.terminals[0].automatic);
}

TEST(SimOptions, UnusableCommandLinesAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad{
        {"--terminal"},
        {"--terminal", "x"},
        {"--terminal", "128"},
        {"--terminal", "1", "--terminal", "1"},
        {"--terminal", "1,mean"},
        {"--terminal", "1,colour=red"},
        {"--terminal", "1,keys=1/2"},
        {"--terminal", "1,rate=0"},
        {"--refuse", "many"},
        {"--beside", "1180"},
        {"--beside", "0x743"},
        {"--beside", "1180x743x2"},
        {"--frobnicate"},
    };
    for (const auto& args : bad) {
        EXPECT_THROW(parse_options(args), usage_error) << args.back();
    }
    // Nodes 1 to 15 are distinct and within range, so only their number can be refused.
    std::vector<std::string> fifteen;
    for (int node = 1; node <= 15; ++node) {
        fifteen.insert(fifteen.end(), {"--terminal", std::to_string(node)});
    }
    EXPECT_THROW(parse_options(fifteen), usage_error);
}

TEST(CommandWords, QuotesKeepBlanksInsideOneWord) {
    EXPECT_EQ(split_command(R"(expect 1 1 "Poc. vazeni:20"  3000)"),
              (std::vector<std::string>{"expect", "1", "1", "Poc. vazeni:20", "3000"}));
    // An empty pair of quotes still makes a word, which lets a script expect an empty display
    // line.
    EXPECT_EQ(split_command(R"(expect 1 2 "")"),
              (std::vector<std::string>{"expect", "1", "2", ""}));
    EXPECT_TRUE(split_command("   ").empty());
    EXPECT_THROW(split_command(R"(expect 1 1 "open)"), usage_error);
}

} // namespace
} // namespace quilm::sim
