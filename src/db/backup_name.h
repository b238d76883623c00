// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace quilm {

// The file name of a backup made on date: the backup prefix (normally a folder ending with a
// separator), the date as 2026-12-22, and the engine's extension for a backup (".db" after the
// database file, ".dump" for a server's dump; none when suffix is empty). One backup per day: a
// second one replaces the first.
QString backup_file_name(const QString& path_db_backup, const QString& suffix, const QDate& date);

} // namespace quilm
