// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/weighing_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quilm {
class seal_key;
}

namespace quilm::spool_record {

// One weighing in the spool file, in the machine's byte order:
//   0   8 bytes  the record mark "QUILMREC": a reader that meets damaged bytes looks for the
//                next mark and takes up the records again there
//   8   u32 length of the record, a multiple of 8
//   12  u32 CRC-32 of the bytes from 16 to the end
//   16  u64 generation of the spool's filling the record belongs to
//   24  u64 ordinal: the record's number in its filling, from 1
//   32  i64 time of the weighing, milliseconds since the epoch
//   40  f64 Netto, Brutto, Prumer_vazeni, Odchylka_prumeru
//   72  i32 Cislo_vazeni, Typ_vazeni, Regulacni_zaznam
//   84  u32 bytes of the reference
//   88  i64 the seal's place in the session's chain, -1 when the row was not sealed when taken
//   96  the row's seal, 32 bytes (zeros without one)
//   128 u32 marks: bit 0 the row may already be in the database (an insert whose outcome is
//       not known)
//   132 u32 zero
//   136 the record's own seal, 32 bytes: HMAC-SHA-256 under the records' key over the bytes
//       from 16 to 136 and from 168 to the end, so that no value and no mark can be changed
//       without the key (a CRC anyone can compute anew); zeros when written without a key
//   168 the reference in UTF-8, then zeros to the length
inline constexpr std::size_t fixed_size = 168;
inline constexpr std::size_t seal_size = 32;
inline constexpr char mark[8] = {'Q', 'U', 'I', 'L', 'M', 'R', 'E', 'C'};

// CRC-32 as zlib and PNG compute it.
std::uint32_t crc32(const char* data, std::size_t size);

// Where a record stands in the spool, and what it says of its row besides its values.
struct record_place {
    std::uint64_t generation = 0;
    std::uint64_t ordinal = 0;
    bool may_be_stored = false;
    bool operator==(const record_place&) const = default;
};

// The record of a row, sealed with the key when there is one.
std::vector<char> encode(const weighing_row& row, const record_place& place, const seal_key* key);

// The length of the whole record at `at` when the `room` bytes there begin with one whose mark,
// length and checksum hold; 0 otherwise (damaged, torn, or no record at all).
std::uint32_t intact_length(const char* at, std::size_t room);

struct decoded {
    weighing_row row;
    record_place place;
};

// The row of an intact record (intact_length gave `length`).
decoded decode(const char* at);

// Whether the intact record's own seal is the one the key gives.
bool sealed_by(const char* at, std::uint32_t length, const seal_key& key);

// Records written by the program's first spool (without mark, ordinal, marks or a seal):
//   0 u32 length, 4 u32 CRC-32 of the bytes from 8, 8 u64 generation, 16 i64 time,
//   24 f64 ×4, 56 i32 ×3, 68 u32 reference bytes, 72 i64 seal place, 80 seal, 112 reference.
namespace first_layout {
inline constexpr std::size_t fixed_size = 112;
// The length a record claims in its first fixed_size bytes, when they can begin a record of
// `generation` that ends within `room` bytes; 0 when they cannot.
std::uint32_t plausible_length(const std::vector<char>& first_bytes, std::uint64_t generation,
                               std::int64_t room);
// The row of a whole record; none when its checksum does not match.
std::optional<weighing_row> decode(const std::vector<char>& record);
} // namespace first_layout

} // namespace quilm::spool_record
