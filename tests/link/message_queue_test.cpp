// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/message_queue.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace quilm {
namespace {

// Checks the ring that passes CAN messages from one thread to another: its index arithmetic at the
// wrap, its counts, its behaviour with a real producer and consumer, and the set of rings the link
// uses. numbered() makes messages that can be told apart, and ring_at() brings an empty ring to a
// chosen index, so a test can start just before the wrap. The number sits in full in ext_id, while
// data[0] keeps its low eight bits: 0 and 256 differ in ext_id alone.
can_message numbered(int n) {
    can_message m = empty_message;
    m.std_id = 127;
    m.ext_id = static_cast<std::uint32_t>(n);
    m.dlc = 8;
    m.data[0] = static_cast<std::uint8_t>(n);
    return m;
}

// Rings are large; tests keep theirs on the heap.
std::unique_ptr<message_ring> ring_at(int index) {
    auto ring = std::make_unique<message_ring>();
    can_message out;
    // Each turn moves both indices one slot on and adds one to the accepted and taken counts, so
    // ring_at(499) is empty with both counts at 499.
    for (int i = 0; i < index; ++i) {
        ring->push(empty_message);
        ring->pop(out);
    }
    return ring;
}

TEST(MessageRing, HoldsAtMostFiveHundredAndRefusesTheRest) {
    auto ring = ring_at(0);
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(ring->push(numbered(i)));
    }
    // The write index now stands on slot 500. One more step would wrap it onto the read index at
    // 0, and equal indices also describe an empty ring.
    EXPECT_FALSE(ring->push(numbered(500)));
    EXPECT_FALSE(ring->push(numbered(501)));
    EXPECT_EQ(ring->count(), 500);
    EXPECT_EQ(ring->refused(), 2U);

    can_message out;
    // Popping after the two refusals shows that neither overwrote a stored message.
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(ring->pop(out));
        ASSERT_EQ(out, numbered(i));
    }
    EXPECT_EQ(ring->count(), 0);
}

TEST(MessageRing, CountsAcrossTheWrap) {
    auto ring = ring_at(498);
    for (int i = 0; i < 6; ++i) {
        ring->push(numbered(i));
    }
    // The six go into slots 498, 499, 500, 0, 1 and 2. The count has to allow for the 501 slots: 3
    // - 498 + 501 = 6.
    EXPECT_EQ(ring->write_index(), 3);
    EXPECT_EQ(ring->read_index(), 498);
    EXPECT_EQ(ring->count(), 6);

    ring->push(numbered(6));
    EXPECT_EQ(ring->slot(3), numbered(6));
    EXPECT_EQ(ring->count(), 7);
}

TEST(MessageRing, PopTakesSlot500ThenWrapsAndClearsTheSlot) {
    auto ring = ring_at(500);
    ring->push(numbered(1));
    ring->push(numbered(2));
    EXPECT_EQ(ring->write_index(), 1);

    can_message out;
    ASSERT_TRUE(ring->pop(out));
    EXPECT_EQ(out, numbered(1));
    EXPECT_EQ(ring->read_index(), 0);
    EXPECT_EQ(ring->slot(500), empty_message);
    EXPECT_EQ(ring->slot(0), numbered(2));
}

TEST(MessageRing, EmptyPopLeavesTheDestination) {
    auto ring = ring_at(7);
    // A recognisable value, so that a pop that copied or cleared something would show.
    can_message out = numbered(42);
    EXPECT_FALSE(ring->pop(out));
    EXPECT_EQ(out, numbered(42));
    EXPECT_EQ(ring->count(), 0);
}

TEST(MessageRing, ResetEmptiesWithoutTouchingSlots) {
    auto ring = ring_at(10);
    ring->push(numbered(5));
    ring->reset();
    EXPECT_EQ(ring->count(), 0);
    // With a count of 0 this puts the read index at 0 too. Slot 10 keeps its message, unlike after
    // a pop.
    EXPECT_EQ(ring->write_index(), 0);
    EXPECT_EQ(ring->slot(10), numbered(5));
}

// One producer and one consumer at full speed: every message arrives once, in order, whole.
TEST(MessageRing, ProducerAndConsumerThreadsLoseNothing) {
    auto ring = ring_at(0);
    // 400 times what the ring holds, so the indices wrap hundreds of times.
    constexpr int total = 200000;
    std::jthread producer([&] {
        for (int i = 0; i < total; ++i) {
            while (!ring->push(numbered(i))) {
                std::this_thread::yield();
            }
        }
    });
    can_message out;
    for (int expected = 0; expected < total;) {
        if (ring->pop(out)) {
            ASSERT_EQ(out, numbered(expected));
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
}

// The counts tell whether a message pushed earlier has been taken yet, across the wrap.
TEST(MessageRing, CountsWhatItAcceptedAndWhatWasTaken) {
    auto ring = ring_at(499);
    EXPECT_EQ(ring->accepted(), 499U);
    EXPECT_EQ(ring->taken(), 499U);
    ring->push(numbered(1));
    // Read right after a push, the accepted count is that message's ticket, here 500. The message
    // is gone once taken() reaches it.
    const std::uint64_t ticket = ring->accepted();
    ring->push(numbered(2));
    ring->push(numbered(3));
    EXPECT_EQ(ring->accepted(), ticket + 2);
    EXPECT_LT(ring->taken(), ticket);
    can_message out;
    ring->pop(out);
    EXPECT_EQ(ring->taken(), ticket);
    ring->push(numbered(4));
    EXPECT_EQ(ring->accepted(), ticket + 3);
    for (int i = 0; i < 510; ++i) {
        ring->push(numbered(i));
    }
    // Three messages are still held, so 497 of the 510 fit and 13 are refused uncounted: 500 + 3 +
    // 497 = 1000.
    EXPECT_EQ(ring->accepted(), ticket + 3 + 497);
}

// A consumer of two rings that share a wake-up sleeps until either is pushed to.
TEST(MessageRing, ConsumerOfTwoRingsWakesOnAPushToEither) {
    auto rings = std::make_unique<message_rings>();
    const auto holds = [&] {
        return rings->tx_urgent_queue.count() > 0 || rings->tx_queue.count() > 0;
    };
    for (message_ring* pushed : {&rings->tx_queue, &rings->tx_urgent_queue}) {
        std::atomic<bool> woke{false};
        std::jthread consumer([&] {
            // Long enough that only the push can end it within the test's patience.
            woke = rings->tx_wakeup.wait_until(holds, std::chrono::seconds(60));
        });
        while (!rings->tx_wakeup.consumer_sleeping()) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(pushed->push(numbered(1)));
        consumer.join();
        EXPECT_TRUE(woke);
        can_message out;
        ASSERT_TRUE(pushed->pop(out));
    }
}

// The link's rings are independent: what goes into one, and what one refuses for being full,
// never shows in the other.
bool readable(const ready_signal& ready, std::chrono::milliseconds wait) {
    pollfd watched{.fd = ready.descriptor(), .events = POLLIN, .revents = 0};
    return ::poll(&watched, 1, static_cast<int>(wait.count())) == 1;
}

// The user-interface thread sleeps in its event loop until the receive ring signals a message.
TEST(ReadySignal, TurnsReadableOnAPushUntilTaken) {
    auto rings = std::make_unique<message_rings>();
    ASSERT_GE(rings->rx_ready.descriptor(), 0);
    EXPECT_FALSE(readable(rings->rx_ready, std::chrono::milliseconds(0)));
    rings->rx_queue.push(numbered(1));
    rings->rx_queue.push(numbered(2));
    EXPECT_TRUE(readable(rings->rx_ready, std::chrono::milliseconds(0)));
    rings->rx_ready.take();
    EXPECT_FALSE(readable(rings->rx_ready, std::chrono::milliseconds(0)));
    // Messages left in the ring: the consumer raises the signal for its next turn.
    rings->rx_ready.raise();
    EXPECT_TRUE(readable(rings->rx_ready, std::chrono::milliseconds(0)));
    rings->rx_ready.take();
    rings->rx_queue.push(numbered(3));
    EXPECT_TRUE(readable(rings->rx_ready, std::chrono::milliseconds(0)));
}

// A consumer that takes the signal, empties the ring and sleeps until the next signal never
// sleeps through a message, however the pushes fall between its steps.
TEST(ReadySignal, AConsumerThatSleepsOnItMissesNoMessage) {
    auto rings = std::make_unique<message_rings>();
    constexpr int total = 200'000;
    std::thread producer([&] {
        for (int i = 0; i < total; ++i) {
            while (!rings->rx_queue.push(numbered(i))) {
                std::this_thread::yield();
            }
        }
    });
    int received = 0;
    bool woken = true;
    while (received < total && woken) {
        // A lost signal would leave this wait to its limit with messages in the ring.
        woken = readable(rings->rx_ready, std::chrono::seconds(10));
        rings->rx_ready.take();
        for (can_message m; rings->rx_queue.pop(m);) {
            ++received;
        }
    }
    producer.join();
    EXPECT_EQ(received, total);
}

// The link's rings are independent: what goes into one, and what one refuses for being full,
// never shows in the other.
TEST(MessageRings, KeepTheirMessagesAndLossesApart) {
    auto rings = std::make_unique<message_rings>();
    ASSERT_TRUE(rings->tx_queue.push(numbered(3)));
    EXPECT_EQ(rings->rx_queue.count(), 0);
    can_message out;
    ASSERT_TRUE(rings->tx_queue.pop(out));
    EXPECT_EQ(out, numbered(3));

    // The excess differs, 1, 3 and 5 over 500, so a loss counted in the wrong ring stands out.
    for (int i = 0; i < 501; ++i) {
        rings->rx_queue.push(numbered(i));
    }
    for (int i = 0; i < 503; ++i) {
        rings->tx_queue.push(numbered(i));
    }
    for (int i = 0; i < 505; ++i) {
        rings->tx_urgent_queue.push(numbered(i));
    }
    EXPECT_EQ(rings->rx_queue.refused(), 1U);
    EXPECT_EQ(rings->tx_queue.refused(), 3U);
    EXPECT_EQ(rings->tx_urgent_queue.refused(), 5U);
    EXPECT_EQ(rings->tx_given_up.count(), 0);
}

} // namespace
} // namespace quilm
