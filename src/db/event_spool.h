// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/event_log.h"
#include "db/weighing_spool.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace quilm {

// The events of the log waiting for the database, kept on the local disk beside the weighing
// spool: an event is on the disk when record returns, so a kill loses none, and the writer
// stores them in the order they were taken, each after the weighings that were taken before it.
// The file is small and written whole (a new file renamed over the old one, each synced).
//
// Used from two threads: the window's appends, the writer stores and takes off; each call is
// whole for the other.
class event_spool {
public:
    struct entry {
        QDateTime time;
        event_kind kind = event_kind::program_start;
        QString text;
        // The last weighing appended before the event: it is stored only after that one.
        weighing_spool::position after{};
        // A STOP: the reference whose chain is closed with it, in the same transaction (the
        // closing's count and seal then end its text). Empty for any other event.
        QString closes{};
        // The place (Poradi) a try to store it took, written down before the try: after a kill
        // or a lost answer the database is asked whether it holds the event there. -1 before.
        std::int64_t place = -1;

        bool operator==(const entry&) const = default;
    };

    // Reads the events an earlier run left at `path`; none when the file is missing.
    // spool_error when it cannot be read (the file then stays as it is).
    explicit event_spool(QString path);

    const QString& path() const { return path_; }
    bool empty() const;
    std::size_t size() const;
    // A copy of the waiting events, oldest first.
    std::deque<entry> entries() const;
    std::optional<entry> front() const;

    // Each on the disk when it returns; spool_error when the file cannot be written (the list
    // is then as it was).
    void append(const entry& event);
    void set_front_place(std::int64_t place);
    void pop_front();

private:
    void write(const std::deque<entry>& entries);

    mutable std::mutex mutex_;
    QString path_;
    std::deque<entry> entries_;
};

} // namespace quilm
