// SPDX-License-Identifier: GPL-3.0-or-later
// A statement typed by the user on the free query page: what it may touch and what it did.
#pragma once

#include "db/database_error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <vector>

namespace quilm {

class query_result;

// The tables that hold what the station stored: weighings, session headers and the line of
// each session, the order in which weighings were stored, the seals and the event log. A
// typed statement never writes, drops or alters them: a stored weighing is never rewritten in
// place, and the seals and the log tell what the station itself did.
const QStringList& record_tables();
// True for one of record_tables(), its name matched without regard to ASCII case.
bool is_record_table(QStringView name);

// The master-data tables: products, workers and the two settings tables, which the page may
// change.
const QStringList& master_data_tables();

// The engine refused a typed statement before any of it took effect (it would change a record
// table, or holds more than one statement, or none). The text is the operator's Czech message.
class statement_refused : public database_error {
public:
    using database_error::database_error;
};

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
