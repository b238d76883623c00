// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/operator_statement.h"
#include "db/query_result.h"

#include <QAbstractItemModel>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace quilm {

class database_engine;

// A statement whose result stays readable until the next statement replaces it. Use:
//   set_sql("select * from vazeni where reference=:reference" + insertion order);
//   bind("reference", text); open();
//   const int netto = column("netto");
//   for (first(); !eof(); next()) { value(netto).toDouble(); }
// open() reads every row of the result into memory, so record_count() is known at once and the
// connection is free again for other statements. Failures throw database_error.
class query_dataset {
public:
    query_dataset(const QSqlDatabase& db, const database_engine& engine);

    // Drops the result and the bound values; the statement stays.
    void close();
    // Replaces the statement (closes the dataset).
    void set_sql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Binds a value to the placeholder ":name" of the statement ("name" or ":name" given).
    // Text from outside always enters a statement this way; dates as QDateTime.
    void bind(const QString& name, const QVariant& value);
    // Runs the statement with the bound values. A statement without a result (an insert) opens
    // an empty result; a text of several statements is refused before any of it runs.
    void open();
    // close(), set_sql(sql), open(): a statement without parameters.
    void open(const QString& sql);
    // Runs a statement typed by the user on the free query page (close(), then the engine's
    // run_operator_statement): statement_refused, with nothing done, for what the page may not
    // run. What it did; rows_affected() tells its count too.
    operator_outcome run_typed(const QString& sql);
    bool is_open() const { return open_; }
    // Rows the last statement inserted, changed or deleted; -1 for a statement that changes no
    // rows (one that reads, or changes the schema or the settings).
    int rows_affected() const { return rows_affected_; }

    int record_count() const { return result_->rows(); }
    void first() { row_ = 0; }
    void next() { ++row_; }
    bool eof() const { return row_ >= record_count(); }
    // The current row, 0 for the first.
    int row() const { return row_; }

    int column_count() const { return result_->columns(); }
    QString column_name(int column) const { return result_->names().at(column); }
    // The index of a column of the result, its name matched without regard to case;
    // database_error when the result has no such column.
    int column(const QString& name) const;
    // A value of the current row; database_error past the last row.
    QVariant value(int column) const;
    QVariant value(const QString& name) const { return value(column(name)); }

    // The result as a read-only table for a grid; it changes with every open and close.
    QAbstractItemModel* model() const { return result_.get(); }

private:
    QSqlDatabase db_;
    const database_engine& engine_;
    QString sql_;
    std::vector<std::pair<QString, QVariant>> bound_;
    std::unique_ptr<query_result> result_;
    int row_ = 0;
    int rows_affected_ = -1;
    bool open_ = false;
};

} // namespace quilm
