// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/can_message.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace quilm {

// Byte-by-byte parser of the adapter's frames (02 03 04 08 09, type, length L, L payload bytes).
// It has no I/O: its owner feeds it every byte read from the port and looks at the frame each
// time receive_step reports one complete. Bytes outside a frame are skipped while searching for
// the synchronisation sequence; frames of every type are reported, the owner picks what it
// knows.
//
// The synchronisation state is not reset when a frame begins, so it still stands at "four bytes
// matched" when the frame ends: a 0x09 directly after a complete frame begins the next one at
// once, and any other byte but 0x02 sends the search back to the start.
class frame_parser {
public:
    // Handles one byte. True when this byte completed a frame; type(), length() and payload()
    // then describe it until the next byte is fed. A frame whose length byte exceeds the payload
    // buffer is dropped at that byte and the search for the next frame starts again.
    bool receive_step(std::uint8_t b);

    std::uint8_t type() const { return rx_type; }
    std::uint8_t length() const { return rx_length; }
    // The payload bytes of the last complete frame, length() of them. (The buffer behind them
    // still holds bytes of longer frames before; they are not part of this frame.)
    std::span<const std::uint8_t> payload() const {
        return {rx_payload.data(), std::min<std::size_t>(rx_length, rx_payload.size())};
    }

    bool in_frame() const { return rx_in_frame; }

private:
    void search_sync(std::uint8_t b);

    int rx_sync_state = 0; // leading sync bytes matched, 0..4
    bool rx_in_frame = false;
    int rx_byte_count = 0; // bytes read since the sync sequence
    std::uint8_t rx_type = 0;
    std::uint8_t rx_length = 0;
    std::size_t rx_payload_index = 0;
    can_payload rx_payload{};
};

} // namespace quilm
