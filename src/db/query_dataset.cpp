// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/query_dataset.h"

#include "db/database_error.h"
#include "db/engine.h"
#include "db/sql_support.h"

namespace quilm {

query_dataset::query_dataset(const QSqlDatabase& db, const database_engine& engine)
    : db_(db)
    , engine_(engine)
    , query_(db)
    , result_(std::make_unique<query_result>()) {
    query_.setForwardOnly(true);
}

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
    result_->clear();
    open_ = false;
    row_ = 0;
    if (bound_.empty()) {
        // Without parameters the text runs as it stands, so that a typed statement with a colon
        // in a literal ('10:30') is not read as a placeholder.
        prepared_sql_.clear();
        if (!query_.exec(sql_)) {
            throw_sql_error(query_.lastError());
        }
    } else {
        // A statement run again with new values (a station's rows after each start) is
        // prepared once.
        if (prepared_sql_ != sql_) {
            prepared_sql_.clear();
            prepare(query_, sql_);
            prepared_sql_ = sql_;
        }
        for (const auto& [name, value] : bound_) {
            query_.bindValue(name, value);
        }
        execute(query_);
    }
    rows_affected_ = query_.isSelect() ? -1 : query_.numRowsAffected();
    result_->load(query_);
    query_.finish();
    open_ = true;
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
    throw database_error(QStringLiteral("Výsledek dotazu nemá sloupec „%1“.").arg(name));
}

QVariant query_dataset::value(int column) const {
    if (row_ < 0 || eof() || column < 0 || column >= column_count()) {
        throw database_error(
            QStringLiteral("Výsledek dotazu nemá řádek %1 se sloupcem %2.").arg(row_).arg(column));
    }
    return result_->cell(row_, column);
}

} // namespace quilm
