// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/message_queue.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quilm {

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the futex word is the atomic's own storage");

std::uint32_t* futex_word(std::atomic<std::uint32_t>& word) {
    return reinterpret_cast<std::uint32_t*>(&word);
}

} // namespace

bool message_ring::push(const can_message& m) {
    const int write = write_.load(std::memory_order_relaxed);
    const int read = read_.load(std::memory_order_acquire);
    if (held(write, read) >= queue_capacity) {
        refused_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots_[write] = m;
    write_.store(next(write), std::memory_order_release);
    // Pairs with the fence in wait_for_message: either the consumer sees this message before it
    // sleeps, or this side sees it sleeping and wakes it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (consumer_sleeping_.load(std::memory_order_relaxed)) {
        wake_consumer();
    }
    return true;
}

bool message_ring::pop(can_message& out) {
    const int read = read_.load(std::memory_order_relaxed);
    const int write = write_.load(std::memory_order_acquire);
    if (held(write, read) <= 0) {
        return false;
    }
    out = slots_[read];
    slots_[read] = empty_message;
    read_.store(next(read), std::memory_order_release);
    return true;
}

bool message_ring::wait_for_message(std::chrono::milliseconds timeout) {
    if (count() > 0) {
        return true;
    }
    const std::uint32_t seen = wake_count_.load(std::memory_order_acquire);
    consumer_sleeping_.store(true, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (count() == 0) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const timespec relative{static_cast<time_t>(seconds.count()),
                                static_cast<long>((timeout - seconds).count() * 1'000'000)};
        // Returns at once when a wake-up call came after `seen` was read; an interruption by a
        // signal or the timeout only ends this wait early, the caller looks again.
        ::syscall(SYS_futex, futex_word(wake_count_), FUTEX_WAIT_PRIVATE, seen, &relative, nullptr,
                  0);
    }
    consumer_sleeping_.store(false, std::memory_order_relaxed);
    return count() > 0;
}

void message_ring::wake_consumer() {
    wake_count_.fetch_add(1, std::memory_order_release);
    ::syscall(SYS_futex, futex_word(wake_count_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

int message_ring::count() const {
    return held(write_.load(std::memory_order_acquire), read_.load(std::memory_order_acquire));
}

void message_ring::reset() {
    write_.store(0, std::memory_order_release);
    read_.store(0, std::memory_order_release);
}

} // namespace quilm
