// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/weighing_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quilm::spool_record {

// One weighing in the spool file, in the machine's byte order:
//   0   u32 length of the record, a multiple of 8
//   4   u32 CRC-32 of the bytes from 8 to the end
//   8   u64 generation of the spool's filling the record belongs to
//   16  i64 time of the weighing, milliseconds since the epoch
//   24  f64 Netto, Brutto, Prumer_vazeni, Odchylka_prumeru
//   56  i32 Cislo_vazeni, Typ_vazeni, Regulacni_zaznam
//   68  u32 bytes of the reference
//   72  i64 the seal's place in the session's chain, -1 when the row was not sealed when taken
//   80  the seal's 32 bytes (zeros without one)
//   112 the reference in UTF-8, then zeros to the length
inline constexpr std::size_t fixed_size = 112;
inline constexpr std::size_t seal_size = 32;

// CRC-32 as zlib and PNG compute it.
std::uint32_t crc32(const char* data, std::size_t size);

std::vector<char> encode(const weighing_row& row, std::uint64_t generation);

// The length a record claims in its first fixed_size bytes, when they can begin a record of
// `generation` that ends within `room` bytes; 0 when they cannot (the end of the records).
std::uint32_t plausible_length(const std::vector<char>& first_bytes, std::uint64_t generation,
                               std::int64_t room);

// The row of a whole record; none when its checksum does not match (a record torn by a crash).
std::optional<weighing_row> decode(const std::vector<char>& record);

} // namespace quilm::spool_record
