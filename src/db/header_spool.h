// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/session_header_row.h"
#include "db/weighing_spool.h"

#include <QString>
#include <mutex>
#include <utility>
#include <vector>

namespace quilm {

// The headers of sessions started while the central database could not be reached, kept on the
// local disk beside the weighing spool until the database holds them. A header is on the disk
// before its session starts, so no weighing of the spool is left without its header, also when
// the program is killed.
//
// Each entry notes, once it is stored, under which reference the database holds it: a
// reference that turned out to be taken on the server meanwhile is stored under a new one, and
// the session's spooled weighings follow it there. The entries stay until the weighing spool is
// empty. The file is small and written whole (a new file renamed over the old one, each synced),
// so it is either the old or the new list.
//
// Used from two threads: the window's appends, the writer stores; each call is whole for the
// other.
class header_spool {
public:
    struct entry {
        session_header_row header;
        bool stored = false;
        QString stored_as{}; // the reference in the database, once stored

        bool operator==(const entry&) const = default;
    };

    // Reads the entries an earlier run left at `path`; none when the file is missing.
    // spool_error when it cannot be read.
    explicit header_spool(QString path);

    const QString& path() const { return path_; }
    // A copy of the entries, oldest first.
    std::vector<entry> entries() const;
    bool empty() const;
    // True when a header of the reference waits here.
    bool holds(const QString& reference) const;
    // The reference under which the database holds the session of `reference` started here; the
    // reference itself when no entry renames it.
    QString stored_reference(const QString& reference) const;

    // Each on the disk when it returns; spool_error when the file cannot be written (the list is
    // then as it was).
    void append(const session_header_row& header);
    void mark_stored(std::size_t index, const QString& stored_as);
    // Drops the entries the database holds (called once no weighing waits that may need their
    // reference); one appended meanwhile and not stored yet stays.
    void drop_stored();

    // The sessions stored under another reference since the last call: (reference, stored as).
    std::vector<std::pair<QString, QString>> take_renamed();

private:
    void write(const std::vector<entry>& entries);

    mutable std::mutex mutex_;
    QString path_;
    std::vector<entry> entries_;
    std::vector<std::pair<QString, QString>> renamed_;
};

} // namespace quilm
