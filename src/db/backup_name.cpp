// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/backup_name.h"

namespace quilm {

// Joins prefix, date and suffix unchecked; the dot is added here, so suffix "db" gives
// "2026-12-22.db" after the prefix.
QString backup_file_name(const QString& path_db_backup, const QString& suffix, const QDate& date) {
    return path_db_backup + date.toString(QStringLiteral("yyyy-MM-dd")) +
           (suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace quilm
