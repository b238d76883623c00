// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_parser.h"

namespace quilm {

bool frame_parser::receive_step(std::uint8_t b) {
    if (!rx_in_frame) {
        search_sync(b);
        return false;
    }
    ++rx_byte_count;
    if (rx_byte_count == 1) {
        rx_type = b;
        return false;
    }
    if (rx_byte_count == 2) {
        rx_length = b;
        // Rejecting the length here keeps the payload index inside the buffer, as nothing later
        // checks it. A length of 16 still fits.
        if (rx_length > rx_payload.size()) {
            rx_in_frame = false;
            return false;
        }
    } else {
        rx_payload[rx_payload_index++] = b;
    }
    // This also runs straight after the length byte, so a frame of length 0 is complete without
    // any payload byte.
    if (rx_payload_index >= rx_length) {
        rx_in_frame = false;
        return true;
    }
    return false;
}

void frame_parser::search_sync(std::uint8_t b) {
    bool matched = false;
    // Tested first so that in 02 02 03 the second 02 counts as the start and the sequence still
    // matches.
    if (b == frame_sync[0]) {
        // A 0x02 restarts the sequence from any state.
        rx_sync_state = 1;
        matched = true;
    } else if (b == frame_sync[1] && rx_sync_state == 1) {
        rx_sync_state = 2;
        matched = true;
    } else if (b == frame_sync[2] && rx_sync_state == 2) {
        rx_sync_state = 3;
        matched = true;
    } else if (b == frame_sync[3] && rx_sync_state == 3) {
        rx_sync_state = 4;
        matched = true;
    } else if (b == frame_sync[4] && rx_sync_state == 4) {
        rx_in_frame = true;
    }
    if (!rx_in_frame && !matched) {
        rx_sync_state = 0;
    }
    // The index must be zero before the length byte comes, because receive_step compares the two
    // at once.
    if (rx_in_frame) {
        rx_byte_count = 0;
        rx_type = 0;
        rx_payload_index = 0;
    }
}

} // namespace quilm
