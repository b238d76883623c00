// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated serial line takes the time a real one takes, in each direction: every byte costs
// ten bit times (8N1) at the configured baud rate. The line runs on the test's own clock, so the
// times below are the model's, compared with what the bytes on the wire add up to.
#include "line_fixture.h"

#include <gtest/gtest.h>

namespace quilm::sim {
namespace {

using namespace testing;

constexpr int burst = 50;
constexpr long command_bytes = 20; // 12 + eight data bytes
constexpr long status_bytes = 8;
constexpr long reading_bytes = 20;

// The clock from now until `count` frames of `type` have come out of the line.
sim_clock::duration time_until(line_fixture& f, std::uint8_t type, int count,
                               sim_clock::duration step) {
    const auto begin = f.now;
    for (int seen = 0; seen < count;) {
        const auto frame = f.next_frame(step);
        if (!frame) {
            ADD_FAILURE() << "the line stopped handing out frames after " << seen;
            break;
        }
        seen += frame->bytes[5] == type;
    }
    return f.now - begin;
}

void expect_wire_time(sim_clock::duration measured, long bytes, const adapter_options& options,
                      const std::string& what) {
    const double expected = std::chrono::duration<double>(options.byte_time() * bytes).count();
    const double seconds = std::chrono::duration<double>(measured).count();
    EXPECT_NEAR(seconds, expected, expected * 0.01) << what;
}

TEST(WireModel, ABurstTakesItsFramesWireTimeInEachDirection) {
    for (const int baud : {256'000, 9'600}) {
        const adapter_options options{.baud = baud};
        const auto step = options.byte_time() / 40;
        const std::string at = " at " + std::to_string(baud) + " baud";
        {
            // The PC writes fifty commands at once: they cross one after the other, and each
            // status reply follows its command while the next command is still on its way.
            line_fixture f(options);
            for (int i = 0; i < burst; ++i) {
                f.send(beep_for(5));
            }
            expect_wire_time(time_until(f, frame_type_status, burst, step),
                             burst * command_bytes + status_bytes, options, "from the PC" + at);
            EXPECT_EQ(f.line.terminal(5)->state().beeps, burst);
            EXPECT_EQ(f.line.bytes_from_pc(), static_cast<std::uint64_t>(burst * command_bytes));
        }
        {
            // A terminal's fifty key presses queued at once reach the PC one frame time apart.
            line_fixture f(options);
            for (int i = 0; i < burst; ++i) {
                f.line.send_from_terminal(key_message(5, 1), f.now);
            }
            expect_wire_time(time_until(f, frame_type_can, burst, step), burst * reading_bytes,
                             options, "to the PC" + at);
            EXPECT_EQ(f.line.bytes_to_pc(), static_cast<std::uint64_t>(burst * reading_bytes));
        }
    }
}

// The link sends a command only after the status of the one before: each command costs its own
// bytes one way and the status reply's the other, 28 bytes or 1.09 ms at 256000 baud.
TEST(WireModel, StopAndWaitCommandsEachCostTheCommandAndItsStatus) {
    const adapter_options options;
    line_fixture f(options);
    const auto begin = f.now;
    for (int i = 0; i < burst; ++i) {
        f.send(beep_for(5));
        time_until(f, frame_type_status, 1, options.byte_time() / 40);
    }
    expect_wire_time(f.now - begin, burst * (command_bytes + status_bytes), options,
                     "stop and wait");
    EXPECT_EQ(f.line.bytes_to_pc(), static_cast<std::uint64_t>(burst * status_bytes));
}

TEST(WireModel, WithoutPacingFramesCrossAtOnce) {
    line_fixture f({.pace = false});
    for (int i = 0; i < burst; ++i) {
        f.send(beep_for(5));
    }
    f.line.advance(f.now);
    int statuses = 0;
    while (const auto frame = f.line.take_output(f.now)) {
        statuses += frame->bytes[5] == frame_type_status;
    }
    EXPECT_EQ(statuses, burst);
}

} // namespace
} // namespace quilm::sim
