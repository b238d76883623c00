// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/engine.h"
#include "db/row_stream.h"
#include "db/sql_connection.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quilm {

// The rows of a result as plain values: names.size() cells per row. A query_result on the
// window's thread shows them (query_result::assign).
struct result_rows {
    QStringList names;
    std::vector<QVariant> cells;
};

// A connection of its own that only reads, to the database the program writes through
// TData_modul. It is opened on the thread that uses it and used only there (a Qt connection
// belongs to the thread that opened it). Weighings go on being written beside it: SQLite's
// write-ahead log lets a reader read the last committed state while the writer writes, and
// the other engines have readers of their own anyway.
class reader_connection {
public:
    // Opens the connection with a copy of the writer's engine (database_engine::clone);
    // database_error with the driver's text when it cannot be opened.
    explicit reader_connection(std::unique_ptr<database_engine> engine);
    // A reader without a writer, for a program that only reads the database a location names
    // (and names its connection as the location says):
    // opened read-only (a SQLite file that does not exist is not made), its engine learns what
    // it needs by reading (database_engine::inspect), and nothing is created or changed.
    // database_error with the driver's text when it cannot be opened or read.
    static std::unique_ptr<reader_connection> open_alone(const database_location& where);
    reader_connection(const reader_connection&) = delete;
    reader_connection& operator=(const reader_connection&) = delete;

    const database_engine& engine() const { return *engine_; }
    // Ends the statement running on this connection from any thread (database_engine::
    // interrupter); empty where the engine cannot. Only while the connection lives.
    std::function<void()> interrupter() { return engine_->interrupter(connection_.db()); }

    // Runs a reading statement and hands its rows to `sink` one by one (see row_stream.h).
    // Values are bound as query_dataset::bind binds them.
    void stream(const QString& sql, const bound_values& bound, row_sink& sink,
                const cancel_flag& cancelled);
    // Runs a reading statement and keeps every value of its result.
    result_rows read_all(const QString& sql, const bound_values& bound,
                         const cancel_flag& cancelled);

private:
    std::unique_ptr<database_engine> engine_;
    sql_connection connection_;
};

} // namespace quilm
