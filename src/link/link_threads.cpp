// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_threads.h"

#include <array>

namespace quilm {

using namespace std::chrono_literals;

namespace {

// How long the transmit thread waits for the adapter's status after each frame.
constexpr auto status_wait = 31ms;
// A refused frame is written this many times at most.
constexpr int max_attempts = 3;
// The transmit thread sleeps until a command is queued or its stop is requested. The bound lets
// it also see, now and then, a link that the receive thread found gone.
constexpr auto idle_wait = 100ms;
// At 256000 baud a frame leaves in under a millisecond; a port that takes no byte for this long
// is stuck, and the frame is given up like an unanswered one.
constexpr auto write_wait = 100ms;

} // namespace

void link_shared_state::set_status(int status) {
    {
        std::lock_guard lock(mutex_);
        adapter_status_ = status;
    }
    status_arrived_.notify_all();
}

void link_shared_state::clear_status() {
    std::lock_guard lock(mutex_);
    adapter_status_ = 0;
}

int link_shared_state::wait_for_status(std::chrono::milliseconds wait, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    status_arrived_.wait_for(lock, stop, wait, [this] { return adapter_status_ > 0 || gone(); });
    return adapter_status_;
}

void link_shared_state::port_gone() {
    gone_.store(true, std::memory_order_release);
    std::lock_guard lock(mutex_); // a waiting send must not miss the wake-up
    status_arrived_.notify_all();
}

void link_shared_state::frame_written() {
    clock::rep none = 0;
    unconfirmed_since_.compare_exchange_strong(none, clock::now().time_since_epoch().count(),
                                               std::memory_order_relaxed);
}

void link_shared_state::frame_accepted() {
    unconfirmed_since_.store(0, std::memory_order_relaxed);
}

void link_shared_state::message_given_up() {
    given_up_.fetch_add(1, std::memory_order_relaxed);
}

link_shared_state::clock::duration link_shared_state::unconfirmed_for() const {
    const clock::rep since = unconfirmed_since_.load(std::memory_order_relaxed);
    if (since == 0) {
        return clock::duration::zero();
    }
    return clock::now() - clock::time_point(clock::duration(since));
}

TUSB_CAN::TUSB_CAN(serial_port& port, message_ring& rx_queue, link_shared_state& shared)
    : port_(port)
    , rx_queue_(rx_queue)
    , shared_(shared) {
    reset_receive_side();
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
    // A new thread may wait a while for its first turn on a busy machine; the adapter's replies
    // to the first frames would come in unread and those frames be given up as unanswered. The
    // transmit thread is therefore started only once this one runs.
    started_.wait(false, std::memory_order_acquire);
}

void TUSB_CAN::reset_receive_side() {
    port_.clear_buffers();
    rx_queue_.reset();
}

void TUSB_CAN::Execute(std::stop_token stop) {
    // The thread sleeps until bytes come in; a stop request ends that sleep.
    const std::stop_callback wake_on_stop(stop, [this] { port_.interrupt_reads(); });
    started_.store(true, std::memory_order_release);
    started_.notify_all();
    std::array<std::uint8_t, 256> buffer;
    do {
        const auto received = port_.read_waiting(buffer);
        if (!received) {
            shared_.port_gone();
            break;
        }
        for (std::size_t i = 0; i < *received; ++i) {
            if (parser_.receive_step(buffer[i])) {
                handle_frame();
            }
        }
    } while (!stop.stop_requested() && !shared_.gone());
    finished_.store(true, std::memory_order_release);
}

void TUSB_CAN::handle_frame() {
    // A type-1 frame too short to hold an identifier and flag byte would decode the bytes of an
    // earlier message as a new one, and a weighing would count twice; such frames are dropped,
    // and so is a status reply without its status byte.
    switch (parser_.type()) {
    case frame_type_can:
        if (parser_.length() >= can_image_header_size) {
            rx_queue_.push(decode_can_payload(parser_.payload()));
        }
        break;
    case frame_type_status:
        if (parser_.length() >= 1) {
            shared_.set_status(parser_.payload()[0]);
        }
        break;
    default:
        break; // other frame types carry nothing for this station
    }
}

TUSB_CAN_odeslat::TUSB_CAN_odeslat(serial_port& port, message_rings& rings,
                                   link_shared_state& shared)
    : port_(port)
    , rings_(rings)
    , shared_(shared)
    , thread_([this](std::stop_token stop) { Execute(stop); }) {}

bool TUSB_CAN_odeslat::running(const std::stop_token& stop) const {
    return !stop.stop_requested() && !shared_.gone();
}

bool TUSB_CAN_odeslat::holds_commands() const {
    return rings_.transmit_backlog() > 0;
}

bool TUSB_CAN_odeslat::take_next_command() {
    // A package's answer goes before the routine traffic queued ahead of it; the operator at
    // the terminal waits for it.
    return rings_.pop_next_command(tx_message_);
}

void TUSB_CAN_odeslat::Execute(std::stop_token stop) {
    const std::stop_callback wake_on_stop(stop, [this] { rings_.tx_wakeup.wake(); });
    do {
        if (rings_.tx_wakeup.wait_until([this] { return holds_commands(); }, idle_wait) &&
            running(stop) && take_next_command()) {
            // A stopped link leaves what was queued meanwhile for the next opening: popped
            // here, it would go to a port that is gone or about to close.
            if (!send_with_ack(tx_message_, stop) && running(stop)) {
                shared_.message_given_up();
                // The terminal may not show what this command said; the station logic learns
                // it from this ring. A full ring counts the loss, which tells it as much.
                rings_.tx_given_up.push(tx_message_);
            }
        }
    } while (running(stop));
    finished_.store(true, std::memory_order_release);
}

bool TUSB_CAN_odeslat::send_with_ack(const can_message& m, const std::stop_token& stop) {
    const auto frame = encode_can_frame(m);
    for (int attempt = 1; attempt <= max_attempts; ++attempt) {
        shared_.clear_status();
        switch (port_.write_all(frame.view(), write_wait)) {
        case serial_port::write_result::written:
            break;
        case serial_port::write_result::timed_out:
            return false;
        case serial_port::write_result::port_gone:
            shared_.port_gone();
            // The receive thread sleeps until input comes: it is woken to see the port gone.
            port_.interrupt_reads();
            return false;
        }
        shared_.frame_written();
        const int status = shared_.wait_for_status(status_wait, stop);
        if (status == status_accepted) {
            shared_.frame_accepted();
            return true;
        }
        if (status <= 0) {
            return false; // no reply in time: the message is given up, not repeated
        }
        // 2 and 3 ask for the frame again; an unknown status is no acceptance either.
    }
    return false;
}

} // namespace quilm
