// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"
#include "link/frame_parser.h"
#include "link/serial_port.h"

#include <string>
#include <thread>

namespace quilm {

// The link to the USB-CAN adapter: one serial port, one receive thread (TUSB_CAN) that turns the
// adapter's bytes into messages on rx_queue, and one transmit thread (TUSB_CAN_odeslat) that
// sends tx_queue's messages one at a time, each waiting for the adapter's status reply.
// open_link, close_link and reset_receive_side belong to the user-interface thread.

// Stops a link that is open, then opens `port_name` (a device path) and starts both threads.
// True when the port is open and the threads run. A port that is missing, busy or not a serial
// port raises serial_port_error carrying the system's reason; the link then stays closed.
// Commands waiting in tx_queue stay there and are sent once the link runs.
bool open_link(const std::string& port_name);

// Stops both threads and closes the port. Safe when the link was never opened or is closed.
void close_link();

// True while the port is open and the link threads run. Turns false by itself when the adapter
// goes away (unplugged, hung up): the threads then stop and the link waits for open_link.
bool link_connected();

// Throws away what waits in the port's buffers and empties rx_queue. Only while the receive
// thread does not run: open_link calls it between opening the port and starting the threads.
void reset_receive_side();

// Transmit thread only: writes the frame of `m` and waits for the adapter's status, at most
// 31 ms per attempt but no longer than the reply takes. Status 1 accepts; any other status
// refuses and the frame is written again, three times at most; no reply in time gives the
// message up. True when the adapter accepted it.
bool send_with_ack(const can_message& m);

// The receive thread: reads the port, parses the adapter's frames, pushes type-1 messages to
// rx_queue and hands status replies to send_with_ack.
class TUSB_CAN {
public:
    explicit TUSB_CAN(serial_port& port);

private:
    void Execute(std::stop_token stop);
    void handle_frame();

    serial_port& port_;
    frame_parser parser_;
    std::jthread thread_; // last: the body starts once the members above exist
};

// The transmit thread: pops tx_queue into tx_message and sends it with send_with_ack, strictly
// one message at a time in queue order.
class TUSB_CAN_odeslat {
public:
    TUSB_CAN_odeslat();

private:
    void Execute(std::stop_token stop);

    std::jthread thread_;
};

} // namespace quilm
