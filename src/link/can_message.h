// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace quilm {

// One CAN message as it travels between the link and the station logic. A plain value record,
// copied whole through the rings; it holds no pointers.
//
// The 29-bit identifier is split the way the terminals use it: `std_id` holds bits 28..18 and
// `ext_id` bits 17..0, so the full identifier is std_id * 2^18 + ext_id.
struct can_message {
    std::uint16_t std_id = 0;
    std::uint32_t ext_id = 0;
    std::uint8_t dlc = 0;      // data length code, 0..8
    std::uint8_t remote = 0;   // any nonzero value means a remote (request) frame
    std::uint8_t extended = 0; // any nonzero value means a 29-bit identifier
    std::array<std::uint8_t, 8> data{};

    // Two messages are equal when they would look the same on the bus and in every data byte;
    // the flag bytes compare by whether they are set, not by their raw value.
    friend bool operator==(const can_message& a, const can_message& b);
};

// Prints "std_id=127 ext_id=0x80b dlc=8 R X data=[30 31 ...]", so failing assertions are readable.
std::ostream& operator<<(std::ostream& out, const can_message& m);

// The record with every field zero.
inline constexpr can_message empty_message{};

// An adapter frame: 02 03 04 08 09, type, length L, then L payload bytes.
// Type 1 carries one CAN message (identifier MSB first, flag byte, data);
// type 127 carries the adapter's status in its first payload byte.
inline constexpr std::array<std::uint8_t, 5> frame_sync{0x02, 0x03, 0x04, 0x08, 0x09};
inline constexpr std::uint8_t frame_type_can = 1;
inline constexpr std::uint8_t frame_type_status = 127;

// Adapter status codes carried by a type-127 frame.
inline constexpr std::uint8_t status_accepted = 1;
inline constexpr std::uint8_t status_refused = 2;
inline constexpr std::uint8_t status_refused_busy = 3;

// The receive side keeps a payload buffer of 16 bytes; the adapter sends at most 13.
inline constexpr std::size_t payload_buffer_size = 16;
using can_payload = std::array<std::uint8_t, payload_buffer_size>;

// The CAN payload image inside a type-1 frame, 5 + n bytes:
//   bytes 0..3  the 29-bit identifier, most significant byte first
//   byte  4     flag byte: bits 0..3 dlc, bit 7 (0x80) remote, bit 6 (0x40) extended
//   bytes 5..   the data bytes
inline constexpr std::size_t can_image_header_size = 5;

// Decodes the CAN payload image that a type-1 frame carries (`payload` holds exactly the frame's
// payload bytes). The data bytes are taken from payload bytes 5..12 whatever the flag byte's dlc
// says; those the frame does not carry are zero, so that a short frame never brings back the
// bytes of a longer one before it. `remote` and `extended` keep their bit values (0x80, 0x40).
can_message decode_can_payload(std::span<const std::uint8_t> payload);

// The bytes of one adapter frame, sized for the largest payload the link ever handles.
struct adapter_frame {
    static constexpr std::size_t header_size = frame_sync.size() + 2; // sync, type, length
    std::array<std::uint8_t, header_size + payload_buffer_size> bytes{};
    std::size_t size = 0;

    std::span<const std::uint8_t> view() const& { return {bytes.data(), size}; }
    // A view of a temporary frame would dangle (think of a range-for over encode_...().view()).
    void view() const&& = delete;
};

// Builds a frame of any type around `payload`. A payload longer than the payload buffer does not
// fit any frame this link handles and raises std::length_error.
adapter_frame encode_frame(std::uint8_t type, std::span<const std::uint8_t> payload);

// The type-1 frame of a message: 12 + dlc bytes. A dlc above 8 is sent as 8, the number of data
// bytes a message has.
adapter_frame encode_can_frame(const can_message& m);

// The type-127 status reply an adapter sends after each frame it was given.
adapter_frame encode_status_frame(std::uint8_t status);

} // namespace quilm
