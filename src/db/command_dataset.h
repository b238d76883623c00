// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace quilm {

class database_engine;

// A statement without a result (the weighing insert): set_sql, bind, execute. The statement is
// prepared once and executed again with new values as long as its text stays the same. Each
// execution takes effect on its own. Failures throw database_error.
class command_dataset {
public:
    command_dataset(const QSqlDatabase& db, const database_engine& engine);

    // Replaces the statement.
    void set_sql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Binds a value to the placeholder ":name" ("name" or ":name" given).
    void bind(const QString& name, const QVariant& value);
    // Runs the statement with the bound values (bind every placeholder before each run); the
    // number of rows it changed.
    int execute();
    // Lets go of the prepared statement before the connection is closed; the next bind or
    // execute prepares it again on the connection then open.
    void release();

private:
    void prepare_if_needed();

    QSqlDatabase db_;
    const database_engine& engine_;
    QSqlQuery query_;
    QString sql_;
    QString prepared_sql_;
};

} // namespace quilm
