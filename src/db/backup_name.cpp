// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/backup_name.h"

#include <QFileInfo>

namespace quilm {

QString backup_file_name(const QString& path_db_backup, const QString& database_file,
                         const QDate& date) {
    const QString suffix = QFileInfo(database_file).suffix();
    return path_db_backup + date.toString(QStringLiteral("yyyy-MM-dd")) +
           (suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace quilm
