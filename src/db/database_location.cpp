// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_location.h"

#include "db/ini_file.h"

#include <QDir>

namespace quilm {

namespace {
const QString section = QStringLiteral("DATABAZE");
}

database_location read_database_location(const QString& ini_folder) {
    const QString ini = ini_folder + QStringLiteral("inicializace.ini");
    database_location where;
    where.driver = read_ini_string(ini, section, QStringLiteral("OVLADAC"), where.driver).toUpper();
    where.name = read_ini_string(ini, section, QStringLiteral("NAZEV"));
    where.server = read_ini_string(ini, section, QStringLiteral("SERVER"));
    where.port = read_ini_integer(ini, section, QStringLiteral("PORT"));
    where.user = read_ini_string(ini, section, QStringLiteral("UZIVATEL"));
    if (where.driver == QStringLiteral("QSQLITE")) {
        if (where.name.isEmpty()) {
            where.name = QStringLiteral("quilm.db");
        }
        where.name = QDir::cleanPath(QDir(ini_folder).absoluteFilePath(where.name));
    } else if (where.driver == QStringLiteral("QODBC") && where.name.isEmpty()) {
        where.name = QStringLiteral("Quilm");
    }
    return where;
}

} // namespace quilm
