// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quilm {

// A row of a master-data or settings table written by its window: which table and row, and for
// every column that changed its value before and after (a new row has no values before, a
// deleted one none after).
struct row_change {
    enum class action { added, changed, deleted };
    struct column_change {
        QString column;
        QVariant before;
        QVariant after;
    };

    QString table;
    action what = action::changed;
    // The row's key columns with their values, as "Cislo_zaznamu=3".
    QString key;
    std::vector<column_change> columns;
};

// The columns that name a row of a table for a reader of the event log: the table's primary key
// when it has one, else these known columns.
QStringList row_key_columns(const QString& table);

// The event text of a change: the table, the row's key, then "column: before → after" for each
// changed column.
QString row_change_text(const row_change& change);

// A value as the event log shows it: numbers as stored, texts in quotes, a null as "(prázdné)".
QString logged_value(const QVariant& value);

} // namespace quilm
