// SPDX-License-Identifier: GPL-3.0-or-later
// A statement typed by the user on the free query page: what it may touch and what it did.
#pragma once

#include "db/record_tables.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace quilm {

class query_result;

// The rows of one table that a typed statement changed: the rows as they were before it that
// are gone or changed, and the rows after it that are new or changed. Rows are compared whole,
// so a changed row stands in both lists.
struct changed_table {
    QString table;
    QStringList columns;
    std::vector<QVariantList> before;
    std::vector<QVariantList> after;
};

// What a typed statement did: the rows it inserted, changed or deleted (-1 for a statement that
// changes no rows), and the rows of every table it wrote, before and after.
struct operator_outcome {
    int rows_changed = -1;
    std::vector<changed_table> changes;
};

// The rows of table that differ between two readings of it (SELECT * before and after), or
// nothing when none does.
std::optional<changed_table> table_difference(const QString& table, const query_result& before,
                                              const query_result& after);

// The event text of a table's changed rows: the table, then its rows before and after, each with
// its columns and values as the event log shows values.
QString changed_table_text(const changed_table& change);

// The refusals of a typed statement, in the operator's words: one that would change a record
// table, and a text without any statement.
QString record_table_refusal(const QString& table);
QString empty_statement_refusal();

} // namespace quilm
