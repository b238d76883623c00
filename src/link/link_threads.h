// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"
#include "link/frame_parser.h"
#include "link/message_queue.h"
#include "link/serial_port.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

namespace quilm {

// What the two threads of one opening share besides the port: the adapter's latest status reply,
// which the receive thread records and the transmit thread waits for, whether the port has gone
// away (unplugged, hung up), which either thread may find out, and what the adapter did with the
// frames, which the user-interface thread shows.
class link_shared_state {
public:
    using clock = std::chrono::steady_clock;

    // Receive thread: the status byte of a reply.
    void set_status(int status);
    // Transmit thread, before each attempt: no status has come for it yet.
    void clear_status();
    // Transmit thread: waits at most `wait` for a status above 0, stopping early when the port
    // goes away or `stop` is requested. The status then held; 0 when none came.
    int wait_for_status(std::chrono::milliseconds wait, std::stop_token stop);

    // Either thread: both threads end their loops.
    void port_gone();
    bool gone() const { return gone_.load(std::memory_order_acquire); }

    // Transmit thread: a frame was written; the adapter accepted one; a message was given up
    // after its tries (refused each time, or not answered).
    void frame_written();
    void frame_accepted();
    void message_given_up();

    // Messages given up since the opening.
    std::uint64_t given_up() const { return given_up_.load(std::memory_order_relaxed); }
    // How long the oldest frame written since the adapter's last acceptance has waited for one;
    // zero while every frame written was accepted.
    clock::duration unconfirmed_for() const;

private:
    std::mutex mutex_;
    std::condition_variable_any status_arrived_;
    int adapter_status_ = 0; // 0 = no status since the current attempt began
    std::atomic<bool> gone_{false};
    std::atomic<std::uint64_t> given_up_{0};
    // When the first frame after the last acceptance was written, as a count of the clock; 0
    // when none waits.
    std::atomic<clock::rep> unconfirmed_since_{0};
};

// The receive thread: reads the port, parses the adapter's frames, pushes type-1 messages to the
// receive ring and hands status replies to the transmit thread. Destroying it stops and joins the
// thread.
class TUSB_CAN {
public:
    // Throws away what waits in the port's buffers and empties the receive ring (nobody pops it
    // meanwhile: the user-interface thread is the one opening the link), then starts the thread
    // and returns once it runs.
    TUSB_CAN(serial_port& port, message_ring& rx_queue, link_shared_state& shared);

    // The thread has left its loop because the port went away: it pushes nothing more.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

private:
    void reset_receive_side();
    void Execute(std::stop_token stop);
    void handle_frame();

    serial_port& port_;
    message_ring& rx_queue_;
    link_shared_state& shared_;
    frame_parser parser_;
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::jthread thread_; // last: stopped and joined before the members above go
};

// The transmit thread: pops the next command into tx_message_ and sends it with send_with_ack,
// strictly one message at a time: the beep ring's, then the urgent ring's, each in their order,
// and the routine ring's in theirs whenever both are empty. A command it gives up goes to the
// given-up ring. Destroying it stops and joins the thread; a send waiting for its reply is cut
// short.
class TUSB_CAN_odeslat {
public:
    TUSB_CAN_odeslat(serial_port& port, message_rings& rings, link_shared_state& shared);

    // The thread has left its loop because the port went away: it takes nothing more.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

private:
    void Execute(std::stop_token stop);

    bool holds_commands() const;
    bool take_next_command();

    // Writes the frame of `m` and waits for the adapter's status, at most 31 ms per attempt but
    // no longer than the reply takes. Status 1 accepts; any other status refuses and the frame
    // is written again, three times at most; no reply in time gives the message up. True when
    // the adapter accepted it.
    bool send_with_ack(const can_message& m, const std::stop_token& stop);

    bool running(const std::stop_token& stop) const;

    serial_port& port_;
    message_rings& rings_;
    link_shared_state& shared_;
    can_message tx_message_{}; // the message being sent; only this thread touches it
    std::atomic<bool> finished_{false};
    std::jthread thread_; // last: stopped and joined before the members above go
};

} // namespace quilm
