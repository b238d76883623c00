// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/spool_record.h"

#include "db/seal_key.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <array>
#include <cstring>

namespace quilm::spool_record {
namespace {

// Packs a weighing row and its place into one byte record and reads it back. encode fills fixed
// offsets, appends the UTF-8 reference, then writes the keyed seal and last the CRC. Readers call
// intact_length before decode, which checks nothing itself, and sealed_by when they hold the key.
// Numbers are copied in the machine's own byte order. The functions in first_layout read another
// arrangement, with the length at offset 0 and other field offsets.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            // CRC-32 with the lowest bit first: for i = 128 seven shifts leave 1, and the eighth
            // step gives 0xEDB88320.
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}();

constexpr std::size_t length_at = 8;
constexpr std::size_t crc_at = 12;
// CRC and record seal both start here. The length lies before it, but a wrong one still changes
// the range they are taken over.
constexpr std::size_t checked_from = 16;
constexpr std::size_t reference_size_at = 84;
constexpr std::size_t marks_at = 128;
constexpr std::size_t record_seal_at = 136;
constexpr std::uint32_t may_be_stored_mark = 1;

template <typename T>
void put(std::vector<char>& out, std::size_t at, T value) {
    // Copied bytewise, as the buffer promises no alignment for T; the caller must leave room,
    // nothing is checked.
    std::memcpy(out.data() + at, &value, sizeof value);
}

template <typename T>
T get(const char* in, std::size_t at) {
    T value;
    std::memcpy(&value, in + at, sizeof value);
    return value;
}

// Skips the bytes from record_seal_at to fixed_size, where the result itself is stored. A length
// below fixed_size would wrap in the subtraction.
QByteArray record_seal(const seal_key& key, const char* record, std::size_t length) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key.bytes());
    mac.addData(record + checked_from, static_cast<qsizetype>(record_seal_at - checked_from));
    mac.addData(record + fixed_size, static_cast<qsizetype>(length - fixed_size));
    return mac.result();
}

} // namespace

std::uint32_t crc32(const char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = crc_table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::vector<char> encode(const weighing_row& row, const record_place& place, const seal_key* key) {
    const QByteArray reference = row.reference.toUtf8();
    // Rounded up to a multiple of 8, which intact_length demands: a sum of 173 becomes 176. The
    // padding stays zero and is covered by seal and CRC.
    const std::size_t length = (fixed_size + reference.size() + 7) / 8 * 8;
    std::vector<char> out(length, 0);
    std::memcpy(out.data(), mark, sizeof mark);
    put<std::uint32_t>(out, length_at, static_cast<std::uint32_t>(length));
    put<std::uint64_t>(out, 16, place.generation);
    put<std::uint64_t>(out, 24, place.ordinal);
    put<std::int64_t>(out, 32, row.datum_cas.toMSecsSinceEpoch());
    put<double>(out, 40, row.netto);
    put<double>(out, 48, row.brutto);
    put<double>(out, 56, row.prumer_vazeni);
    put<double>(out, 64, row.odchylka_prumeru);
    put<std::int32_t>(out, 72, row.cislo_vazeni);
    put<std::int32_t>(out, 76, row.typ_vazeni);
    put<std::int32_t>(out, 80, row.regulacni_zaznam);
    put<std::uint32_t>(out, reference_size_at, static_cast<std::uint32_t>(reference.size()));
    // A seal of the wrong size is dropped together with its place; the -1 tells decode that there
    // is none.
    const bool sealed = row.seal_place >= 0 && row.seal.size() == seal_size;
    put<std::int64_t>(out, 88, sealed ? row.seal_place : -1);
    if (sealed) {
        std::memcpy(out.data() + 96, row.seal.constData(), seal_size);
    }
    put<std::uint32_t>(out, marks_at, place.may_be_stored ? may_be_stored_mark : 0);
    std::memcpy(out.data() + fixed_size, reference.constData(), reference.size());
    if (key != nullptr) {
        const QByteArray seal = record_seal(*key, out.data(), length);
        std::memcpy(out.data() + record_seal_at, seal.constData(), seal_size);
    }
    // Must come last: it covers everything from checked_from on, the record seal included.
    put<std::uint32_t>(out, crc_at, crc32(out.data() + checked_from, length - checked_from));
    return out;
}

std::uint32_t intact_length(const char* at, std::size_t room) {
    // The room is tested first, so that the mark and the fixed fields can be read at all.
    if (room < fixed_size || std::memcmp(at, mark, sizeof mark) != 0) {
        return 0;
    }
    const auto length = get<std::uint32_t>(at, length_at);
    // The lower bound comes before the subtraction, which would otherwise wrap and let any
    // reference size pass.
    const bool whole = length >= fixed_size && length % 8 == 0 && length <= room &&
                       get<std::uint32_t>(at, reference_size_at) <= length - fixed_size;
    // The CRC is taken only over a length already known to fit the room.
    return whole && get<std::uint32_t>(at, crc_at) ==
                        crc32(at + checked_from, length - checked_from)
               ? length
               : 0;
}

decoded decode(const char* in) {
    decoded out;
    weighing_row& row = out.row;
    out.place.generation = get<std::uint64_t>(in, 16);
    out.place.ordinal = get<std::uint64_t>(in, 24);
    row.datum_cas = QDateTime::fromMSecsSinceEpoch(get<std::int64_t>(in, 32));
    row.netto = get<double>(in, 40);
    row.brutto = get<double>(in, 48);
    row.prumer_vazeni = get<double>(in, 56);
    row.odchylka_prumeru = get<double>(in, 64);
    row.cislo_vazeni = get<std::int32_t>(in, 72);
    row.typ_vazeni = get<std::int32_t>(in, 76);
    row.regulacni_zaznam = get<std::int32_t>(in, 80);
    row.reference = QString::fromUtf8(
        in + fixed_size, static_cast<qsizetype>(get<std::uint32_t>(in, reference_size_at)));
    row.seal_place = get<std::int64_t>(in, 88);
    if (row.seal_place >= 0) {
        row.seal = QByteArray(in + 96, static_cast<qsizetype>(seal_size));
    }
    // Only this bit is looked at; others set in the field are ignored.
    out.place.may_be_stored = (get<std::uint32_t>(in, marks_at) & may_be_stored_mark) != 0;
    return out;
}

bool sealed_by(const char* at, std::uint32_t length, const seal_key& key) {
    return record_seal(key, at, length) ==
           QByteArray(at + record_seal_at, static_cast<qsizetype>(seal_size));
}

namespace first_layout {

// Looks at the leading fields only, so first_bytes needs at least 72 bytes; the CRC is left to
// decode. A negative room refuses every length, as the comparison is signed in 64 bits.
std::uint32_t plausible_length(const std::vector<char>& first_bytes, std::uint64_t generation,
                               std::int64_t room) {
    const auto length = get<std::uint32_t>(first_bytes.data(), 0);
    const bool plausible = length >= fixed_size && length % 8 == 0 && length <= room &&
                           get<std::uint64_t>(first_bytes.data(), 8) == generation &&
                           get<std::uint32_t>(first_bytes.data(), 68) <= length - fixed_size;
    return plausible ? length : 0;
}

std::optional<weighing_row> decode(const std::vector<char>& record) {
    const char* in = record.data();
    // The sum runs to the end of the vector, so record must be cut to exactly its own length, and
    // hold at least 8 bytes.
    if (get<std::uint32_t>(in, 4) != crc32(in + 8, record.size() - 8)) {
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
    row.reference =
        QString::fromUtf8(in + fixed_size, static_cast<qsizetype>(get<std::uint32_t>(in, 68)));
    row.seal_place = get<std::int64_t>(in, 72);
    if (row.seal_place >= 0) {
        row.seal = QByteArray(in + 80, static_cast<qsizetype>(seal_size));
    }
    return row;
}

} // namespace first_layout

} // namespace quilm::spool_record
