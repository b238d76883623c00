// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/engine.h"
#include "db/operator_statement.h"
#include "db/row_stream.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace quilm {

class query_result;

// Reads the result of a statement on a SQLite connection through SQLite's own interface. Qt's
// driver turns every column of every row into a variant and every text into a new string before
// the caller sees it; a session's rows are read here at about twice that speed, and a text equal
// to the one in the row before (the reference, the minute of a weighing) is shared, not copied.
// Integers arrive as qlonglong, reals as double, texts as QString, blobs as QByteArray, NULL as
// a null variant. The rows a changing statement inserted, changed or deleted, -1 for a reading
// one. database_error with SQLite's text on failure.
int read_sqlite_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                      query_result& into);

// Runs a statement typed by the user: SQLite itself compiles it and tells whether anything but
// blanks and comments follows; its authorizer refuses what would write, drop or alter a record
// table, create a trigger or a temporary object, steer a transaction, or change the settings
// that keep weighings on disk (statement_refused, before anything ran). The rows of every table
// it writes are read before and after it, in one transaction with it.
operator_outcome run_sqlite_operator_statement(QSqlDatabase& db, const QString& sql,
                                               query_result& into);

// Runs a statement without parameters and result (BEGIN, COMMIT) on a SQLite connection.
// database_error with SQLite's text on failure.
void execute_sqlite(QSqlDatabase& db, const char* sql);

// Runs a reading statement and hands each row to `sink` as SQLite steps to it, nothing kept:
// numbers are read as SQLite holds them and texts as their bytes, so a row costs no variant and
// no string unless the sink asks for one. read_cancelled as soon as `cancelled` is set (also
// while SQLite is still searching for the next row); database_error with SQLite's text.
void stream_sqlite_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                         row_sink& sink, const cancel_flag& cancelled);

// Interrupts what runs on the SQLite connection db (sqlite3_interrupt); callable on any thread
// while the connection is open.
std::function<void()> sqlite_interrupter(QSqlDatabase& db);

} // namespace quilm
