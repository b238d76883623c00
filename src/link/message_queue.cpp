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

message_ring rx_queue;
message_ring tx_queue;

can_message tx_staging;
can_message rx_message;
can_message tx_message;

bool rx_queue_push(const can_message& m) {
    return rx_queue.push(m);
}
bool rx_queue_pop(can_message& out) {
    return rx_queue.pop(out);
}
int rx_queue_count() {
    return rx_queue.count();
}
bool take_received() {
    return rx_queue.pop(rx_message);
}

bool tx_queue_push(const can_message& m) {
    return tx_queue.push(m);
}
bool tx_queue_pop(can_message& out) {
    return tx_queue.pop(out);
}
int tx_queue_count() {
    return tx_queue.count();
}
bool queue_for_sending() {
    return tx_queue.push(tx_staging);
}

std::uint64_t rx_queue_refused() {
    return rx_queue.refused();
}
std::uint64_t tx_queue_refused() {
    return tx_queue.refused();
}

} // namespace quilm
