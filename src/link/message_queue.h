// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace quilm {

// Where the consumer of one or more rings sleeps while they are empty. Rings that share one
// let a single consumer sleep until any of them holds a message; a push to any of them wakes
// it. The producers never sleep: they only make the wake-up call, and only while the consumer
// sleeps.
class consumer_wakeup {
public:
    // Consumer side: returns as soon as `ready()` holds, and otherwise sleeps until a push to
    // one of the rings, wake() or the end of `timeout`. The last value of `ready()`.
    template <typename Ready>
    bool wait_until(Ready&& ready, std::chrono::milliseconds timeout) {
        if (ready()) {
            return true;
        }
        const std::uint32_t seen = announce_sleep();
        if (!ready()) {
            sleep(seen, timeout);
        }
        consumer_sleeping_.store(false, std::memory_order_relaxed);
        return ready();
    }

    // Any thread: ends the consumer's wait at once (to stop it, say).
    void wake();

    // Producer side, after a message was published.
    void wake_if_sleeping();

    // The consumer has found the rings empty and sleeps, or is about to: a push wakes it.
    bool consumer_sleeping() const { return consumer_sleeping_.load(std::memory_order_relaxed); }

private:
    std::uint32_t announce_sleep();
    void sleep(std::uint32_t seen, std::chrono::milliseconds timeout);

    // The consumer sleeps on this word (a futex); every wake-up call changes it, so a call made
    // between the consumer's last look at the rings and its going to sleep is not missed.
    alignas(64) std::atomic<std::uint32_t> wake_count_{0};
    std::atomic<bool> consumer_sleeping_{false};
};

// Wakes a consumer that waits in an event loop (the user-interface thread) instead of in
// wait_for_message(): a descriptor (an eventfd) that turns readable when a message has arrived,
// so that the consumer's loop sleeps until then rather than looking every few milliseconds.
// The producer writes to it only on the first push after the consumer took the last signal.
class ready_signal {
public:
    ready_signal();
    ~ready_signal();
    ready_signal(const ready_signal&) = delete;
    ready_signal& operator=(const ready_signal&) = delete;

    // For the consumer's event loop: readable while a signal waits; -1 when the system gave no
    // eventfd, and the consumer must look by itself.
    int descriptor() const { return fd_; }

    // Producer side, after a message was published. The consumer may call it too, to come back
    // to messages it left in the ring.
    void raise();

    // Consumer side, before it empties the ring: whatever is pushed after this raises the
    // signal again.
    void take();

private:
    int fd_ = -1;
    std::atomic<bool> raised_{false};
};

// A bounded ring of CAN messages with one producer thread and one consumer thread.
//
// 501 slots hold at most 500 messages: one slot always stays free so that equal indices mean
// "empty" and the count follows from the two indices alone. The producer owns the write index
// and the consumer the read index; each publishes its index only after the slot it touched is
// complete, so a push and a pop never work on the same slot and neither side ever waits.
// A popped slot is overwritten with empty_message.
//
// A consumer with nothing to do may sleep in wait_for_message(); a push wakes it.
class message_ring {
public:
    static constexpr int slot_count = 501;
    static constexpr int queue_capacity = 500;

    // A ring whose consumer sleeps on a wake-up of its own.
    message_ring();
    // A ring whose consumer sleeps on `wakeup`, which other rings of the same consumer share
    // and which outlives this ring.
    explicit message_ring(consumer_wakeup& wakeup);
    // A ring whose consumer waits in an event loop on `ready`, which outlives this ring.
    explicit message_ring(ready_signal& ready);

    // Producer side. False (and the loss counted) when 500 messages are held already.
    bool push(const can_message& m);

    // Consumer side. False when empty; `out` is then left unchanged.
    bool pop(can_message& out);

    // Consumer side: returns as soon as a message is held, and otherwise sleeps until a push,
    // wake_consumer() or the end of `timeout`. True when a message is held.
    bool wait_for_message(std::chrono::milliseconds timeout);

    // Any thread: ends the consumer's wait at once (to stop it, say).
    void wake_consumer();

    // Messages held, 0..500; any thread may ask, a value read during a push or pop is at most
    // one message stale.
    int count() const;

    // Messages this ring has refused for being full since it was made.
    std::uint64_t refused() const { return refused_.load(std::memory_order_relaxed); }

    // Messages stored by push and taken by pop since the ring was made. The message that made
    // accepted() n has left the ring once taken() reaches n. Any thread may ask.
    std::uint64_t accepted() const { return accepted_.load(std::memory_order_acquire); }
    std::uint64_t taken() const { return taken_.load(std::memory_order_acquire); }

    // Sets both indices to 0, leaving the slots as they are. Only while no push or pop runs.
    void reset();

    // Inspection for diagnostics and tests, only while no push or pop runs.
    int write_index() const { return write_.load(std::memory_order_acquire); }
    int read_index() const { return read_.load(std::memory_order_acquire); }
    const can_message& slot(int index) const { return slots_.at(index); }

private:
    static int next(int index) { return index + 1 > queue_capacity ? 0 : index + 1; }
    static int held(int write, int read) {
        return write >= read ? write - read : slot_count - (read - write);
    }

    std::array<can_message, slot_count> slots_{};
    alignas(64) std::atomic<int> write_{0};
    std::atomic<std::uint64_t> accepted_{0};
    alignas(64) std::atomic<int> read_{0};
    std::atomic<std::uint64_t> taken_{0};
    alignas(64) std::atomic<std::uint64_t> refused_{0};
    consumer_wakeup own_wakeup_;
    consumer_wakeup& wakeup_;
    ready_signal* ready_ = nullptr;
};

// The rings between the link threads and the user-interface thread. Their owner keeps them for
// the whole run and lends them to every opening of the link in turn: commands queued while the
// adapter was away are sent after the next opening.
struct message_rings {
    // Raised by every message the receive thread puts on rx_queue: the receive tick runs when
    // there is something to receive.
    ready_signal rx_ready;
    // Filled by the link's receive thread, drained by the receive tick.
    message_ring rx_queue{rx_ready};
    // The transmit thread sleeps here until either transmit ring holds a command.
    consumer_wakeup tx_wakeup;
    // Filled by the command builders on the user-interface thread, drained by the link's
    // transmit thread in this order: every beep that answers a package or a key press first,
    // then the rest of the answers (display halves and the signal, the oldest first), then
    // tx_queue, the routine traffic (the periodic refresh, polls, the signal going off). When
    // several terminals take a package in the same moment, each operator so hears the verdict
    // after one command's time per package ahead, not three; the texts follow in their order.
    // None is emptied when the link is reopened.
    message_ring tx_beep_queue{tx_wakeup};
    message_ring tx_urgent_queue{tx_wakeup};
    message_ring tx_queue{tx_wakeup};

    // Commands waiting in the three transmit rings. Any thread may ask.
    int transmit_backlog() const {
        return tx_beep_queue.count() + tx_urgent_queue.count() + tx_queue.count();
    }
    // Takes the next command in the order the transmit thread sends them. Transmit side only.
    bool pop_next_command(can_message& out) {
        return tx_beep_queue.pop(out) || tx_urgent_queue.pop(out) || tx_queue.pop(out);
    }
    // Filled by the transmit thread with every command it gave up (refused each time or never
    // answered), drained on the user-interface thread, which so learns what a terminal did not
    // get.
    message_ring tx_given_up;
};

} // namespace quilm
