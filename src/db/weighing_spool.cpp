// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/weighing_spool.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quilm {
namespace {

constexpr std::int64_t records_begin = 4096;
constexpr std::array<std::int64_t, 2> header_offsets{0, 512};
constexpr char header_magic[8] = {'Q', 'U', 'I', 'L', 'M', 'S', 'P', 'L'};
constexpr std::uint32_t header_version = 1;

// The fixed part of a record, up to the reference's bytes.
constexpr std::size_t record_fixed_size = 72;
// After the last record, the bytes a torn one may have left are looked at and wiped up to here.
constexpr std::int64_t torn_tail_window = 128 * 1024;

struct header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t crc;
    std::uint64_t sequence;
    std::uint64_t generation;
    std::int64_t start;
};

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

// CRC-32 as zlib and PNG compute it.
std::uint32_t crc32(const char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = crc_table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t header_crc(header h) {
    h.crc = 0;
    return crc32(reinterpret_cast<const char*>(&h), sizeof h);
}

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

std::vector<char> encode(const weighing_row& row, std::uint64_t generation) {
    const QByteArray reference = row.reference.toUtf8();
    const std::size_t length = (record_fixed_size + reference.size() + 7) / 8 * 8;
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
    std::memcpy(out.data() + record_fixed_size, reference.constData(), reference.size());
    put<std::uint32_t>(out, 4, crc32(out.data() + 8, length - 8));
    return out;
}

weighing_row decode(const std::vector<char>& in) {
    weighing_row row;
    row.datum_cas = QDateTime::fromMSecsSinceEpoch(get<std::int64_t>(in, 16));
    row.netto = get<double>(in, 24);
    row.brutto = get<double>(in, 32);
    row.prumer_vazeni = get<double>(in, 40);
    row.odchylka_prumeru = get<double>(in, 48);
    row.cislo_vazeni = get<std::int32_t>(in, 56);
    row.typ_vazeni = get<std::int32_t>(in, 60);
    row.regulacni_zaznam = get<std::int32_t>(in, 64);
    row.reference = QString::fromUtf8(in.data() + record_fixed_size,
                                      static_cast<qsizetype>(get<std::uint32_t>(in, 68)));
    return row;
}

QString system_reason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

weighing_spool::weighing_spool(const QString& path, std::int64_t capacity)
    : path_(path) {
    const QByteArray name = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail(QStringLiteral("nelze otevřít"));
    }
    try {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            fail(QStringLiteral("soubor používá jiný spuštěný program"));
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            fail(QStringLiteral("nelze zjistit velikost"));
        }
        capacity_ = std::max<std::int64_t>(capacity, status.st_size - records_begin);
        if (status.st_size < records_begin + capacity_) {
            reserve(status.st_size);
        }
        if (!existed) {
            // The new name must survive a crash as well as the reserved space behind it.
            const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
            const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
        read_header();
        read_records();
        wipe_torn_tail();
        front_may_be_stored_ = !rows_.empty();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

weighing_spool::~weighing_spool() {
    ::close(fd_);
}

void weighing_spool::fail(const QString& what) const {
    throw spool_error(QStringLiteral("Zásobník neuložených vážení %1: %2 (%3)")
                          .arg(path_, what, system_reason()));
}

// Allocates and writes the whole size, so that a later write needs no block of a full disk.
void weighing_spool::reserve(std::int64_t file_size) {
    const std::int64_t size = records_begin + capacity_;
    const int allocated = ::posix_fallocate(fd_, 0, size);
    if (allocated != 0) {
        errno = allocated;
        fail(QStringLiteral("nelze vyhradit místo na disku"));
    }
    const std::vector<char> zeros(1 << 20, 0);
    for (std::int64_t at = file_size; at < size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(zeros.size(), size - at));
        const ssize_t written = ::pwrite(fd_, zeros.data(), chunk, at);
        if (written <= 0) {
            fail(QStringLiteral("nelze vyhradit místo na disku"));
        }
        at += written;
    }
    if (::fsync(fd_) != 0) {
        fail(QStringLiteral("nelze vyhradit místo na disku"));
    }
}

void weighing_spool::read_header() {
    std::optional<header> newest;
    for (const std::int64_t offset : header_offsets) {
        header h{};
        if (::pread(fd_, &h, sizeof h, offset) != static_cast<ssize_t>(sizeof h)) {
            continue;
        }
        const bool valid = std::memcmp(h.magic, header_magic, sizeof header_magic) == 0 &&
                           h.version == header_version && h.crc == header_crc(h) && h.start >= 0 &&
                           h.start <= capacity_;
        if (valid && (!newest || h.sequence > newest->sequence)) {
            newest = h;
        }
    }
    if (!newest) {
        // A new file, or one whose making was cut short before any record could be written.
        write_header(1, 0);
        return;
    }
    sequence_ = newest->sequence;
    generation_ = newest->generation;
    start_ = newest->start;
}

void weighing_spool::write_header(std::uint64_t generation, std::int64_t start) {
    header h{};
    std::memcpy(h.magic, header_magic, sizeof header_magic);
    h.version = header_version;
    h.sequence = sequence_ + 1;
    h.generation = generation;
    h.start = start;
    h.crc = header_crc(h);
    // The older copy is overwritten: a write torn by a crash leaves the newer one intact.
    const std::int64_t offset = header_offsets[(h.sequence - 1) % header_offsets.size()];
    if (::pwrite(fd_, &h, sizeof h, offset) != static_cast<ssize_t>(sizeof h) ||
        ::fdatasync(fd_) != 0) {
        fail(QStringLiteral("nelze zapsat hlavičku"));
    }
    sequence_ = h.sequence;
    generation_ = generation;
    start_ = start;
}

void weighing_spool::read_records() {
    end_ = start_;
    std::vector<char> record(record_fixed_size);
    while (end_ + static_cast<std::int64_t>(record_fixed_size) <= capacity_) {
        record.resize(record_fixed_size);
        if (::pread(fd_, record.data(), record_fixed_size, records_begin + end_) !=
            static_cast<ssize_t>(record_fixed_size)) {
            fail(QStringLiteral("nelze číst"));
        }
        const auto length = get<std::uint32_t>(record, 0);
        const bool plausible = length >= record_fixed_size && length % 8 == 0 &&
                               end_ + length <= capacity_ &&
                               get<std::uint64_t>(record, 8) == generation_ &&
                               get<std::uint32_t>(record, 68) <= length - record_fixed_size;
        if (!plausible) {
            return;
        }
        record.resize(length);
        const auto rest = length - record_fixed_size;
        if (::pread(fd_, record.data() + record_fixed_size, rest,
                    records_begin + end_ + record_fixed_size) != static_cast<ssize_t>(rest)) {
            fail(QStringLiteral("nelze číst"));
        }
        if (get<std::uint32_t>(record, 4) != crc32(record.data() + 8, length - 8)) {
            return;
        }
        rows_.push_back(decode(record));
        end_ += length;
        row_ends_.push_back(end_);
    }
}

void weighing_spool::wipe_torn_tail() {
    const auto size = static_cast<std::size_t>(std::min(torn_tail_window, capacity_ - end_));
    std::vector<char> tail(size);
    if (::pread(fd_, tail.data(), size, records_begin + end_) != static_cast<ssize_t>(size)) {
        fail(QStringLiteral("nelze číst"));
    }
    if (std::all_of(tail.begin(), tail.end(), [](char c) { return c == 0; })) {
        return;
    }
    std::fill(tail.begin(), tail.end(), 0);
    if (::pwrite(fd_, tail.data(), size, records_begin + end_) != static_cast<ssize_t>(size) ||
        ::fdatasync(fd_) != 0) {
        fail(QStringLiteral("nelze zapsat"));
    }
}

void weighing_spool::append(const weighing_row& row) {
    const std::vector<char> record = encode(row, generation_);
    const auto length = static_cast<std::int64_t>(record.size());
    if (end_ + length > capacity_) {
        errno = ENOSPC;
        fail(QStringLiteral("je plný"));
    }
    std::size_t written = 0;
    while (written < record.size()) {
        const ssize_t n = ::pwrite(fd_, record.data() + written, record.size() - written,
                                   records_begin + end_ + static_cast<std::int64_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(QStringLiteral("nelze zapsat"));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fdatasync(fd_) != 0) {
        fail(QStringLiteral("nelze zapsat"));
    }
    rows_.push_back(row);
    end_ += length;
    row_ends_.push_back(end_);
}

void weighing_spool::pop_front() {
    start_ = row_ends_.front();
    rows_.pop_front();
    row_ends_.pop_front();
}

void weighing_spool::save_position() {
    if (!rows_.empty()) {
        write_header(generation_, start_);
        return;
    }
    // Only once the new generation is on the disk may records start again from the beginning:
    // the old ones there must no longer count.
    write_header(generation_ + 1, 0);
    end_ = 0;
    front_may_be_stored_ = false;
    refusal_.reset();
    refusal_told_ = false;
}

void weighing_spool::note_refusal(const QString& reason) {
    if (!refusal_) {
        refusal_ = reason;
    }
}

std::optional<QString> weighing_spool::take_unreported_refusal() {
    if (!refusal_ || refusal_told_) {
        return std::nullopt;
    }
    refusal_told_ = true;
    return refusal_;
}

} // namespace quilm
