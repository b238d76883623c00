// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/can_message.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <stdexcept>

namespace quilm {

// A decoded remote flag of 0x80 equals one set to 1. All eight data bytes count, even those past
// dlc, so leftover bytes there make two messages differ.
bool operator==(const can_message& a, const can_message& b) {
    return a.std_id == b.std_id && a.ext_id == b.ext_id && a.dlc == b.dlc &&
           (a.remote != 0) == (b.remote != 0) && (a.extended != 0) == (b.extended != 0) &&
           a.data == b.data;
}

std::ostream& operator<<(std::ostream& out, const can_message& m) {
    // hex and the '0' fill stay on a stream once set, so the caller's settings are kept here and
    // put back at the end.
    const auto flags = out.flags();
    const auto fill = out.fill();
    out << "std_id=" << std::dec << m.std_id << " ext_id=0x" << std::hex << m.ext_id
        << " dlc=" << std::dec << int{m.dlc} << (m.remote ? " R" : "") << (m.extended ? " X" : "")
        << " data=[";
    for (std::size_t i = 0; i < m.data.size(); ++i) {
        // The width lasts for one output only and is set again for each byte. Without the int
        // conversion the byte would print as a character.
        out << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int{m.data[i]};
    }
    out << "]";
    out.flags(flags);
    out.fill(fill);
    return out;
}

can_message decode_can_payload(std::span<const std::uint8_t> carried) {
    can_payload p{};
    // Copying into a zeroed 16-byte buffer lets the fixed reads below stay in range for a payload
    // of any length, even an empty one. Bytes past 16 are ignored.
    std::copy_n(carried.begin(), std::min(carried.size(), p.size()), p.begin());
    can_message m = empty_message;
    // Bytes 01 FC 08 0B give 0x01FC080B, which splits into std_id 127 and ext_id 0x80B. The 0x7FF
    // mask drops the three bits above the 29-bit identifier.
    const std::uint32_t id = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                             std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
    m.std_id = static_cast<std::uint16_t>((id >> 18) & 0x7FF);
    m.ext_id = id & 0x3FFFF;
    // Four bits can hold 9 to 15, and such a value is kept as received; encode_can_frame limits it
    // when sending.
    m.dlc = p[4] & 0x0F;
    m.remote = p[4] & 0x80;
    m.extended = p[4] & 0x40;
    std::copy_n(p.begin() + can_image_header_size, m.data.size(), m.data.begin());
    return m;
}

adapter_frame encode_frame(std::uint8_t type, std::span<const std::uint8_t> payload) {
    // Checked before copying, since the frame has room for 7 header bytes and 16 payload bytes.
    if (payload.size() > payload_buffer_size) {
        throw std::length_error("adapter frame payload longer than 16 bytes");
    }
    adapter_frame frame;
    auto out = std::copy(frame_sync.begin(), frame_sync.end(), frame.bytes.begin());
    *out++ = type;
    *out++ = static_cast<std::uint8_t>(payload.size());
    out = std::copy(payload.begin(), payload.end(), out);
    frame.size = static_cast<std::size_t>(out - frame.bytes.begin());
    return frame;
}

adapter_frame encode_can_frame(const can_message& m) {
    const std::uint8_t dlc = std::min<std::uint8_t>(m.dlc, m.data.size());
    // The sum puts the two parts side by side only while ext_id fits in 18 bits; a larger one
    // would carry into std_id.
    const std::uint32_t id = (std::uint32_t{m.std_id} << 18) + m.ext_id;
    std::array<std::uint8_t, can_image_header_size + 8> image{};
    image[0] = static_cast<std::uint8_t>(id >> 24);
    image[1] = static_cast<std::uint8_t>(id >> 16);
    image[2] = static_cast<std::uint8_t>(id >> 8);
    image[3] = static_cast<std::uint8_t>(id);
    // Any nonzero flag becomes its single bit, and dlc, at most 8 here, cannot reach bits 6 and 7.
    image[4] = static_cast<std::uint8_t>(dlc | (m.remote ? 0x80 : 0) | (m.extended ? 0x40 : 0));
    std::copy_n(m.data.begin(), dlc, image.begin() + can_image_header_size);
    // Only the used part of the image is sent: dlc 3 gives 8 payload bytes and a 15-byte frame.
    return encode_frame(frame_type_can,
                        std::span<const std::uint8_t>(image.data(), can_image_header_size + dlc));
}

adapter_frame encode_status_frame(std::uint8_t status) {
    const std::array<std::uint8_t, 1> payload{status};
    return encode_frame(frame_type_status, payload);
}

} // namespace quilm
