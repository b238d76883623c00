// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/query_dataset.h"

#include "db/database_error.h"
#include "db/engine.h"
#include "db/sql_support.h"

#include <QCoreApplication>

namespace quilm {

namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    // Runs one statement at a time through the engine and holds its rows for reading by position
    // or column name. set_sql comes first, because it drops the bound values along with the old
    // result; then bind, then open. After a failure the result is empty and the dataset is not
    // open.
    Q_DECLARE_TR_FUNCTIONS(query_dataset)
};

} // namespace

query_dataset::query_dataset(const QSqlDatabase& db, const database_engine& engine)
    : db_(db)
    , engine_(engine)
    , result_(std::make_unique<query_result>()) {}

void query_dataset::close() {
    bound_.clear();
    row_ = 0;
    rows_affected_ = -1;
    open_ = false;
    result_->clear();
}

void query_dataset::set_sql(const QString& sql) {
    close();
    sql_ = sql;
}

void query_dataset::bind(const QString& name, const QVariant& value) {
    bound_.emplace_back(placeholder(name), engine_.bound_value(value));
}

void query_dataset::open() {
    // The state is reset before the engine runs, so a failure leaves no old count or row behind.
    // The bound values stay, and a second open() runs with them again.
    open_ = false;
    row_ = 0;
    rows_affected_ = -1;
    try {
        rows_affected_ = engine_.read_query(db_, sql_, bound_, *result_);
    } catch (...) {
        result_->clear();
        throw;
    }
    open_ = true;
}

operator_outcome query_dataset::run_typed(const QString& sql) {
    // Also clears the values bound earlier, so none of them reaches the typed statement.
    set_sql(sql);
    operator_outcome outcome;
    try {
        outcome = engine_.run_operator_statement(db_, sql_, *result_);
    } catch (...) {
        result_->clear();
        throw;
    }
    rows_affected_ = outcome.rows_changed;
    open_ = true;
    return outcome;
}

void query_dataset::open(const QString& sql) {
    set_sql(sql);
    open();
}

int query_dataset::column(const QString& name) const {
    const QStringList& names = result_->names();
    for (int c = 0; c < names.size(); ++c) {
        if (names[c].compare(name, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    throw database_error(context::tr("Výsledek dotazu nemá sloupec „%1“.").arg(name));
}

QVariant query_dataset::value(int column) const {
    // An empty result is at its end from the start, so reading row 0 of it throws too.
    if (row_ < 0 || eof() || column < 0 || column >= column_count()) {
        throw database_error(
            context::tr("Výsledek dotazu nemá řádek %1 se sloupcem %2.").arg(row_).arg(column));
    }
    return result_->cell(row_, column);
}

} // namespace quilm
