// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link.h"

#include "fake_adapter.h"
#include "link/message_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

namespace quilm {
namespace {

using namespace std::chrono_literals;
using testing::fake_adapter;

// Waits for a condition the link reaches by itself. The bound only keeps a broken link from
// hanging the test run; it says nothing about speed.
bool eventually(const std::function<bool()>& condition) {
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

can_message command(int n, std::uint8_t dlc = 8) {
    can_message m = empty_message;
    m.std_id = 0x20;
    m.ext_id = static_cast<std::uint32_t>(n);
    m.extended = 1;
    m.dlc = dlc;
    for (std::uint8_t i = 0; i < dlc; ++i) {
        m.data[i] = static_cast<std::uint8_t>('A' + n + i);
    }
    return m;
}

std::vector<can_message> commands(std::initializer_list<int> numbers) {
    std::vector<can_message> out;
    for (int n : numbers) {
        out.push_back(command(n));
    }
    return out;
}

using status = usb_can_link::status;

class Link : public ::testing::Test {
protected:
    // A restart: the old link ends before the new one opens. A failed opening leaves none.
    void open(const std::string& device) {
        link.reset();
        link.emplace(device, rings);
    }

    void queue(int from, int to) {
        for (int n = from; n < to; ++n) {
            ASSERT_TRUE(rings.tx_queue.push(command(n)));
        }
    }

    bool lost() const { return link->state() == status::lost; }

    message_rings rings;
    fake_adapter adapter;
    std::optional<usb_can_link> link; // last: it ends before the adapter and the rings
};

TEST_F(Link, SendsQueuedCommandsInOrderOnceEachWhenAccepted) {
    open(adapter.device());
    EXPECT_EQ(link->state(), status::running);
    rings.tx_queue.push(command(0, 0));
    queue(1, 4);
    ASSERT_TRUE(
        eventually([&] { return adapter.frame_count() >= 4 && rings.tx_queue.count() == 0; }));
    // A repeated frame would go before the next command's.
    queue(4, 5);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 5; }));
    EXPECT_EQ(adapter.frames(),
              (std::vector{command(0, 0), command(1), command(2), command(3), command(4)}));
}

struct refusal_case {
    const char* name;
    std::optional<std::uint8_t> status;
    int writes_per_message;
};

class LinkRefusal : public Link, public ::testing::WithParamInterface<refusal_case> {};

// A refused or unanswered command is given up after its bounded attempts, and the ones behind it
// still go out: the queue never sticks.
TEST_P(LinkRefusal, GivesUpAfterBoundedAttemptsAndDrainsTheQueue) {
    adapter.answer_with(GetParam().status);
    open(adapter.device());
    queue(0, 3);
    const auto expected_writes = static_cast<std::size_t>(3 * GetParam().writes_per_message);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= expected_writes; }))
        << ::testing::PrintToString(adapter.frames());
    // Each one given up is counted, and the time without an acceptance runs.
    ASSERT_TRUE(eventually([&] { return link->given_up() == 3; }));
    EXPECT_GT(link->unconfirmed_for(), 0ns);

    adapter.answer_with(status_accepted);
    queue(3, 4);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= expected_writes + 1; }));
    ASSERT_TRUE(eventually([&] { return link->unconfirmed_for() == 0ns; })); // its acceptance
    EXPECT_EQ(link->given_up(), 3u);
    EXPECT_EQ(link->unconfirmed_for(), 0ns);

    std::vector<can_message> expected;
    for (int n = 0; n < 3; ++n) {
        expected.insert(expected.end(), GetParam().writes_per_message, command(n));
    }
    expected.push_back(command(3));
    EXPECT_EQ(adapter.frames(), expected);
    EXPECT_EQ(rings.tx_queue.count(), 0);

    // Each given-up command is reported once, so that the station logic knows what the
    // terminal never got.
    std::vector<can_message> given_up;
    for (can_message m; rings.tx_given_up.pop(m);) {
        given_up.push_back(m);
    }
    EXPECT_EQ(given_up, commands({0, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Replies, LinkRefusal,
                         ::testing::Values(refusal_case{"refused", std::uint8_t{2}, 3},
                                           refusal_case{"refused_busy", std::uint8_t{3}, 3},
                                           refusal_case{"unknown_status", std::uint8_t{0x55}, 3},
                                           refusal_case{"status_zero_is_no_reply", std::uint8_t{0},
                                                        1},
                                           refusal_case{"never_answered", std::nullopt, 1}),
                         [](const auto& info) { return info.param.name; });

// The answer to a package leaves before the routine commands queued ahead of it: queued
// together, it goes first; queued during a burst, it follows the one command already on its way.
// The beeps of the answers leave before the answers' other commands.
TEST_F(Link, UrgentCommandsOvertakeTheRoutineRing) {
    queue(0, 5);
    ASSERT_TRUE(rings.tx_urgent_queue.push(command(50)));
    ASSERT_TRUE(rings.tx_beep_queue.push(command(70)));
    ASSERT_TRUE(rings.tx_urgent_queue.push(command(51)));
    ASSERT_TRUE(rings.tx_beep_queue.push(command(71)));
    open(adapter.device());
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() == 9; }));
    EXPECT_EQ(adapter.frames(), commands({70, 71, 50, 51, 0, 1, 2, 3, 4}));

    queue(100, 400);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 10; }));
    const std::size_t written_before = adapter.frame_count();
    ASSERT_TRUE(rings.tx_urgent_queue.push(command(60)));
    ASSERT_TRUE(rings.tx_urgent_queue.push(command(61)));
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() == 9 + 300 + 2; }));
    const auto frames = adapter.frames();
    const auto first_urgent = std::find(frames.begin(), frames.end(), command(60));
    ASSERT_NE(first_urgent, frames.end());
    // The command being written when the urgent ones came may still go before them.
    EXPECT_LE(static_cast<std::size_t>(first_urgent - frames.begin()), written_before + 1);
    ASSERT_NE(first_urgent + 1, frames.end());
    EXPECT_EQ(*(first_urgent + 1), command(61));
    // The routine commands still leave in their own order, each once.
    std::vector<can_message> routine;
    std::copy_if(frames.begin() + 9, frames.end(), std::back_inserter(routine),
                 [](const can_message& m) { return m.ext_id >= 100; });
    std::vector<can_message> expected;
    for (int n = 100; n < 400; ++n) {
        expected.push_back(command(n));
    }
    EXPECT_EQ(routine, expected);
}

TEST_F(Link, ReceivedMessagesReachTheReceiveQueue) {
    open(adapter.device());
    const can_message reading{127, 0x080B, 8, 0x80, 0x40, {'0', '0', '1', '2', '3', '.', '4', '5'}};
    const can_message key{127, 0x0805, 1, 0, 0x40, {'3', 0, 0, 0, 0, 0, 0, 0}};

    std::vector<std::uint8_t> stream{0x55, 0x02, 0x03}; // noise and a false start
    const auto add = [&](const adapter_frame& f) {
        stream.insert(stream.end(), f.view().begin(), f.view().end());
    };
    add(encode_frame(frame_type_can, std::vector<std::uint8_t>{1, 0xFC, 0x08, 0x0B, 0xC8, '0', '0',
                                                               '1', '2', '3', '.', '4', '5'}));
    add(encode_status_frame(1));
    add(encode_frame(0x33, std::vector<std::uint8_t>{1, 2, 3}));
    add(encode_frame(frame_type_can, std::vector<std::uint8_t>{1, 0xFC})); // no identifier
    add(encode_frame(frame_type_can, std::vector<std::uint8_t>{1, 0xFC, 0x08, 0x05, 0x41, '3'}));
    add(encode_can_frame(command(9))); // read after everything before it
    adapter.send(stream);

    ASSERT_TRUE(eventually([&] { return rings.rx_queue.count() >= 3; }));
    EXPECT_EQ(rings.rx_queue.count(), 3);
    can_message rx_message;
    ASSERT_TRUE(rings.rx_queue.pop(rx_message));
    EXPECT_EQ(rx_message, reading);
    ASSERT_TRUE(rings.rx_queue.pop(rx_message));
    EXPECT_EQ(rx_message, key); // nothing of the longer frame before it
    ASSERT_TRUE(rings.rx_queue.pop(rx_message));
    EXPECT_EQ(rx_message.ext_id, 9U);
}

// Reopening stops the old threads and starts new ones on the new port: nothing is read from or
// written to the old one any more, and commands queued while closed are sent afterwards.
TEST_F(Link, ReopeningMovesBothThreadsToTheNewPort) {
    fake_adapter second;
    open(adapter.device());
    queue(0, 1);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() == 1; }));

    link.reset();
    queue(1, 2);
    open(second.device());
    // Opening empties the port's buffers, and on a pseudo-terminal that takes back what the
    // previous opening wrote and the far side has not read yet: the frame has to be read first.
    ASSERT_TRUE(eventually([&] { return second.frame_count() == 1; }));
    open(second.device());
    queue(2, 3);
    ASSERT_TRUE(eventually([&] { return second.frame_count() == 2; }))
        << ::testing::PrintToString(second.frames());

    adapter.send(encode_can_frame(command(7)));
    second.send(encode_can_frame(command(8)));
    ASSERT_TRUE(eventually([&] { return rings.rx_queue.count() >= 1; }));
    // The old port is closed: nothing more is read from it or written to it.
    EXPECT_EQ(adapter.link_openings(), 0U);
    EXPECT_EQ(second.link_openings(), 1U);

    EXPECT_EQ(adapter.frames(), commands({0}));
    EXPECT_EQ(second.frames(), commands({1, 2}));
    ASSERT_EQ(rings.rx_queue.count(), 1);
    can_message rx_message;
    ASSERT_TRUE(rings.rx_queue.pop(rx_message));
    EXPECT_EQ(rx_message.ext_id, 8U);
}

TEST_F(Link, AdapterGoingAwayStopsTheLinkAndRestartWorks) {
    open(adapter.device());
    adapter.hang_up();
    ASSERT_TRUE(eventually([&] { return lost(); }));

    queue(0, 2); // waits in the queue; no thread is left to take it
    ASSERT_TRUE(eventually([&] { return link->threads_stopped(); }));
    EXPECT_EQ(rings.tx_queue.count(), 2);

    fake_adapter replacement;
    open(replacement.device());
    EXPECT_EQ(link->state(), status::running);
    ASSERT_TRUE(eventually([&] { return replacement.frame_count() == 2; }));
    EXPECT_EQ(replacement.frames(), commands({0, 1}));
}

TEST_F(Link, AdapterGoingAwayDuringASendStopsTheLink) {
    adapter.answer_with(std::nullopt);
    open(adapter.device());
    queue(0, 50);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 1; }));
    adapter.hang_up();
    ASSERT_TRUE(eventually([&] { return lost(); }));
    link.reset();
}

// The adapter's last messages are weighings: the link counts as lost only once they are taken.
TEST_F(Link, IsLostOnlyOnceTheMessagesReceivedBeforeAreTaken) {
    open(adapter.device());
    adapter.send(encode_can_frame(command(1)));
    adapter.send(encode_can_frame(command(2)));
    ASSERT_TRUE(eventually([&] { return rings.rx_queue.count() == 2; }));
    adapter.hang_up();
    ASSERT_TRUE(eventually([&] { return link->threads_stopped(); }));
    can_message rx_message;
    for (int n : {1, 2}) {
        EXPECT_EQ(link->state(), status::running);
        ASSERT_TRUE(rings.rx_queue.pop(rx_message));
        EXPECT_EQ(rx_message.ext_id, static_cast<std::uint32_t>(n));
    }
    ASSERT_TRUE(eventually([&] { return lost(); }));
}

// Ending the link while a send waits for its reply cuts the wait short; the commands behind it
// stay queued for the next opening.
TEST_F(Link, EndingItWhileASendWaitsKeepsTheRestQueued) {
    adapter.answer_with(std::nullopt);
    open(adapter.device());
    queue(0, 5);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 1; }));
    link.reset();
    // The port is closed: nothing more is written to it.
    EXPECT_EQ(adapter.link_openings(), 0U);
    adapter.wait_until_read();
    const std::size_t written = adapter.frame_count();
    EXPECT_EQ(static_cast<std::size_t>(rings.tx_queue.count()) + written, 5U);
}

struct open_failure_case {
    const char* name;
    const char* device;
    int error_number;
};

class LinkOpenFailure : public Link, public ::testing::WithParamInterface<open_failure_case> {};

// A restart onto a bad port leaves no link at all, not the old one running.
TEST_P(LinkOpenFailure, RaisesTheSystemsReasonAndStaysClosed) {
    open(adapter.device());
    const std::string device = GetParam().device;
    try {
        open(device);
        FAIL() << "opened " << device;
    } catch (const serial_port_error& e) {
        EXPECT_EQ(e.error_number(), GetParam().error_number) << e.what();
        EXPECT_NE(std::string(e.what()).find(device), std::string::npos) << e.what();
    }
    EXPECT_FALSE(link.has_value());
    queue(0, 1);
    EXPECT_EQ(adapter.link_openings(), 0U); // the failed opening left nothing open
    EXPECT_EQ(adapter.frame_count(), 0U);
    EXPECT_EQ(rings.tx_queue.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, LinkOpenFailure,
                         ::testing::Values(open_failure_case{"missing", "/dev/quilm-none", ENOENT},
                                           open_failure_case{"not_a_serial_port", "/dev/null",
                                                             ENOTTY}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Link, PortInUseIsBusy) {
    open(adapter.device());
    try {
        serial_port second(adapter.device());
        FAIL() << "opened twice";
    } catch (const serial_port_error& e) {
        EXPECT_EQ(e.error_number(), EBUSY) << e.what();
    }
    EXPECT_EQ(link->state(), status::running);
    link.reset();
    EXPECT_NO_THROW(serial_port again(adapter.device()));
}

} // namespace
} // namespace quilm
