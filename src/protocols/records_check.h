// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of a session's seals as the protocols show it: its verdict or why it could not run,
// and the texts for the window and the workbook.

#include "db/chain_check.h"
#include "db/reader_connection.h"
#include "db/seals.h"

#include <QString>

#include <functional>

class QLabel;

namespace quilm {

struct records_check {
    enum class status { none, done, failed };
    status state = status::none;
    chain_verdict verdict;
    QString failure; // why the check could not run (failed)
    // The key's file may be read by others: whoever copied it could have sealed changes.
    bool key_readable_by_others = false;
    bool operator==(const records_check&) const = default;

    // Whether figures computed from the records may be shown as passed: the check found them
    // unchanged, or stored before sealing began.
    bool trusted() const {
        return state == status::done &&
               (verdict.state == chain_state::clean || verdict.state == chain_state::unsealed);
    }
};

// Runs a check of seals (check_session, check_event_log); a database failure is the outcome's
// reason, not an exception (read_cancelled goes on).
records_check run_check(const std::function<chain_verdict()>& check);

// What a session the event log names, whose records are gone, is told by: "Záznamy byly změněny:
// relace „K-1“ chybí ...". Empty when the log names no such session (then nothing was stored
// under the reference); database_error when the log cannot be read.
QString missing_session_text(reader_connection& reader, const QString& reference,
                             const cancel_flag& cancelled);

// "Záznamy neporušené", "nezapečetěno", "Záznamy byly změněny: N (první: vážení č. X)", ...
QString records_check_text(const records_check& check);
// Shows the check on a label: its text, green for intact records, red for changed ones or a
// check that could not run, the label's own colour otherwise (unsealed).
void show_records_check(QLabel* label, const records_check& check);

} // namespace quilm
