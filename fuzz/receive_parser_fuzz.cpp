// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary adapter byte streams to the receive parser. Besides memory and undefined-
// behaviour faults it checks that a frame never claims more than the payload buffer and that
// every CAN message taken from the stream, written out again, reads back the same.
#include "link/can_message.h"
#include "link/frame_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using quilm::can_message;

// What the encoder writes of a message: a dlc above 8 goes out as 8, and data bytes beyond dlc
// are not sent, so they take no part in the comparison.
can_message sent_part(can_message m) {
    m.dlc = std::min<std::uint8_t>(m.dlc, m.data.size());
    std::fill(m.data.begin() + m.dlc, m.data.end(), 0);
    return m;
}

void check_round_trip(const can_message& received) {
    quilm::frame_parser parser;
    int frames = 0;
    const auto frame = quilm::encode_can_frame(received);
    for (auto b : frame.view()) {
        if (parser.receive_step(b)) {
            ++frames;
            if (parser.type() != quilm::frame_type_can ||
                sent_part(quilm::decode_can_payload(parser.payload())) != sent_part(received)) {
                std::abort();
            }
        }
    }
    if (frames != 1) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quilm::frame_parser parser;
    for (std::size_t i = 0; i < size; ++i) {
        if (!parser.receive_step(data[i])) {
            continue;
        }
        if (parser.length() > quilm::payload_buffer_size) {
            std::abort();
        }
        if (parser.type() == quilm::frame_type_can &&
            parser.length() >= quilm::can_image_header_size) {
            check_round_trip(quilm::decode_can_payload(parser.payload()));
        }
    }
    return 0;
}
