// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A weighing table of a million rows on a SQLite file, the sessions interleaved the way several
// scales store them: the reading and rebuilding benchmarks measure one long session among many.

#include "db/data_modul.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quilm::bench {

// The reference of the session with 100,000 rows and the one with 10,000.
inline const QString long_session = QStringLiteral("long-0");
inline const QString shorter_session = QStringLiteral("long-1");

// The reference of the session with that many rows (100,000 or 10,000).
QString session_with_rows(int rows);

// Built once on first use and shared by every benchmark of the program.
TData_modul& long_sessions();

} // namespace quilm::bench
