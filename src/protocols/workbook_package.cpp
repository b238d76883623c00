// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook_package.h"

#include "protocols/workbook_error.h"

#include "core/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(workbook_package)
};

// Compares byte by byte. The casts matter: tolower is undefined for a negative char, which a byte
// of a non-ASCII name can be.
bool same_name(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

QString zip_error_text(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

QString archive_error_text(zip_t* archive) {
    return zip_error_text(zip_get_error(archive));
}

// zip_discard closes without writing, so an exception halfway through building an archive just
// drops it.
struct archive_closer {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using archive_ptr = std::unique_ptr<zip_t, archive_closer>;

struct source_releaser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using source_ptr = std::unique_ptr<zip_source_t, source_releaser>;

// Opens a zip archive over bytes that outlive it.
archive_ptr open_archive(const QByteArray& bytes, const QString& file_name) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes; it reads them in place and makes no copy, hence
    // the demand on their lifetime.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    if (!source)
        throw workbook_error(workbook_fault::not_a_workbook, file_name, zip_error_text(&error));
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it is
        // still ours to free. The text is fetched before zip_error_fini clears the error.
        zip_source_free(source);
        const QString text = zip_error_text(&error);
        zip_error_fini(&error);
        throw workbook_error(workbook_fault::not_a_workbook, file_name, text);
    }
    return archive_ptr(archive);
}

// A part's name is a path inside the package. One that climbs out of it ("../x") or starts at
// a root ("/x", "C:x") is no part of a workbook, and every protocol would carry it on to the
// program that unpacks it.
bool is_inside_package(std::string_view name) {
    // Backslashes and drive letters are checked on every platform, since the package may be
    // unpacked on another one than this.
    if (name.starts_with('/') || name.starts_with('\\') ||
        (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'))
        return false;
    // Splits at both kinds of slash and compares whole segments: "xl/../a" is refused for its
    // middle segment, "xl/a..b" passes. After the last segment `end` is the name's size, so
    // `start` passes it and the loop ends.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The shift by 20 turns bytes into whole megabytes for the message: 33554432 becomes 32.
[[noreturn]] void throw_too_large(const QString& file_name, const QString& what, qint64 bound) {
    throw workbook_error(workbook_fault::not_a_workbook, file_name,
                         context::tr("%1 je větší než %2 MB")
                             .arg(what)
                             .arg(bound >> 20));
}

// The names of what is too large or damaged, for the messages of read_entry.
QString part_text(const char* name) {
    return context::tr("část %1").arg(QString::fromUtf8(name));
}
QString unpacked_workbook_text() {
    return context::tr("sešit rozbalený");
}
// Takes the finished phrase of part_text, not a bare name; the Czech adjective agrees with its
// noun.
QString damaged_text(const QString& part) {
    return context::tr("poškozená %1").arg(part);
}

// The bytes of one entry. The size the zip index declares is checked against the bounds before
// any memory is taken for it, and no more than that size is unpacked. `unpacked` counts the
// bytes of the parts read so far.
std::string read_entry(zip_t* archive, zip_uint64_t index, const QString& file_name,
                       qint64& unpacked) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An entry whose size is not known is refused too, because all the checks below rest on that
    // size.
    if (zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw workbook_error(workbook_fault::not_a_workbook, file_name,
                             archive_error_text(archive));
    const QString part = part_text(stat.name);
    if (stat.size > static_cast<zip_uint64_t>(max_part_bytes))
        throw_too_large(file_name, part, max_part_bytes);
    // Counted before unpacking and carried from entry to entry by the caller: of three parts of 30
    // MB the third is refused, at 90 MB against the bound of 64. The part check above comes first,
    // so the cast cannot overflow.
    unpacked += static_cast<qint64>(stat.size);
    if (unpacked > max_package_bytes)
        throw_too_large(file_name, unpacked_workbook_text(), max_package_bytes);

    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        throw workbook_error(workbook_fault::not_a_workbook, file_name,
                             archive_error_text(archive));
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_fread(entry, bytes.data(), bytes.size());
    // An entry that holds more than its index declares is damaged as well.
    char beyond = 0;
    // One more byte is asked for at the expected end. Zero is the only good answer: a byte means
    // the entry is longer than declared, a negative result means that libzip reported an error
    // there.
    const zip_int64_t more = read < 0 ? 0 : zip_fread(entry, &beyond, 1);
    zip_fclose(entry);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size || more != 0)
        throw workbook_error(workbook_fault::not_a_workbook, file_name, damaged_text(part));
    return bytes;
}

} // namespace

workbook_package workbook_package::load(const QString& file_name) {
    QFile file(file_name);
    // The order decides the fault reported: a missing file first, then one that is not regular.
    // The latter must be refused before open, which can block on a pipe until a writer appears.
    if (!QFileInfo::exists(file_name))
        throw workbook_error(workbook_fault::file_missing, file_name);
    if (const auto refusal = not_a_regular_file_reason(file_name))
        throw workbook_error(workbook_fault::file_unreadable, file_name, *refusal);
    if (!file.open(QIODevice::ReadOnly))
        throw workbook_error(workbook_fault::file_unreadable, file_name, file.errorString());
    // Read in pieces up to the bound: a file whose size the system does not tell (a device, a
    // pipe) or that grows while it is read is cut off there as well.
    QByteArray bytes;
    char piece[64 * 1024];
    for (;;) {
        const qint64 read = file.read(piece, sizeof piece);
        if (read < 0)
            throw workbook_error(workbook_fault::file_unreadable, file_name, file.errorString());
        if (read == 0)
            break;
        // Checked before the piece is appended, so `bytes` never grows past the bound; a file of
        // exactly that size is still accepted.
        if (bytes.size() + read > max_package_bytes)
            throw_too_large(file_name, context::tr("soubor"),
                            max_package_bytes);
        bytes.append(piece, static_cast<qsizetype>(read));
    }
    return from_zip(bytes, file_name);
}

workbook_package workbook_package::from_zip(const QByteArray& bytes, const QString& source) {
    workbook_package package;
    package.source_ = source;
    // Reads from `bytes` in place, which is fine because the archive ends with this function while
    // the parts are copies of their own.
    const archive_ptr archive = open_archive(bytes, source);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    qint64 unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), i, 0);
        if (!name)
            throw workbook_error(workbook_fault::not_a_workbook, source,
                                 archive_error_text(archive.get()));
        std::string part_name(name);
        // Comes before the folder test, so a folder entry that leads outside the package is
        // refused as well and not just skipped.
        if (!is_inside_package(part_name))
            throw workbook_error(
                workbook_fault::not_a_workbook, source,
                context::tr("část %1 leží mimo sešit")
                    .arg(QString::fromUtf8(name)));
        if (part_name.ends_with('/'))
            continue; // folders are no parts
        package.parts_.emplace_back(std::move(part_name),
                                    read_entry(archive.get(), i, source, unpacked));
    }
    return package;
}

// A linear search in stored order; if two names differ only in case, the first one is found.
// contains, part and set_part all go through here and so agree on what counts as the same name.
workbook_package::part_list::const_iterator workbook_package::find(std::string_view name) const {
    return std::ranges::find_if(parts_,
                                [&](const auto& part) { return same_name(part.first, name); });
}

bool workbook_package::contains(std::string_view name) const {
    return find(name) != parts_.end();
}

// The reference points into parts_: a later set_part may overwrite the string or move it when the
// list grows, so copy the bytes if they are needed beyond that.
const std::string& workbook_package::part(std::string_view name) const {
    if (const auto found = find(name); found != parts_.end())
        return found->second;
    throw workbook_error(workbook_fault::not_a_workbook, source_,
                         context::tr("chybí část %1")
                             .arg(QString::fromUtf8(name)));
}

void workbook_package::set_part(std::string_view name, std::string bytes) {
    // find returns a const iterator, so its index is used to reach the writable element. The
    // stored spelling of the name and the part's place in the order are kept.
    if (const auto found = find(name); found != parts_.end())
        parts_[found - parts_.begin()].second = std::move(bytes);
    else
        parts_.emplace_back(std::string(name), std::move(bytes));
}

// Only looks and reserves nothing: two calls without a set_part between them return the same name.
// Gaps are filled, so with drawing1.xml and drawing3.xml present the result is drawing2.xml.
std::string workbook_package::unused_name(std::string_view prefix, std::string_view suffix) const {
    for (int n = 1;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n) + std::string(suffix);
        if (!contains(name))
            return name;
    }
}

QByteArray workbook_package::zip_bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that libzip grows as it writes, so the archive is built in memory
    // without a temporary file.
    source_ptr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw workbook_error(workbook_fault::cannot_save, source_, zip_error_text(&error));
    // The archive frees its source on close; the kept reference holds the written bytes.
    zip_source_keep(buffer.get());
    // ZIP_TRUNCATE starts a new archive whatever the source holds. On failure the archive has not
    // taken its reference, so that one is freed by hand and source_ptr drops the other.
    archive_ptr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_source_free(buffer.get());
        throw workbook_error(workbook_fault::cannot_save, source_, zip_error_text(&error));
    }
    for (const auto& [name, bytes] : parts_) {
        // The source only points at the part's bytes, and libzip reads them in zip_close. parts_
        // must therefore stay untouched until then, which this const method ensures.
        zip_source_t* data = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive.get(), name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only on success, so a refused one is freed here.
            if (data)
                zip_source_free(data);
            throw workbook_error(workbook_fault::cannot_save, source_,
                                 archive_error_text(archive.get()));
        }
        zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 0);
    }
    // A failed zip_close leaves the archive open, and archive_ptr then discards it. After a
    // success the handle is gone, so release has to follow or it would be closed twice.
    if (zip_close(archive.get()) < 0)
        throw workbook_error(workbook_fault::cannot_save, source_,
                             archive_error_text(archive.get()));
    archive.release(); // closed

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The kept reference is now read like a file: stat gives the final size, and the source must
    // be opened before it can be read.
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        throw workbook_error(workbook_fault::cannot_save, source_,
                             zip_error_text(zip_source_error(buffer.get())));
    // Left uninitialized because the read fills it whole; a shorter read throws below, so no unset
    // byte is returned.
    QByteArray result(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), result.data(), stat.size);
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw workbook_error(workbook_fault::cannot_save, source_,
                             zip_error_text(zip_source_error(buffer.get())));
    return result;
}

} // namespace quilm
