// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link.h"

namespace quilm {

usb_can_link::usb_can_link(const std::string& device, message_rings& rings)
    : port_(device)
    , rx_queue_(rings.rx_queue)
    , receiver_(port_, rings.rx_queue, shared_)
    , sender_(port_, rings, shared_) {}

usb_can_link::status usb_can_link::state() const {
    // The receive thread leaves its loop only when the port went away (or in the destructor);
    // once it has, the receive ring can only shrink.
    return receiver_.finished() && rx_queue_.count() == 0 ? status::lost : status::running;
}

} // namespace quilm
