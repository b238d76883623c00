// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_error.h"
#include "db/seal_key.h"
#include "db/weighing_row.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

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
//                    filling's generation, where its first row not yet stored begins and that
//                    record's ordinal
//   from byte 4096   the records, one after the other (spool_record.h): each with its mark,
//                    length, checksum, its filling's generation, its ordinal, every value of
//                    the row and a seal under the records' key.
// The records of the current generation are read from the header's start. Bytes that are no
// intact record there are damage when an intact record of the generation follows them: the
// reader finds it by its mark and goes on, the damaged bytes are copied into the side file
// (damage_file_suffix) and left in place, and the operator is told once (damage_report) how
// many records were lost and which ordinals. A record whose own seal does not match the key
// (changed by someone without it) is held the same way: copied aside, told, never stored. With
// no intact record behind them, such bytes are a record torn by a crash while it was written:
// it was never answered (the answer waits for the record to be on the disk) and it is wiped.
// Both header copies unreadable: the header is rebuilt from the records (the newest
// generation, from its first record, each row then looked up before it is stored again). When
// every row is stored the generation goes up and the records start again from the beginning;
// those of the old generation no longer count. A file of the first layout (records without
// mark, ordinal or seal) is read once and its rows moved into a file of this one.
//
// Used from two threads: the window's appends, the writer stores and takes off; each call is
// whole for the other. One program at a time holds the file.
class weighing_spool {
public:
    static constexpr std::int64_t reserved_weighings = 100'000;
    // Room for a record with a reference of up to 88 bytes; longer ones take more.
    static constexpr std::int64_t reserved_bytes_per_weighing = 256;
    static constexpr std::int64_t default_capacity =
        reserved_weighings * reserved_bytes_per_weighing;

    // Where the damaged bytes are kept, beside the spool: its path with this added.
    static constexpr const char* damage_file_suffix = ".poskozene";

    // Opens the spool at `path`, making it with `capacity` bytes for records when it is missing
    // or smaller, and reads back the rows an earlier run left. Records are sealed with `key`
    // and, with one, a record without its seal is held; without a key records carry no seal and
    // none is checked. spool_error when the file cannot be made, reserved or read, or another
    // program holds it.
    explicit weighing_spool(const QString& path, std::int64_t capacity = default_capacity,
                            const seal_key* key = nullptr);
    ~weighing_spool();
    weighing_spool(const weighing_spool&) = delete;
    weighing_spool& operator=(const weighing_spool&) = delete;

    const QString& path() const { return path_; }

    // The rows waiting for the database, oldest first (a copy).
    std::deque<weighing_row> rows() const;
    std::size_t size() const;
    bool empty() const;
    weighing_row front() const;
    // The last waiting row of the reference; none when none waits.
    std::optional<weighing_row> last_row_of(const QString& reference) const;
    // When the oldest waiting row was appended in this run (or the spool opened, for a row an
    // earlier run left); none while the spool is empty.
    std::optional<std::chrono::system_clock::time_point> waiting_since() const;

    // Where a record stands in the spool's order, across its fillings and across runs.
    struct position {
        std::uint64_t generation = 0;
        std::uint64_t ordinal = 0;
        auto operator<=>(const position&) const = default;
    };
    // The last row appended (ordinal 0 of the current filling before any).
    position last_appended() const;
    // How many waiting rows stand at or before `last`: none once everything up to it is stored.
    std::size_t rows_up_to(position last) const;

    // Appends a row; it is on the disk when this returns. `may_be_stored`: an insert of the row
    // failed without its outcome being known, so whoever stores it looks first. spool_error
    // when it does not fit or cannot be written; the spool is then as it was.
    void append(const weighing_row& row, bool may_be_stored = false);

    // Held while rows move into the database, and while the database and the spool are
    // counted together, so that no row is counted in both or in neither.
    std::mutex& moving() const { return moving_; }

    // Copies of the `count` oldest rows (fewer when fewer wait).
    std::vector<weighing_row> front_rows(std::size_t count) const;
    // The `count` oldest rows are now in the database. Written down by the next save_position.
    void pop_front(std::size_t count = 1);
    // Writes down which rows the database holds; with none left the records start again from
    // the beginning. spool_error when the header cannot be written (the rows then stay waiting
    // in the file, and storing them again is for the caller to avoid).
    void save_position();

    // The rows at the front may already be in the database: they were read back from an earlier
    // run, which may have stored them just before it stopped, or an insert failed whose outcome
    // is not known. Whoever stores them looks first.
    bool front_may_be_stored() const;
    void set_front_may_be_stored(bool may);

    // What was found damaged or held when the spool was opened, for the operator; none when
    // nothing was, or when it was told at an earlier start already.
    std::optional<QString> damage_report() const;

    // Why the database refused the rows that are waiting; the operator is told once until the
    // spool is empty again. take_unreported_refusal gives the first reason noted, once.
    void note_refusal(const QString& reason);
    std::optional<QString> take_unreported_refusal();

private:
    struct header_found;
    struct damage;
    struct record_extent {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::uint64_t ordinal = 0;
        std::chrono::system_clock::time_point appended{};
    };

    void reserve(std::int64_t file_size);
    std::optional<header_found> read_header() const;
    void write_header(std::uint64_t generation, std::int64_t start, std::uint64_t first_ordinal);
    void rebuild_header(damage& found);
    void read_records(damage& found);
    std::vector<char> read_area(std::int64_t from) const;
    void read_at(char* into, std::size_t size, std::int64_t offset) const;
    void wipe_torn_tail();
    void keep_aside(std::int64_t begin, const char* bytes, std::size_t size, damage& found);
    void move_first_layout(std::uint64_t generation, std::int64_t start);
    void take_over(weighing_spool& other);
    [[noreturn]] void fail(const QString& what) const;

    mutable std::mutex mutex_;
    mutable std::mutex moving_;
    QString path_;
    int fd_ = -1;
    std::int64_t capacity_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t sequence_ = 0; // of the newer header copy
    std::int64_t start_ = 0; // where the first row not yet stored begins, from the records' start
    std::int64_t end_ = 0;   // where the next record goes
    std::uint64_t next_ordinal_ = 1;
    std::optional<seal_key> key_;
    std::deque<weighing_row> rows_;
    std::deque<record_extent> records_; // where each waiting row's record stands
    bool front_may_be_stored_ = false;
    std::optional<QString> damage_report_;
    std::optional<QString> refusal_;
    bool refusal_told_ = false;
};

} // namespace quilm
