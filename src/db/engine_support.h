// SPDX-License-Identifier: GPL-3.0-or-later
// What the engines of engine*.cpp share.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace quilm {

// What a new database holds besides the six tables.
struct new_database {
    QString auto_key;      // the column definition of an auto-numbered key
    QString folder;        // where the program row points protocols and backups
    QString database_file; // the program row's database file, empty where there is none
    QStringList extra;     // statements the engine runs after the six tables
};

// Creates the tables of a new database (schema.h), the engine's extra statements and the settings
// row of program_number in one transaction; on a failure nothing of it stays.
void create_schema(QSqlDatabase& db, const new_database& what, std::int32_t program_number);

// Writes a file through write(partial) next to target and renames it over target only when it
// is complete, so that a failed backup never destroys the previous one and leaves no partial
// file behind.
void replace_file(const QString& target, const std::function<void(const QString&)>& write);

// True when the database has the table, its name matched without regard to case.
bool has_table(const QSqlDatabase& db, const QString& table);

} // namespace quilm
