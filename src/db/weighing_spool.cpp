// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/weighing_spool.h"

#include "db/spool_record.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
constexpr std::uint32_t first_layout_version = 1;
constexpr std::uint32_t header_version = 2;
constexpr char damage_magic[8] = {'Q', 'U', 'I', 'L', 'M', 'D', 'M', 'G'};
constexpr std::size_t record_alignment = 8;
// The ordinals named in the operator's message; more are counted only.
constexpr std::size_t ordinals_named = 20;

// After the last record, the bytes a torn one may have left are looked at and wiped up to here.
constexpr std::int64_t torn_tail_window = 128 * 1024;

// The header of the first layout, and the fields this one adds after it.
struct first_header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t crc;
    // Goes up by one with each header written; of two valid copies the one with the higher number
    // counts.
    std::uint64_t sequence;
    std::uint64_t generation;
    std::int64_t start;
};
struct header : first_header {
    std::uint64_t first_ordinal;
};

template <typename H>
std::uint32_t header_crc(H h) {
    h.crc = 0;
    return spool_record::crc32(reinterpret_cast<const char*>(&h), sizeof h);
}

// errno must still hold the reason here, which is why reserve and append set it themselves where
// no call has done so.
QString system_reason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

void sync_folder_of(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool all_zero(const char* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](char c) { return c == 0; });
}

// The next place from `at` on where a record mark stands; `size` when there is none.
std::size_t next_mark(const std::vector<char>& area, std::size_t at) {
    for (; at + sizeof spool_record::mark <= area.size(); at += record_alignment) {
        if (std::memcmp(area.data() + at, spool_record::mark, sizeof spool_record::mark) == 0) {
            return at;
        }
    }
    return area.size();
}

QString ordinals_text(const std::vector<std::uint64_t>& ordinals) {
    if (ordinals.empty()) {
        return context::tr("neznámé");
    }
    QStringList named;
    for (std::size_t i = 0; i < std::min(ordinals.size(), ordinals_named); ++i) {
        named << QString::number(ordinals[i]);
    }
    if (ordinals.size() > ordinals_named) {
        named << QStringLiteral("…");
    }
    return named.join(QStringLiteral(", "));
}

} // namespace

struct weighing_spool::header_found {
    std::uint32_t version = header_version;
    std::uint64_t sequence = 0;
    std::uint64_t generation = 1;
    std::int64_t start = 0;
    std::uint64_t first_ordinal = 1;
};

// What reading the records found that the operator is to be told of.
struct weighing_spool::damage {
    bool header_rebuilt = false;
    int unreadable = 0;                 // records lost to damaged bytes
    std::vector<std::uint64_t> lost;    // their ordinals, where the intact ones tell them
    std::vector<std::uint64_t> held;    // intact records whose own seal does not match
    bool new_bytes_kept = false;        // anything not already in the side file from before
};

weighing_spool::weighing_spool(const QString& path, std::int64_t capacity, const seal_key* key)
    : path_(path) {
    if (key != nullptr) {
        key_ = *key;
    }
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
            sync_folder_of(path);
        }
        damage found;
        const std::optional<header_found> h = read_header();
        if (h && h->version == first_layout_version) {
            sequence_ = h->sequence;
            move_first_layout(h->generation, h->start);
        } else {
            if (h) {
                sequence_ = h->sequence;
                generation_ = h->generation;
                start_ = h->start;
                next_ordinal_ = h->first_ordinal;
            } else {
                rebuild_header(found);
            }
            read_records(found);
            wipe_torn_tail();
        }
        front_may_be_stored_ = !rows_.empty();
        if (found.new_bytes_kept || (found.header_rebuilt && !rows_.empty())) {
            QStringList lines{context::tr("Zásobník neuložených vážení %1 je poškozený.").arg(path_)};
            if (found.header_rebuilt) {
                lines << context::tr("Jeho hlavičku nelze přečíst; byla obnovena ze záznamů.");
            }
            if (found.unreadable > 0) {
                lines << context::tr("Nečitelné záznamy: %1, jejich pořadí v zásobníku: %2.")
                             .arg(found.unreadable)
                             .arg(ordinals_text(found.lost));
            }
            if (!found.held.empty()) {
                lines << context::tr("Záznamy, které neodpovídají pečeti, se neuloží: %1, jejich "
                                     "pořadí v zásobníku: %2.")
                             .arg(found.held.size())
                             .arg(ordinals_text(found.held));
            }
            if (found.new_bytes_kept) {
                lines << context::tr("Poškozená data jsou zachována v souboru %1.")
                             .arg(path_ + QString::fromLatin1(damage_file_suffix));
            }
            lines << context::tr("Ostatní vážení (%1) se uloží do databáze.").arg(rows_.size());
            damage_report_ = lines.join(u'\n');
        }
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

weighing_spool::~weighing_spool() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void weighing_spool::fail(const QString& what) const {
    throw spool_error(
        context::tr("Zásobník neuložených vážení %1: %2 (%3)").arg(path_, what, system_reason()));
}

// Allocates and writes the whole size, so that a later write needs no block of a full disk.
void weighing_spool::reserve(std::int64_t file_size) {
    const std::int64_t size = records_begin + capacity_;
    const int allocated = ::posix_fallocate(fd_, 0, size);
    // posix_fallocate returns its error number instead of setting errno, from which fail takes the
    // reason.
    if (allocated != 0) {
        errno = allocated;
        fail(context::tr("nelze vyhradit místo na disku"));
    }
    const std::vector<char> zeros(1 << 20, 0);
    // Begins at the old end of the file, so records already there are not overwritten. The last
    // chunk is cut to what remains.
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

std::optional<weighing_spool::header_found> weighing_spool::read_header() const {
    std::optional<header_found> newest;
    for (const std::int64_t offset : header_offsets) {
        header h{};
        if (::pread(fd_, &h, sizeof h, offset) != static_cast<ssize_t>(sizeof h) ||
            std::memcmp(h.magic, header_magic, sizeof header_magic) != 0) {
            continue;
        }
        const bool first = h.version == first_layout_version &&
                           h.crc == header_crc(static_cast<const first_header&>(h));
        const bool valid = (first || (h.version == header_version && h.crc == header_crc(h))) &&
                           h.start >= 0 && h.start <= capacity_;
        if (valid && (!newest || h.sequence > newest->sequence)) {
            newest = header_found{.version = h.version,
                                  .sequence = h.sequence,
                                  .generation = h.generation,
                                  .start = h.start,
                                  .first_ordinal = first ? 1 : h.first_ordinal};
        }
    }
    return newest;
}

void weighing_spool::write_header(std::uint64_t generation, std::int64_t start,
                                  std::uint64_t first_ordinal) {
    header h{};
    std::memcpy(h.magic, header_magic, sizeof header_magic);
    h.version = header_version;
    h.sequence = sequence_ + 1;
    h.generation = generation;
    h.start = start;
    h.first_ordinal = first_ordinal;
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

// Neither copy of the header can be read: a new file whose making was cut short, or a damaged
// one. The newest generation among the intact records is the current filling, read from its
// beginning; bytes that hold no intact record at all are kept aside.
void weighing_spool::rebuild_header(damage& found) {
    const std::vector<char> area = read_area(0);
    std::uint64_t newest = 0;
    for (std::size_t at = next_mark(area, 0); at < area.size();
         at = next_mark(area, at + record_alignment)) {
        if (const auto length = spool_record::intact_length(area.data() + at, area.size() - at)) {
            newest = std::max(newest,
                              spool_record::decode(area.data() + at).place.generation);
        }
    }
    if (newest == 0 && !all_zero(area.data(), area.size())) {
        const auto first = static_cast<std::size_t>(
            std::find_if(area.begin(), area.end(), [](char c) { return c != 0; }) - area.begin());
        const auto last = static_cast<std::size_t>(
            area.rend() - std::find_if(area.rbegin(), area.rend(), [](char c) { return c != 0; }));
        keep_aside(static_cast<std::int64_t>(first), area.data() + first, last - first, found);
        found.unreadable = 1;
    }
    found.header_rebuilt = newest != 0;
    write_header(std::max<std::uint64_t>(newest, 1), 0, 1);
    next_ordinal_ = 1;
}

std::vector<char> weighing_spool::read_area(std::int64_t from) const {
    std::vector<char> area(static_cast<std::size_t>(capacity_ - from));
    read_at(area.data(), area.size(), from);
    return area;
}

void weighing_spool::read_records(damage& found) {
    const std::vector<char> area = read_area(start_);
    constexpr std::size_t none = SIZE_MAX;
    std::size_t damaged_from = none; // where bytes that are no record of this filling began
    std::size_t at = 0;
    end_ = start_;
    while (at + spool_record::fixed_size <= area.size()) {
        const std::uint32_t length = spool_record::intact_length(area.data() + at, area.size() - at);
        const auto record = length != 0
                                ? std::optional(spool_record::decode(area.data() + at))
                                : std::nullopt;
        // A record of an earlier filling, or one out of order, is no record of this one.
        if (!record || record->place.generation != generation_ ||
            record->place.ordinal < next_ordinal_) {
            damaged_from = std::min(damaged_from, at);
            at = next_mark(area, at + record_alignment);
            continue;
        }
        const std::uint64_t ordinal = record->place.ordinal;
        if (damaged_from != none) {
            keep_aside(start_ + static_cast<std::int64_t>(damaged_from),
                       area.data() + damaged_from, at - damaged_from, found);
            found.unreadable += static_cast<int>(std::max<std::uint64_t>(ordinal - next_ordinal_, 1));
            for (std::uint64_t lost = next_ordinal_; lost < ordinal; ++lost) {
                found.lost.push_back(lost);
            }
            damaged_from = none;
        }
        const std::int64_t begin = start_ + static_cast<std::int64_t>(at);
        if (!key_ || spool_record::sealed_by(area.data() + at, length, *key_)) {
            rows_.push_back(record->row);
            records_.push_back({begin, begin + length, ordinal, std::chrono::system_clock::now()});
        } else {
            keep_aside(begin, area.data() + at, length, found);
            found.held.push_back(ordinal);
        }
        next_ordinal_ = ordinal + 1;
        at += length;
        end_ = begin + length;
    }
    // Bytes after the last intact record are a record torn while it was written: wiped.
}

void weighing_spool::read_at(char* into, std::size_t size, std::int64_t offset) const {
    // A short read counts as a failure too: the whole records' space was reserved, so the bytes
    // should be there.
    if (::pread(fd_, into, size, records_begin + offset) != static_cast<ssize_t>(size)) {
        fail(context::tr("nelze číst"));
    }
}

void weighing_spool::wipe_torn_tail() {
    const auto size = static_cast<std::size_t>(std::min(torn_tail_window, capacity_ - end_));
    std::vector<char> tail(size);
    read_at(tail.data(), size, end_);
    if (all_zero(tail.data(), tail.size())) {
        return;
    }
    std::fill(tail.begin(), tail.end(), 0);
    if (::pwrite(fd_, tail.data(), size, records_begin + end_) != static_cast<ssize_t>(size) ||
        ::fdatasync(fd_) != 0) {
        fail(context::tr("nelze zapsat"));
    }
}

// Copies damaged or held bytes into the side file, each block with the place it came from; a
// block the file holds already (from an earlier start) is not added or told again.
void weighing_spool::keep_aside(std::int64_t begin, const char* bytes, std::size_t size,
                                damage& found) {
    QByteArray block(damage_magic, sizeof damage_magic);
    const std::int64_t place[2] = {records_begin + begin, static_cast<std::int64_t>(size)};
    block.append(reinterpret_cast<const char*>(place), sizeof place);
    block.append(bytes, static_cast<qsizetype>(size));
    const QString side = path_ + QString::fromLatin1(damage_file_suffix);
    QFile earlier(side);
    if (earlier.open(QIODevice::ReadOnly) && earlier.readAll().contains(block)) {
        return;
    }
    const QByteArray name = QFile::encodeName(side);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool kept = fd >= 0;
    for (qsizetype written = 0; kept && written < block.size();) {
        const ssize_t n = ::write(fd, block.constData() + written, block.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        kept = n > 0;
        written += kept ? n : 0;
    }
    kept = kept && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!kept) {
        fail(context::tr("poškozená data nelze uložit do souboru %1").arg(side));
    }
    sync_folder_of(side);
    found.new_bytes_kept = true;
}

// The rows of a file of the first layout go into a new file of this one, which then takes its
// name: a crash before the rename leaves the old file as it was. They are marked as maybe in
// the database already, as every row read back is.
void weighing_spool::move_first_layout(std::uint64_t generation, std::int64_t start) {
    std::deque<weighing_row> rows;
    std::int64_t needed = 0;
    std::vector<char> record(spool_record::first_layout::fixed_size);
    for (std::int64_t at = start;
         at + static_cast<std::int64_t>(record.size()) <= capacity_;) {
        record.resize(spool_record::first_layout::fixed_size);
        read_at(record.data(), record.size(), at);
        const auto length =
            spool_record::first_layout::plausible_length(record, generation, capacity_ - at);
        if (length == 0) {
            break;
        }
        record.resize(length);
        read_at(record.data(), length, at);
        auto row = spool_record::first_layout::decode(record);
        if (!row) {
            break;
        }
        needed += static_cast<std::int64_t>(
            spool_record::encode(*row, {}, nullptr).size());
        rows.push_back(std::move(*row));
        at += length;
    }
    const QString moved = path_ + QStringLiteral(".novy");
    ::unlink(QFile::encodeName(moved).constData()); // left by a move cut short
    weighing_spool fresh(moved, std::max(capacity_, needed), key_ ? &*key_ : nullptr);
    for (const weighing_row& row : rows) {
        fresh.append(row, true);
    }
    if (::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path_).constData()) !=
        0) {
        fail(context::tr("nelze převést do nového tvaru"));
    }
    sync_folder_of(path_);
    take_over(fresh);
}

void weighing_spool::take_over(weighing_spool& other) {
    std::swap(fd_, other.fd_);
    capacity_ = other.capacity_;
    generation_ = other.generation_;
    sequence_ = other.sequence_;
    start_ = other.start_;
    end_ = other.end_;
    next_ordinal_ = other.next_ordinal_;
    rows_ = std::move(other.rows_);
    records_ = std::move(other.records_);
}

std::deque<weighing_row> weighing_spool::rows() const {
    const std::lock_guard lock(mutex_);
    return rows_;
}

std::size_t weighing_spool::size() const {
    const std::lock_guard lock(mutex_);
    return rows_.size();
}

weighing_spool::position weighing_spool::last_appended() const {
    const std::lock_guard lock(mutex_);
    return {.generation = generation_, .ordinal = next_ordinal_ - 1};
}

std::size_t weighing_spool::rows_up_to(position last) const {
    const std::lock_guard lock(mutex_);
    if (generation_ > last.generation)
        return 0; // that filling was stored whole
    if (generation_ < last.generation)
        return records_.size();
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(),
                      [&](const record_extent& r) { return r.ordinal <= last.ordinal; }));
}

bool weighing_spool::empty() const {
    const std::lock_guard lock(mutex_);
    return rows_.empty();
}

weighing_row weighing_spool::front() const {
    const std::lock_guard lock(mutex_);
    return rows_.front();
}

std::optional<weighing_row> weighing_spool::last_row_of(const QString& reference) const {
    const std::lock_guard lock(mutex_);
    const auto last = std::find_if(rows_.rbegin(), rows_.rend(), [&](const weighing_row& r) {
        return r.reference == reference;
    });
    return last != rows_.rend() ? std::optional(*last) : std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> weighing_spool::waiting_since() const {
    const std::lock_guard lock(mutex_);
    return records_.empty() ? std::nullopt : std::optional(records_.front().appended);
}

bool weighing_spool::front_may_be_stored() const {
    const std::lock_guard lock(mutex_);
    return front_may_be_stored_;
}

void weighing_spool::set_front_may_be_stored(bool may) {
    const std::lock_guard lock(mutex_);
    front_may_be_stored_ = may;
}

std::optional<QString> weighing_spool::damage_report() const {
    const std::lock_guard lock(mutex_);
    return damage_report_;
}

void weighing_spool::append(const weighing_row& row, bool may_be_stored) {
    const std::lock_guard lock(mutex_);
    const std::vector<char> record = spool_record::encode(
        row, {.generation = generation_, .ordinal = next_ordinal_, .may_be_stored = may_be_stored},
        key_ ? &*key_ : nullptr);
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
        const char nothing[sizeof spool_record::mark] = {};
        [[maybe_unused]] const ssize_t wiped =
            ::pwrite(fd_, nothing, sizeof nothing, records_begin + end_);
        errno = reason;
        fail(context::tr("nelze zapsat"));
    }
    if (rows_.empty() && may_be_stored) {
        front_may_be_stored_ = true;
    }
    rows_.push_back(row);
    records_.push_back({end_, end_ + length, next_ordinal_, std::chrono::system_clock::now()});
    ++next_ordinal_;
    end_ += length;
}

std::vector<weighing_row> weighing_spool::front_rows(std::size_t count) const {
    const std::lock_guard lock(mutex_);
    const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(std::min(count, rows_.size()));
    return {rows_.begin(), end};
}

void weighing_spool::pop_front(std::size_t count) {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) {
        // Damaged or held bytes behind the row are passed over too: they are kept aside already.
        start_ = records_.size() > 1 ? records_[1].begin : records_.front().end;
        rows_.pop_front();
        records_.pop_front();
    }
}

void weighing_spool::save_position() {
    const std::lock_guard lock(mutex_);
    if (!rows_.empty()) {
        write_header(generation_, start_, records_.front().ordinal);
        return;
    }
    // Only once the new generation is on the disk may records start again from the beginning:
    // the old ones there must no longer count.
    write_header(generation_ + 1, 0, 1);
    end_ = 0;
    next_ordinal_ = 1;
    front_may_be_stored_ = false;
    refusal_.reset();
    refusal_told_ = false;
}

void weighing_spool::note_refusal(const QString& reason) {
    const std::lock_guard lock(mutex_);
    if (!refusal_) {
        refusal_ = reason;
    }
}

std::optional<QString> weighing_spool::take_unreported_refusal() {
    const std::lock_guard lock(mutex_);
    if (!refusal_ || refusal_told_) {
        return std::nullopt;
    }
    refusal_told_ = true;
    return refusal_;
}

} // namespace quilm
