// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/weighing_spool.h"

#include "db/spool_record.h"

#include <QCoreApplication>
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

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(weighing_spool)
};

constexpr std::int64_t records_begin = 4096;
constexpr std::array<std::int64_t, 2> header_offsets{0, 512};
constexpr char header_magic[8] = {'Q', 'U', 'I', 'L', 'M', 'S', 'P', 'L'};
constexpr std::uint32_t header_version = 1;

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

std::uint32_t header_crc(header h) {
    h.crc = 0;
    return spool_record::crc32(reinterpret_cast<const char*>(&h), sizeof h);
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
        fail(context::tr("nelze otevřít"));
    }
    try {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            fail(context::tr("soubor používá jiný spuštěný program"));
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            fail(context::tr("nelze zjistit velikost"));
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
    throw spool_error(
        context::tr("Zásobník neuložených vážení %1: %2 (%3)").arg(path_, what, system_reason()));
}

// Allocates and writes the whole size, so that a later write needs no block of a full disk.
void weighing_spool::reserve(std::int64_t file_size) {
    const std::int64_t size = records_begin + capacity_;
    const int allocated = ::posix_fallocate(fd_, 0, size);
    if (allocated != 0) {
        errno = allocated;
        fail(context::tr("nelze vyhradit místo na disku"));
    }
    const std::vector<char> zeros(1 << 20, 0);
    for (std::int64_t at = file_size; at < size;) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(zeros.size(), size - at));
        const ssize_t written = ::pwrite(fd_, zeros.data(), chunk, at);
        if (written <= 0) {
            fail(context::tr("nelze vyhradit místo na disku"));
        }
        at += written;
    }
    if (::fsync(fd_) != 0) {
        fail(context::tr("nelze vyhradit místo na disku"));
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
        fail(context::tr("nelze zapsat hlavičku"));
    }
    sequence_ = h.sequence;
    generation_ = generation;
    start_ = start;
}

void weighing_spool::read_records() {
    end_ = start_;
    std::vector<char> record(spool_record::fixed_size);
    while (end_ + static_cast<std::int64_t>(spool_record::fixed_size) <= capacity_) {
        record.resize(spool_record::fixed_size);
        read_at(record.data(), record.size(), end_);
        const auto length = spool_record::plausible_length(record, generation_, capacity_ - end_);
        if (length == 0) {
            return;
        }
        record.resize(length);
        read_at(record.data() + spool_record::fixed_size, length - spool_record::fixed_size,
                end_ + static_cast<std::int64_t>(spool_record::fixed_size));
        auto row = spool_record::decode(record);
        if (!row) {
            return;
        }
        rows_.push_back(std::move(*row));
        end_ += length;
        row_ends_.push_back(end_);
    }
}

void weighing_spool::read_at(char* into, std::size_t size, std::int64_t offset) const {
    if (::pread(fd_, into, size, records_begin + offset) != static_cast<ssize_t>(size)) {
        fail(context::tr("nelze číst"));
    }
}

void weighing_spool::wipe_torn_tail() {
    const auto size = static_cast<std::size_t>(std::min(torn_tail_window, capacity_ - end_));
    std::vector<char> tail(size);
    read_at(tail.data(), size, end_);
    if (std::all_of(tail.begin(), tail.end(), [](char c) { return c == 0; })) {
        return;
    }
    std::fill(tail.begin(), tail.end(), 0);
    if (::pwrite(fd_, tail.data(), size, records_begin + end_) != static_cast<ssize_t>(size) ||
        ::fdatasync(fd_) != 0) {
        fail(context::tr("nelze zapsat"));
    }
}

void weighing_spool::append(const weighing_row& row) {
    const std::vector<char> record = spool_record::encode(row, generation_);
    const auto length = static_cast<std::int64_t>(record.size());
    if (end_ + length > capacity_) {
        errno = ENOSPC;
        fail(context::tr("je plný"));
    }
    std::size_t written = 0;
    bool durable = true;
    while (written < record.size() && durable) {
        const ssize_t n = ::pwrite(fd_, record.data() + written, record.size() - written,
                                   records_begin + end_ + static_cast<std::int64_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        durable = n > 0;
        written += durable ? static_cast<std::size_t>(n) : 0;
    }
    durable = durable && ::fdatasync(fd_) == 0;
    if (!durable) {
        // The weighing is not answered; its record must not turn up whole after a restart when
        // the system writes its pages later after all.
        const int reason = errno;
        const char nothing[8] = {};
        [[maybe_unused]] const ssize_t wiped =
            ::pwrite(fd_, nothing, sizeof nothing, records_begin + end_);
        errno = reason;
        fail(context::tr("nelze zapsat"));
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
