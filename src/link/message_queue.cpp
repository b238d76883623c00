// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/message_queue.h"

namespace quilm {

bool message_ring::push(const can_message& m) {
    const int write = write_.load(std::memory_order_relaxed);
    const int read = read_.load(std::memory_order_acquire);
    if (held(write, read) >= queue_capacity) {
        refused_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots_[write] = m;
    write_.store(next(write), std::memory_order_release);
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

int message_ring::count() const {
    return held(write_.load(std::memory_order_acquire), read_.load(std::memory_order_acquire));
}

void message_ring::reset() {
    write_.store(0, std::memory_order_release);
    read_.store(0, std::memory_order_release);
}

} // namespace quilm
