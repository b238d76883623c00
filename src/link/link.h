// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/link_threads.h"
#include "link/message_queue.h"
#include "link/serial_port.h"

#include <string>

namespace quilm {

// One opening of the USB-CAN adapter's serial port with its two threads: TUSB_CAN turns the
// adapter's bytes into messages on the receive ring, TUSB_CAN_odeslat sends the transmit rings'
// messages one at a time, the answers' beeps first, then the other answers, each waiting for the
// adapter's status reply, and reports the ones it gives up on the given-up ring. Whoever opens the
// link owns this object, on the user-interface thread; destroying it stops both threads before the
// port closes, and a restart is a new object. The rings belong to the caller and outlive it.
class usb_can_link {
public:
    enum class status {
        running,
        // The adapter went away (unplugged, hung up) and the threads have stopped, and every
        // message it delivered before has been taken from the receive ring: those are
        // weighings, and a new opening throws the ring's content away.
        lost,
    };

    // Opens `device` (a device path), empties its buffers and the receive ring, and starts both
    // threads. A port that is missing, busy or not a serial port raises serial_port_error
    // carrying the system's reason. Commands waiting in the transmit rings stay there and are
    // sent once the threads run.
    usb_can_link(const std::string& device, message_rings& rings);
    usb_can_link(const usb_can_link&) = delete;
    usb_can_link& operator=(const usb_can_link&) = delete;

    status state() const;
    // Both threads have left their loops because the adapter went away: nothing more is read
    // from the port, nor taken from the transmit rings.
    bool threads_stopped() const { return receiver_.finished() && sender_.finished(); }

    // Messages given up after their tries since the opening: refused by the adapter each time,
    // or not answered at all.
    std::uint64_t given_up() const { return shared_.given_up(); }
    // How long the adapter has accepted none of the frames written to it; zero while it accepts
    // them (or nothing was sent).
    link_shared_state::clock::duration unconfirmed_for() const { return shared_.unconfirmed_for(); }

private:
    serial_port port_;
    const message_ring& rx_queue_;
    link_shared_state shared_;
    // Declared last: they start once the port is open and stop before it closes; the transmit
    // thread starts after the receive thread runs and stops first.
    TUSB_CAN receiver_;
    TUSB_CAN_odeslat sender_;
};

} // namespace quilm
