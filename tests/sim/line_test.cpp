// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_fixture.h"

#include <gtest/gtest.h>

namespace quilm::sim {
namespace {

using namespace testing;

std::vector<int> statuses(const std::vector<adapter_frame>& frames) {
    std::vector<int> result;
    for (const auto& f : frames) {
        if (f.bytes[5] == frame_type_status) {
            result.push_back(f.bytes[7]);
        }
    }
    return result;
}

TEST(SimulatedAdapter, AnswersEveryFrameAndPassesAcceptedOnesToTheTerminal) {
    const struct {
        const char* name;
        adapter_options options;
        std::vector<int> statuses;
        int beeps;
    } cases[] = {
        {"accepts", {}, {1, 1, 1}, 3},
        {"refuses the first two", {.refuse = 2}, {2, 2, 1}, 1},
        {"silent", {.silent = true}, {}, 0},
    };
    for (const auto& c : cases) {
        line_fixture f(c.options);
        for (int i = 0; i < 3; ++i) {
            f.send(beep_for(5));
        }
        const auto frames = f.drain(f.now + 10ms);
        EXPECT_EQ(statuses(frames), c.statuses) << c.name;
        EXPECT_EQ(f.line.terminal(5)->state().beeps, c.beeps) << c.name;
        EXPECT_EQ(f.line.frames_received(), 3u) << c.name;
    }
}

TEST(SimulatedAdapter, DelayedStatusRepliesComeOnlyAfterTheirDelay) {
    line_fixture f({.delay = 20ms});
    f.send(beep_for(5));
    // The delay runs from the moment the frame is across the wire.
    EXPECT_TRUE(statuses(f.drain(f.now + 20ms)).empty());
    EXPECT_EQ(statuses(f.drain(f.now + 2ms)), std::vector<int>{1});
}

TEST(SimulatedAdapter, FramesForOtherNodesAreAcceptedButReachNoTerminal) {
    line_fixture f;
    f.send(beep_for(6));
    EXPECT_EQ(statuses(f.drain(f.now + 5ms)), std::vector<int>{1});
    EXPECT_EQ(f.line.terminal(5)->state().beeps, 0);
}

TEST(SimulatedAdapter, APollIsAnsweredByTheTerminalAfterTheStatus) {
    line_fixture f;
    can_message poll = empty_message;
    poll.std_id = 5;
    poll.ext_id = presence_poll_ext_id;
    poll.dlc = 8;
    poll.remote = 1;
    poll.extended = 1;
    f.send(poll);
    const auto frames = f.drain(f.now + 5ms);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].bytes[5], frame_type_status);
    can_payload payload{};
    std::copy_n(frames[1].bytes.begin() + adapter_frame::header_size, 13, payload.begin());
    const can_message answer = decode_can_payload(payload);
    EXPECT_EQ(answer.std_id, 127);
    EXPECT_EQ(answer.ext_id, (5u << 11) | code_poll_answer);
}

TEST(SimulatedAdapter, OutputIsHeldToTheWireRateUnlessPacingIsOff) {
    // Fourteen terminals reading 200 times a second want 2,800 frames of 20 bytes a second,
    // more than twice what 256000 baud carries.
    std::vector<terminal_config> terminals;
    for (int node = 1; node <= 14; ++node) {
        terminals.push_back({.node = node, .rate = 200});
    }
    for (const bool pace : {true, false}) {
        line_fixture f({.pace = pace}, terminals);
        const auto frames = f.drain(f.start + 1s);
        std::size_t bytes = 0;
        for (const auto& frame : frames) {
            bytes += frame.size;
        }
        if (pace) {
            // At most what a second and the catch-up allowance of the wire carry.
            EXPECT_LE(bytes, 25'600u + 25'600u * wire_catch_up.count() / 1000 + 20u);
            EXPECT_GE(bytes, 25'000u);
            // What the wire cannot carry overflows the adapter's buffer and is counted; a
            // buffer's worth still waits.
            EXPECT_GE(f.line.frames_dropped() + frames.size() + sim_line::output_capacity, 2'790u);
            EXPECT_GT(f.line.frames_dropped(), 1'000u);
        } else {
            EXPECT_GE(frames.size(), 2'790u);
            EXPECT_EQ(f.line.frames_dropped(), 0u);
        }
    }
}

TEST(SimulatedAdapter, AStatusReplyOvertakesReadingsWaitingForTheWire) {
    std::vector<terminal_config> terminals;
    for (int node = 1; node <= 14; ++node) {
        terminals.push_back({.node = node, .rate = 200});
    }
    line_fixture f({}, terminals);
    f.drain(f.start + 100ms); // the wire runs full, and a backlog of readings waits for it
    f.send(beep_for(5));
    // Once the command is across, only the reading then on the wire goes before the reply.
    const auto command_across = f.now + adapter_options{}.byte_time() * 20;
    EXPECT_TRUE(statuses(f.drain(command_across, 1us)).empty());
    int readings_before = 0;
    for (auto next = f.next_frame(); next && next->bytes[5] != frame_type_status;
         next = f.next_frame()) {
        ++readings_before;
    }
    EXPECT_LE(readings_before, 1);
}

// A frame shorter than its message says brings only the bytes it carries; the terminal shows
// nothing of the longer frame before it.
TEST(SimulatedAdapter, AShortFrameShowsOnlyTheCharactersItCarries) {
    line_fixture f;
    can_message text = beep_for(5);
    text.ext_id = command_line1_left;
    std::copy_n("Vazeni j", 8, text.data.begin());
    f.send(text);
    // Identifier of terminal 5's command 3, extended, dlc 8; four characters.
    const std::vector<std::uint8_t> short_text{0x00, 0x14, 0x00, 0x03, 0x48, 'N', 'a', 'v', 's'};
    const adapter_frame frame = encode_frame(frame_type_can, short_text);
    f.line.receive(frame.view(), f.now);
    f.drain(f.now + 2ms);
    EXPECT_EQ(f.line.terminal(5)->state().lines[0], "Navs            ");
}

TEST(SimulatedAdapter, ALogLineIsWrittenForEveryFrameAndDisplayChange) {
    line_fixture f;
    can_message text = beep_for(5);
    text.ext_id = command_line1_left;
    std::copy_n("Vazeni j", 8, text.data.begin());
    f.send(text);
    f.drain(f.now + 2ms);
    const std::string log = f.log_text.str();
    EXPECT_NE(log.find(R"("dir":"in","type":1,"std_id":5,"ext_id":3,"dlc":8,"remote":false,)"
                       R"("data":"56617a656e69206a"})"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("event":"display","node":5,"line1":"Vazeni j","line2":""})"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("dir":"out","type":127,"status":1})"), std::string::npos) << log;
}

} // namespace
} // namespace quilm::sim
