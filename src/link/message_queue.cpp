// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/message_queue.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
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

// Only its own side writes a count, so it needs no read-modify-write.
void count_one(std::atomic<std::uint64_t>& count) {
    count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

} // namespace

std::uint32_t consumer_wakeup::announce_sleep() {
    const std::uint32_t seen = wake_count_.load(std::memory_order_acquire);
    consumer_sleeping_.store(true, std::memory_order_relaxed);
    // Pairs with the fence in message_ring::push: either the consumer sees the message before it
    // sleeps, or the producer sees it sleeping and wakes it.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return seen;
}

void consumer_wakeup::sleep(std::uint32_t seen, std::chrono::milliseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timespec relative{static_cast<time_t>(seconds.count()),
                            static_cast<long>((timeout - seconds).count() * 1'000'000)};
    // Returns at once when a wake-up call came after `seen` was read; an interruption by a
    // signal or the timeout only ends this wait early, the caller looks again.
    ::syscall(SYS_futex, futex_word(wake_count_), FUTEX_WAIT_PRIVATE, seen, &relative, nullptr, 0);
}

void consumer_wakeup::wake() {
    wake_count_.fetch_add(1, std::memory_order_release);
    ::syscall(SYS_futex, futex_word(wake_count_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void consumer_wakeup::wake_if_sleeping() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (consumer_sleeping_.load(std::memory_order_relaxed)) {
        wake();
    }
}

ready_signal::ready_signal()
    : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ready_signal::~ready_signal() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ready_signal::raise() {
    // Pairs with the fence in take(): either the consumer, after taking the signal, sees the
    // message pushed before this call, or this call sees the signal taken and writes anew.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (fd_ >= 0 && !raised_.exchange(true, std::memory_order_acq_rel)) {
        const std::uint64_t one = 1;
        // A full counter (never, at one write per signal taken) is readable all the same.
        [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
    }
}

void ready_signal::take() {
    if (fd_ < 0) {
        return;
    }
    // The descriptor is read before the flag is cleared: a raise in between finds the flag
    // still set and writes nothing, and its message is pushed already, so the emptying that
    // follows takes it.
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(fd_, &count, sizeof count);
    raised_.store(false, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

message_ring::message_ring()
    : wakeup_(own_wakeup_) {}

message_ring::message_ring(ready_signal& ready)
    : wakeup_(own_wakeup_)
    , ready_(&ready) {}

message_ring::message_ring(consumer_wakeup& wakeup)
    : wakeup_(wakeup) {}

bool message_ring::push(const can_message& m) {
    const int write = write_.load(std::memory_order_relaxed);
    const int read = read_.load(std::memory_order_acquire);
    if (held(write, read) >= queue_capacity) {
        refused_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots_[write] = m;
    write_.store(next(write), std::memory_order_release);
    count_one(accepted_);
    wakeup_.wake_if_sleeping();
    if (ready_ != nullptr) {
        ready_->raise();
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
    count_one(taken_);
    return true;
}

bool message_ring::wait_for_message(std::chrono::milliseconds timeout) {
    return wakeup_.wait_until([this] { return count() > 0; }, timeout);
}

void message_ring::wake_consumer() {
    wakeup_.wake();
}

int message_ring::count() const {
    return held(write_.load(std::memory_order_acquire), read_.load(std::memory_order_acquire));
}

void message_ring::reset() {
    write_.store(0, std::memory_order_release);
    read_.store(0, std::memory_order_release);
}

} // namespace quilm
