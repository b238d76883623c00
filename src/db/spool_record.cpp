// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/spool_record.h"

#include <array>
#include <cstring>

namespace quilm::spool_record {
namespace {

// Packs a weighing into one binary record and unpacks it again, copying each value to or from a
// fixed offset, with the reference text behind them. The checksum is written last, once everything
// it covers is in place. For reading, plausible_length judges the fixed part and gives the
// record's length, and decode then takes the whole record and yields a row only when the checksum
// matches.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}();

// Copies bytes, so the offset need not suit the alignment of T; the caller keeps the whole value
// inside the buffer.
template <typename T>
void put(std::vector<char>& out, std::size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T>
T get(const std::vector<char>& in, std::size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    return value;
}

// Starts behind the length and the checksum itself, so the record must hold at least 8 bytes or
// the size would wrap.
std::uint32_t checksum_of(const std::vector<char>& record) {
    return crc32(record.data() + 8, record.size() - 8);
}

} // namespace

std::uint32_t crc32(const char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = crc_table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::vector<char> encode(const weighing_row& row, std::uint64_t generation) {
    const QByteArray reference = row.reference.toUtf8();
    // Rounds up to a multiple of 8: a reference of 5 bytes gives (112 + 5 + 7) / 8 * 8 = 120.
    const std::size_t length = (fixed_size + reference.size() + 7) / 8 * 8;
    std::vector<char> out(length, 0);
    put<std::uint32_t>(out, 0, static_cast<std::uint32_t>(length));
    put<std::uint64_t>(out, 8, generation);
    put<std::int64_t>(out, 16, row.datum_cas.toMSecsSinceEpoch());
    put<double>(out, 24, row.netto);
    put<double>(out, 32, row.brutto);
    put<double>(out, 40, row.prumer_vazeni);
    put<double>(out, 48, row.odchylka_prumeru);
    put<std::int32_t>(out, 56, row.cislo_vazeni);
    put<std::int32_t>(out, 60, row.typ_vazeni);
    put<std::int32_t>(out, 64, row.regulacni_zaznam);
    put<std::uint32_t>(out, 68, static_cast<std::uint32_t>(reference.size()));
    // A seal of another size counts as none, which keeps the copy below within its bytes.
    const bool sealed = row.seal_place >= 0 && row.seal.size() == seal_size;
    put<std::int64_t>(out, 72, sealed ? row.seal_place : -1);
    if (sealed) {
        std::memcpy(out.data() + 80, row.seal.constData(), seal_size);
    }
    std::memcpy(out.data() + fixed_size, reference.constData(), reference.size());
    put<std::uint32_t>(out, 4, checksum_of(out));
    return out;
}

std::uint32_t plausible_length(const std::vector<char>& first_bytes, std::uint64_t generation,
                               std::int64_t room) {
    const auto length = get<std::uint32_t>(first_bytes, 0);
    // The first test keeps the last subtraction from wrapping below zero; a length of 120 leaves
    // at most 8 bytes for the reference.
    const bool plausible = length >= fixed_size && length % 8 == 0 && length <= room &&
                           get<std::uint64_t>(first_bytes, 8) == generation &&
                           get<std::uint32_t>(first_bytes, 68) <= length - fixed_size;
    return plausible ? length : 0;
}

std::optional<weighing_row> decode(const std::vector<char>& in) {
    if (get<std::uint32_t>(in, 4) != checksum_of(in)) {
        return std::nullopt;
    }
    weighing_row row;
    row.datum_cas = QDateTime::fromMSecsSinceEpoch(get<std::int64_t>(in, 16));
    row.netto = get<double>(in, 24);
    row.brutto = get<double>(in, 32);
    row.prumer_vazeni = get<double>(in, 40);
    row.odchylka_prumeru = get<double>(in, 48);
    row.cislo_vazeni = get<std::int32_t>(in, 56);
    row.typ_vazeni = get<std::int32_t>(in, 60);
    row.regulacni_zaznam = get<std::int32_t>(in, 64);
    row.reference = QString::fromUtf8(in.data() + fixed_size,
                                      static_cast<qsizetype>(get<std::uint32_t>(in, 68)));
    row.seal_place = get<std::int64_t>(in, 72);
    // Without a place the seal stays empty instead of becoming 32 zero bytes.
    if (row.seal_place >= 0) {
        row.seal = QByteArray(in.data() + 80, static_cast<qsizetype>(seal_size));
    }
    return row;
}

} // namespace quilm::spool_record
