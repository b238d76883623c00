// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A weighing table of a million rows on a SQLite file, the sessions interleaved the way several
// scales store them: the reading and rebuilding benchmarks measure one long session among many.

#include "db/data_modul.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace quilm::bench {

// One row of a seeded weighing table: the session it belongs to (an index into the references)
// and its weighing type.
struct seeded_row {
    int session = 0;
    int type = 0;
};

// Stores `rows` weighings into vazeni quickly: one transaction, one prepared insert. Row i is
// row_of(i), numbered within its session; the net weights run over 480..520 g, twenty rows a
// minute from 1 December 2026 6:00, the date in the text form the data module writes on SQLite.
void seed_weighings(QSqlDatabase db, const QStringList& references, int rows,
                    const std::function<seeded_row(int row)>& row_of);

// The reference of the session with 100,000 rows and the one with 10,000.
inline const QString long_session = QStringLiteral("long-0");
inline const QString shorter_session = QStringLiteral("long-1");

// The reference of the session with that many rows (100,000 or 10,000).
QString session_with_rows(int rows);

// Built once on first use and shared by every benchmark of the program.
TData_modul& long_sessions();

} // namespace quilm::bench
