// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>

namespace quilm {

// Qt SQL reports failures by return value; these turn them into database_error with the
// driver's text.

[[noreturn]] void throw_sql_error(const QSqlError& error);

// Runs a statement without parameters.
void execute(QSqlDatabase& db, const QString& sql);

void prepare(QSqlQuery& query, const QString& sql);

// Runs a prepared query with the values bound to it.
void execute(QSqlQuery& query);

// Runs work in one transaction of db: committed when work returns, rolled back when it throws
// (the exception goes on).
void run_in_transaction(QSqlDatabase& db, const std::function<void()>& work);

// The placeholder ":name" for a parameter given as "name" or ":name".
inline QString placeholder(const QString& name) {
    return name.startsWith(u':') ? name : u':' + name;
}

// The same value for a lookup: numbers compare as numbers whatever their stored type (500 and
// "500" and 500.0), everything else as text; a null equals only a null.
bool same_value(const QVariant& a, const QVariant& b);

} // namespace quilm
