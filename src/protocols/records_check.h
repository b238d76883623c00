// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of a session's seals as the protocols show it: its state while it runs, its verdict
// or why it failed, the texts for the window and the workbook, and the worker that runs checks
// off the window's thread.

#include "db/chain_check.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;

namespace quilm {

struct records_check {
    enum class status { none, running, done, failed };
    status state = status::none;
    chain_verdict verdict;
    QString failure; // why the check could not run (failed)
    bool operator==(const records_check&) const = default;

    // Whether figures computed from the records may be shown as passed: the check found them
    // unchanged, or stored before sealing began.
    bool trusted() const {
        return state == status::done &&
               (verdict.state == chain_state::clean || verdict.state == chain_state::unsealed);
    }
};

// "Záznamy neporušené", "nezapečetěno", "Záznamy byly změněny: N (první: vážení č. X)", ...
QString records_check_text(const records_check& check);
// Shows the check on a label: its text, green for intact records, red for changed ones or a
// check that could not run, the label's own colour otherwise (running, unsealed).
void show_records_check(QLabel* label, const records_check& check);
// The first 16 digits of a seal in two groups ("3f2a9c1b 7d4e0a55"), enough to hold a printed
// protocol against the database; empty without a seal.
QString short_seal(const QByteArray& hex);

// Runs checks on worker threads, each reading on read-only connections of its own, so that a
// long session does not hold the window (and the stations) up. Its destruction waits for the checks
// still running.
class records_check_runner : public QObject {
    Q_OBJECT
public:
    // Reads what it checks through connections of its own.
    using check_body = std::function<chain_verdict()>;
    using completion = std::function<void(const records_check&)>;

    explicit records_check_runner(QObject* parent = nullptr);
    ~records_check_runner() override;

    // Runs `body` on a new thread and calls `done` on this object's thread with the outcome
    // (done or failed, never an exception).
    void start(check_body body, completion done);
    // Blocks until every started check has ended (their completions are still queued).
    void wait_for_all();
};

} // namespace quilm
