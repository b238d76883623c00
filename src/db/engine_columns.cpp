// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/engine_columns.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace quilm {
namespace {

std::optional<column_kind> kind_of_type(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return column_kind::yes_no;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return column_kind::whole_number;
    case QMetaType::Float:
    case QMetaType::Double:
        return column_kind::number;
    default:
        return std::nullopt;
    }
}

// SQLite keeps no column types, only the declared type's affinity, and Qt's driver reports
// every declared type it does not know by name (DOUBLE PRECISION among them) as text. The
// affinity rules of SQLite decide instead: INT means integer; CHAR, CLOB, TEXT or no type
// means text; REAL, FLOA, DOUB or anything else (NUMERIC, DECIMAL) means a number.
column_kind kind_of_sqlite_type(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains(u"BOOL")) {
        return column_kind::yes_no;
    }
    if (type.contains(u"INT")) {
        return column_kind::whole_number;
    }
    if (type.isEmpty() || type.contains(u"CHAR") || type.contains(u"CLOB") ||
        type.contains(u"TEXT") || type.contains(u"BLOB")) {
        return column_kind::text;
    }
    return column_kind::number;
}

// Declared types by column name. The table name is the model's, which comes only from the
// program's own list of tables, and still enters the statement as a quoted identifier.
std::vector<std::pair<QString, QString>> sqlite_declared_types(const QSqlTableModel& model) {
    const QSqlDatabase db = model.database();
    QSqlQuery query(db);
    std::vector<std::pair<QString, QString>> types;
    const QString table = db.driver()->escapeIdentifier(model.tableName(), QSqlDriver::TableName);
    if (query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        while (query.next()) {
            types.emplace_back(query.value(1).toString(), query.value(2).toString());
        }
    }
    return types;
}

} // namespace

std::vector<column_kind> column_kinds(const QSqlTableModel& model) {
    const QSqlRecord record = model.record();
    const bool sqlite = model.database().driverName() == u"QSQLITE";
    const auto declared =
        sqlite ? sqlite_declared_types(model) : std::vector<std::pair<QString, QString>>{};
    std::vector<column_kind> kinds;
    for (int c = 0; c < record.count(); ++c) {
        column_kind kind = kind_of_type(record.field(c).metaType()).value_or(column_kind::text);
        for (const auto& [name, type] : declared) {
            if (name.compare(record.fieldName(c), Qt::CaseInsensitive) == 0) {
                kind = kind_of_sqlite_type(type);
            }
        }
        kinds.push_back(kind);
    }
    return kinds;
}

} // namespace quilm
