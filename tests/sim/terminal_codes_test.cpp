// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator models the terminal on its own; this is where its model and the console's
// definitions (core/terminal_codes.h) must agree.
#include "core/terminal_codes.h"
#include "model/terminal_protocol.h"

#include <gtest/gtest.h>

namespace quilm::sim {
namespace {

// Checks the simulator's terminal identifiers and codes against the console's, first value by
// value and then in a message the simulator builds. The tests sit in quilm::sim, so an unqualified
// name that exists on both sides is the simulator's, and the console's needs its quilm:: prefix.
TEST(TerminalCodes, SimulatorAndConsoleAgree) {
    EXPECT_EQ(sim::terminal_std_id, quilm::terminal_std_id);
    const struct {
        std::uint32_t sim;
        std::uint32_t console;
    } codes[] = {
        {sim::command_beep, quilm::command_beep},
        {sim::command_line1_left, quilm::command_line1_left},
        {sim::command_line1_right, quilm::command_line1_right},
        {sim::command_line2_left, quilm::command_line2_left},
        {sim::command_line2_right, quilm::command_line2_right},
        {sim::command_signal, quilm::command_signal},
        {sim::presence_poll_ext_id, quilm::command_poll},
        {sim::code_key, quilm::code_key},
        {sim::code_weight, quilm::code_weight},
        {sim::code_confirmation, quilm::code_confirmation},
    };
    for (const auto& code : codes)
        EXPECT_EQ(code.sim, code.console);
}

TEST(TerminalCodes, SimulatorSendsTheIdentifiersTheConsoleReads) {
    // Node 0 leaves the node bits clear and max_node sets the highest number tried, so a wrong
    // shift or mask shows at one end.
    for (const int node : {0, 1, 14, max_node}) {
        const can_message m = terminal_message(node, code_weight);
        EXPECT_EQ(m.std_id, quilm::terminal_std_id);
        EXPECT_EQ(m.ext_id, quilm::terminal_ext_id(node, quilm::code_weight));
        // The console's decoding has to undo the simulator's encoding, beyond both sides building
        // the same number.
        EXPECT_EQ(quilm::terminal_of(m.ext_id), node);
        EXPECT_EQ(quilm::code_of(m.ext_id), quilm::code_weight);
    }
}

} // namespace
} // namespace quilm::sim
