// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_error.h"
#include "db/weighing_row.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace quilm {

// A failure of the spool file, with the file's name and the system's reason.
class spool_error : public database_error {
public:
    using database_error::database_error;
};

// The weighings the database refused, kept on the local disk until the database takes them.
// A weighing is appended and on the disk before its terminal is answered, so a weighing that
// was answered is always either in the database or here, also when the program is killed.
//
// The file has a fixed size reserved (and written) when it is made, so that a disk that fills
// up later still leaves room for the weighings it has to take:
//   bytes 0 and 512  two copies of the header, written in turn, each with a checksum: the
//                    filling's generation and where its first row not yet stored begins
//   from byte 4096   the records, one after the other (spool_record.h): each with its length,
//                    a checksum, its filling's generation and every value of the row.
// Reading stops at the first record that is not whole, not of the current generation or not
// matching its checksum: that is the end. A record torn by a crash while it was written was
// never answered (the answer waits for the record to be on the disk); it is wiped when the
// spool is opened again. When every row is stored the generation goes up and the records start
// again from the beginning; those of the old generation no longer count.
//
// Used on the user-interface thread only. One program at a time holds the file.
class weighing_spool {
public:
    static constexpr std::int64_t reserved_weighings = 100'000;
    // Room for a record with a reference of up to 144 bytes; longer ones take more.
    static constexpr std::int64_t reserved_bytes_per_weighing = 256;
    static constexpr std::int64_t default_capacity =
        reserved_weighings * reserved_bytes_per_weighing;

    // Opens the spool at `path`, making it with `capacity` bytes for records when it is missing
    // or smaller, and reads back the rows an earlier run left. spool_error when the file cannot
    // be made, reserved or read, or another program holds it.
    explicit weighing_spool(const QString& path, std::int64_t capacity = default_capacity);
    ~weighing_spool();
    weighing_spool(const weighing_spool&) = delete;
    weighing_spool& operator=(const weighing_spool&) = delete;

    const QString& path() const { return path_; }

    // The rows waiting for the database, oldest first.
    const std::deque<weighing_row>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    const weighing_row& front() const { return rows_.front(); }

    // Appends a row; it is on the disk when this returns. spool_error when it does not fit or
    // cannot be written; the spool is then as it was.
    void append(const weighing_row& row);

    // The oldest row is now in the database. Written down by the next save_position.
    void pop_front();
    // Writes down which rows the database holds; with none left the records start again from
    // the beginning. spool_error when the header cannot be written (the rows then stay waiting
    // in the file, and storing them again is for the caller to avoid).
    void save_position();

    // The rows at the front may already be in the database: they were read back from an earlier
    // run, which may have stored them just before it stopped, or an insert failed whose outcome
    // is not known. Whoever stores them looks first.
    bool front_may_be_stored() const { return front_may_be_stored_; }
    void set_front_may_be_stored(bool may) { front_may_be_stored_ = may; }

    // Why the database refused the rows that are waiting; the operator is told once until the
    // spool is empty again. take_unreported_refusal gives the first reason noted, once.
    void note_refusal(const QString& reason);
    std::optional<QString> take_unreported_refusal();

private:
    void reserve(std::int64_t file_size);
    void read_header();
    void write_header(std::uint64_t generation, std::int64_t start);
    void read_records();
    void read_at(char* into, std::size_t size, std::int64_t offset) const;
    void wipe_torn_tail();
    [[noreturn]] void fail(const QString& what) const;

    QString path_;
    int fd_ = -1;
    std::int64_t capacity_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t sequence_ = 0; // of the newer header copy
    std::int64_t start_ = 0; // where the first row not yet stored begins, from the records' start
    std::int64_t end_ = 0;   // where the next record goes
    std::deque<weighing_row> rows_;
    std::deque<std::int64_t> row_ends_; // where each waiting row's record ends
    bool front_may_be_stored_ = false;
    std::optional<QString> refusal_;
    bool refusal_told_ = false;
};

} // namespace quilm
