// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/command_dataset.h"

#include "db/engine.h"
#include "db/sql_support.h"

namespace quilm {

// Keeps one prepared statement and prepares it again only when the text differs from the last one
// prepared. Binding and executing pass through that check too, so a released statement is prepared
// again at its next use.
command_dataset::command_dataset(const QSqlDatabase& db, const database_engine& engine)
    : db_(db)
    , engine_(engine)
    , query_(db) {}

void command_dataset::set_sql(const QString& sql) {
    sql_ = sql;
    prepare_if_needed();
}

void command_dataset::prepare_if_needed() {
    if (sql_ != prepared_sql_) {
        // Cleared first, so that a prepare that throws leaves no text marked as prepared.
        prepared_sql_.clear();
        query_ = QSqlQuery(db_);
        prepare(query_, sql_);
        prepared_sql_ = sql_;
    }
}

void command_dataset::bind(const QString& name, const QVariant& value) {
    prepare_if_needed();
    query_.bindValue(placeholder(name), engine_.bound_value(value));
}

int command_dataset::execute() {
    prepare_if_needed();
    quilm::execute(query_);
    // Read before finish(), because an inactive query reports -1.
    const int affected = query_.numRowsAffected();
    query_.finish();
    return affected;
}

void command_dataset::release() {
    query_ = QSqlQuery();
    prepared_sql_.clear();
}

} // namespace quilm
