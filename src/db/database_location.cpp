// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_location.h"

#include "db/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace quilm {

namespace {
// Turns the INI section into a database_location in one pass: the keys are read with their
// fallbacks, then the driver name decides how NAZEV is completed and whether a missing database
// may be created.
const QString section = QStringLiteral("DATABAZE");
const QString default_sqlite_file = QStringLiteral("quilm.db");
} // namespace

database_location read_database_location(const QString& ini_folder) {
    return read_database_location_file(ini_folder + QStringLiteral("inicializace.ini"));
}

database_location read_database_location_file(const QString& ini) {
    // An absolute folder keeps a relative NAZEV independent of the process's working directory.
    const QString ini_folder = QFileInfo(ini).absolutePath() + u'/';
    database_location where;
    where.driver = read_ini_string(ini, section, QStringLiteral("OVLADAC"), where.driver).toUpper();
    where.name = read_ini_string(ini, section, QStringLiteral("NAZEV"));
    where.server = read_ini_string(ini, section, QStringLiteral("SERVER"));
    where.port = read_ini_integer(ini, section, QStringLiteral("PORT")).value_or(0);
    where.user = read_ini_string(ini, section, QStringLiteral("UZIVATEL"));
    if (where.driver == QStringLiteral("QSQLITE")) {
        const QDir folder(ini_folder);
        // Both paths are made absolute and cleaned, so the comparison below sees through spelling:
        // NAZEV=data/../quilm.db equals the default and may still be created.
        const QString default_file = QDir::cleanPath(folder.absoluteFilePath(default_sqlite_file));
        where.name = where.name.isEmpty() ? default_file
                                          : QDir::cleanPath(folder.absoluteFilePath(where.name));
        where.create_if_missing = where.name == default_file;
        return where;
    }
    // What stands behind a data source or a server is not ours to create.
    where.create_if_missing = false;
    if (where.driver == QStringLiteral("QODBC") && where.name.isEmpty()) {
        where.name = QStringLiteral("Quilm");
    }
    // An unknown driver name passes through here unchanged; database_engine::create throws
    // database_error for it.
    return where;
}

QString line_client_name(int program_number) {
    return QStringLiteral("quilm linka %1").arg(program_number);
}

} // namespace quilm
