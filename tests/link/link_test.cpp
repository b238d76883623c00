// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link.h"

#include "fake_adapter.h"
#include "link/message_queue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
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

void queue(int from, int to) {
    for (int n = from; n < to; ++n) {
        tx_staging = command(n);
        ASSERT_TRUE(queue_for_sending());
    }
}

std::vector<can_message> commands(std::initializer_list<int> numbers) {
    std::vector<can_message> out;
    for (int n : numbers) {
        out.push_back(command(n));
    }
    return out;
}

class Link : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear() {
        close_link();
        rx_queue.reset();
        tx_queue.reset();
    }

    fake_adapter adapter;
};

TEST_F(Link, SendsQueuedCommandsInOrderOnceEachWhenAccepted) {
    ASSERT_TRUE(open_link(adapter.device()));
    EXPECT_TRUE(link_connected());
    tx_staging = command(0, 0);
    queue_for_sending();
    queue(1, 4);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 4 && tx_queue_count() == 0; }));
    std::this_thread::sleep_for(50ms); // a repeated frame would show up now
    EXPECT_EQ(adapter.frames(), (std::vector{command(0, 0), command(1), command(2), command(3)}));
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
    ASSERT_TRUE(open_link(adapter.device()));
    queue(0, 3);
    const auto expected_writes = static_cast<std::size_t>(3 * GetParam().writes_per_message);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= expected_writes; }))
        << ::testing::PrintToString(adapter.frames());

    adapter.answer_with(status_accepted);
    queue(3, 4);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= expected_writes + 1; }));
    std::this_thread::sleep_for(50ms);

    std::vector<can_message> expected;
    for (int n = 0; n < 3; ++n) {
        expected.insert(expected.end(), GetParam().writes_per_message, command(n));
    }
    expected.push_back(command(3));
    EXPECT_EQ(adapter.frames(), expected);
    EXPECT_EQ(tx_queue_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, LinkRefusal,
                         ::testing::Values(refusal_case{"refused", std::uint8_t{2}, 3},
                                           refusal_case{"refused_busy", std::uint8_t{3}, 3},
                                           refusal_case{"unknown_status", std::uint8_t{0x55}, 3},
                                           refusal_case{"status_zero_is_no_reply", std::uint8_t{0},
                                                        1},
                                           refusal_case{"never_answered", std::nullopt, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Link, ReceivedMessagesReachTheReceiveQueue) {
    ASSERT_TRUE(open_link(adapter.device()));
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
    adapter.send(stream);

    ASSERT_TRUE(eventually([] { return rx_queue_count() >= 2; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rx_queue_count(), 2);
    ASSERT_TRUE(take_received());
    EXPECT_EQ(rx_message, reading);
    ASSERT_TRUE(take_received());
    EXPECT_EQ(rx_message, key); // nothing of the longer frame before it
}

// Reopening stops the old threads and starts new ones on the new port: nothing is read from or
// written to the old one any more, and commands queued while closed are sent afterwards.
TEST_F(Link, ReopeningMovesBothThreadsToTheNewPort) {
    fake_adapter second;
    ASSERT_TRUE(open_link(adapter.device()));
    queue(0, 1);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() == 1; }));

    close_link();
    EXPECT_FALSE(link_connected());
    queue(1, 2);
    ASSERT_TRUE(open_link(second.device()));
    // Opening empties the port's buffers, and on a pseudo-terminal that takes back what the
    // previous opening wrote and the far side has not read yet: the frame has to be read first.
    ASSERT_TRUE(eventually([&] { return second.frame_count() == 1; }));
    ASSERT_TRUE(open_link(second.device()));
    queue(2, 3);
    ASSERT_TRUE(eventually([&] { return second.frame_count() == 2; }))
        << ::testing::PrintToString(second.frames());

    adapter.send(encode_can_frame(command(7)));
    second.send(encode_can_frame(command(8)));
    ASSERT_TRUE(eventually([] { return rx_queue_count() >= 1; }));
    std::this_thread::sleep_for(50ms);

    EXPECT_EQ(adapter.frames(), commands({0}));
    EXPECT_EQ(second.frames(), commands({1, 2}));
    ASSERT_EQ(rx_queue_count(), 1);
    ASSERT_TRUE(take_received());
    EXPECT_EQ(rx_message.ext_id, 8U);
}

TEST_F(Link, AdapterGoingAwayStopsTheLinkAndRestartWorks) {
    ASSERT_TRUE(open_link(adapter.device()));
    adapter.hang_up();
    ASSERT_TRUE(eventually([] { return !link_connected(); }));

    queue(0, 2); // waits in the queue; no thread is left to take it
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(tx_queue_count(), 2);

    fake_adapter replacement;
    ASSERT_TRUE(open_link(replacement.device()));
    EXPECT_TRUE(link_connected());
    ASSERT_TRUE(eventually([&] { return replacement.frame_count() == 2; }));
    EXPECT_EQ(replacement.frames(), commands({0, 1}));
}

TEST_F(Link, AdapterGoingAwayDuringASendStopsTheLink) {
    adapter.answer_with(std::nullopt);
    ASSERT_TRUE(open_link(adapter.device()));
    queue(0, 50);
    ASSERT_TRUE(eventually([&] { return adapter.frame_count() >= 1; }));
    adapter.hang_up();
    ASSERT_TRUE(eventually([] { return !link_connected(); }));
    close_link();
}

struct open_failure_case {
    const char* name;
    const char* device;
    int error_number;
};

class LinkOpenFailure : public Link, public ::testing::WithParamInterface<open_failure_case> {};

// A restart onto a bad port leaves no link at all, not the old one running.
TEST_P(LinkOpenFailure, RaisesTheSystemsReasonAndStaysClosed) {
    ASSERT_TRUE(open_link(adapter.device()));
    const std::string device = GetParam().device;
    try {
        open_link(device);
        FAIL() << "opened " << device;
    } catch (const serial_port_error& e) {
        EXPECT_EQ(e.error_number(), GetParam().error_number) << e.what();
        EXPECT_NE(std::string(e.what()).find(device), std::string::npos) << e.what();
    }
    EXPECT_FALSE(link_connected());
    queue(0, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(adapter.frame_count(), 0U);
    EXPECT_EQ(tx_queue_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, LinkOpenFailure,
                         ::testing::Values(open_failure_case{"missing", "/dev/quilm-none", ENOENT},
                                           open_failure_case{"not_a_serial_port", "/dev/null",
                                                             ENOTTY}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Link, PortInUseIsBusy) {
    ASSERT_TRUE(open_link(adapter.device()));
    try {
        serial_port second(adapter.device());
        FAIL() << "opened twice";
    } catch (const serial_port_error& e) {
        EXPECT_EQ(e.error_number(), EBUSY) << e.what();
    }
    EXPECT_TRUE(link_connected());
    close_link();
    EXPECT_NO_THROW(serial_port again(adapter.device()));
}

TEST(LinkClosed, CloseAndSendAreHarmlessWithoutAPort) {
    close_link();
    close_link();
    EXPECT_FALSE(link_connected());
    EXPECT_FALSE(send_with_ack(empty_message));
}

} // namespace
} // namespace quilm
