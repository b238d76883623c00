// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link.h"

#include "link/message_queue.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace quilm {

using namespace std::chrono_literals;

namespace {

// How long the transmit thread waits for the adapter's status after each frame.
constexpr auto status_wait = 31ms;
// A refused frame is written this many times at most.
constexpr int max_attempts = 3;
// The transmit thread sleeps until a command is queued or its stop is requested. The bound lets
// it also see, now and then, a link that the receive thread stopped when the port went away.
constexpr auto idle_wait = 100ms;
// At 256000 baud a frame leaves in under a millisecond; a port that takes no byte for this long
// is stuck, and the frame is given up like an unanswered one.
constexpr auto write_wait = 100ms;

// The link state, one for the program. The user-interface thread changes `com_port` and the
// thread objects only while no link thread runs.
struct link_state {
    std::unique_ptr<serial_port> com_port;
    std::atomic<bool> link_running{false};
    std::atomic<bool> connected{false};
    // Set by the receive thread once it runs; the transmit thread starts only then.
    std::atomic<bool> receiving{false};

    // Written by the receive thread, cleared and read by the transmit thread; 0 = no status since
    // the current attempt began.
    std::mutex status_mutex;
    std::condition_variable status_arrived;
    int adapter_status = 0;

    std::optional<TUSB_CAN> receiver;
    std::optional<TUSB_CAN_odeslat> sender;

    ~link_state() { stop(); }

    bool running(const std::stop_token& stop) const {
        return link_running.load(std::memory_order_acquire) && !stop.stop_requested();
    }

    void set_status(int status) {
        {
            std::lock_guard lock(status_mutex);
            adapter_status = status;
        }
        status_arrived.notify_all();
    }

    // Stops both threads; either of them may call this itself when the port went away.
    void halt() {
        link_running.store(false, std::memory_order_release);
        std::lock_guard lock(status_mutex); // a waiting send must not miss the wake-up
        status_arrived.notify_all();
    }

    // The threads are told to stop before the link reports itself gone: whoever sees it gone and
    // queues a command can rely on no thread of this link taking it.
    void port_gone() {
        halt();
        connected.store(false, std::memory_order_release);
    }

    void stop() {
        halt();
        receiver.reset();
        sender.reset();
        com_port.reset();
        connected.store(false, std::memory_order_release);
    }
};

link_state the_link;

} // namespace

bool open_link(const std::string& port_name) {
    the_link.stop();
    the_link.com_port = std::make_unique<serial_port>(port_name);
    reset_receive_side();
    the_link.set_status(0);
    the_link.connected.store(true, std::memory_order_release);
    the_link.link_running.store(true, std::memory_order_release);
    the_link.receiving.store(false, std::memory_order_release);
    the_link.receiver.emplace(*the_link.com_port);
    // A new thread may wait a while for its first turn on a busy machine; the adapter's replies
    // to the first frames would come in unread and those frames be given up as unanswered.
    the_link.receiving.wait(false, std::memory_order_acquire);
    the_link.sender.emplace();
    return true;
}

void close_link() {
    the_link.stop();
}

bool link_connected() {
    return the_link.connected.load(std::memory_order_acquire);
}

void reset_receive_side() {
    if (the_link.com_port) {
        the_link.com_port->clear_buffers();
    }
    rx_queue.reset();
}

bool send_with_ack(const can_message& m) {
    if (!the_link.com_port) {
        return false;
    }
    const auto frame = encode_can_frame(m);
    for (int attempt = 1; attempt <= max_attempts; ++attempt) {
        the_link.set_status(0);
        switch (the_link.com_port->write_all(frame.view(), write_wait)) {
        case serial_port::write_result::written:
            break;
        case serial_port::write_result::timed_out:
            return false;
        case serial_port::write_result::port_gone:
            the_link.port_gone();
            return false;
        }
        std::unique_lock lock(the_link.status_mutex);
        the_link.status_arrived.wait_for(lock, status_wait, [] {
            return the_link.adapter_status > 0 ||
                   !the_link.link_running.load(std::memory_order_acquire);
        });
        const int status = the_link.adapter_status;
        if (status == status_accepted) {
            return true;
        }
        if (status <= 0) {
            return false; // no reply in time: the message is given up, not repeated
        }
        // 2 and 3 ask for the frame again; an unknown status is no acceptance either.
    }
    return false;
}

TUSB_CAN::TUSB_CAN(serial_port& port)
    : port_(port)
    , thread_([this](std::stop_token stop) { Execute(stop); }) {}

void TUSB_CAN::Execute(std::stop_token stop) {
    // The thread sleeps until bytes come in; a stop request ends that sleep.
    const std::stop_callback wake_on_stop(stop, [this] { port_.interrupt_reads(); });
    the_link.receiving.store(true, std::memory_order_release);
    the_link.receiving.notify_all();
    std::array<std::uint8_t, 256> buffer;
    do {
        const auto received = port_.read_waiting(buffer);
        if (!received) {
            the_link.port_gone();
            return;
        }
        for (std::size_t i = 0; i < *received; ++i) {
            if (parser_.receive_step(buffer[i])) {
                handle_frame();
            }
        }
    } while (the_link.running(stop));
}

void TUSB_CAN::handle_frame() {
    // A type-1 frame too short to hold an identifier and flag byte would decode the bytes of an
    // earlier message as a new one, and a weighing would count twice; such frames are dropped,
    // and so is a status reply without its status byte.
    switch (parser_.type()) {
    case frame_type_can:
        if (parser_.length() >= can_image_header_size) {
            rx_queue_push(decode_can_payload(parser_.payload()));
        }
        break;
    case frame_type_status:
        if (parser_.length() >= 1) {
            the_link.set_status(parser_.payload()[0]);
        }
        break;
    default:
        break; // other frame types carry nothing for this station
    }
}

TUSB_CAN_odeslat::TUSB_CAN_odeslat()
    : thread_([this](std::stop_token stop) { Execute(stop); }) {}

void TUSB_CAN_odeslat::Execute(std::stop_token stop) {
    const std::stop_callback wake_on_stop(stop, [] { tx_queue.wake_consumer(); });
    do {
        if (tx_queue.wait_for_message(idle_wait) && the_link.running(stop) &&
            tx_queue_pop(tx_message)) {
            // A stopped link leaves what was queued meanwhile for the next opening: popped
            // here, it would go to a port that is gone or about to close.
            send_with_ack(tx_message);
        }
    } while (the_link.running(stop));
}

} // namespace quilm
