// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm {

class query_result;

// Values for the placeholders of a statement: ":name" and the value.
using bound_values = std::vector<std::pair<QString, QVariant>>;

// One value of a result row as visit_rows hands it over; its text lives only during the visit.
// Dates arrive as text in the form yyyy-MM-dd HH:mm:ss(.zzz), whatever the engine keeps.
struct cell_view {
    enum class type { null, integer, real, text };
    type kind = type::null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text; // UTF-8

    static cell_view of_integer(std::int64_t value) { return {type::integer, value, 0, {}}; }
    static cell_view of_real(double value) { return {type::real, 0, value, {}}; }
    static cell_view of_text(std::string_view value) { return {type::text, 0, 0, value}; }
};
using row_visitor = std::function<void(std::span<const cell_view> row)>;

// Everything that differs between database engines lives behind this class: how a connection
// is set up, what a new database gets, how rows come back in the order they were stored, and
// how the database is copied for a backup. One subclass per engine, in engine.cpp.
class database_engine {
public:
    virtual ~database_engine() = default;

    // The engine for a configured location; database_error for a driver we do not support.
    static std::unique_ptr<database_engine> create(const database_location& where);

    // The Qt driver name (QSQLITE, QODBC).
    virtual QString driver_name() const = 0;

    // Sets the connection's parameters before it is opened.
    virtual void configure(QSqlDatabase& db) const = 0;

    // The same for a connection of a worker that only reads, and what it needs once it is open
    // (nothing is created through it).
    virtual void configure_reader(QSqlDatabase& db) const { configure(db); }
    virtual void prepare_reader(QSqlDatabase&) {}

    // Runs once right after the connection opened: engine settings, and for a database without
    // tables the six tables plus the settings row of program_number.
    virtual void prepare(QSqlDatabase& db, std::int32_t program_number) = 0;

    // A transaction on the connection: begun, committed, rolled back. database_error when the
    // engine refuses (rollback does not throw).
    virtual void begin(QSqlDatabase& db) const;
    virtual void commit(QSqlDatabase& db) const;
    virtual void rollback(QSqlDatabase& db) const noexcept { db.rollback(); }

    // The clause after a table's definition that stores its rows in the order of its primary
    // key (" WITHOUT ROWID"), or an empty text where the engine has none.
    virtual QString clustered_table() const { return {}; }

    // The clause that returns rows in the order in which they were stored (" ORDER BY rowid"),
    // or an empty text where the engine returns them so by itself. Appended to a statement whose
    // rows must keep that order.
    virtual QString insertion_order() const = 0;

    // Copies the open database to target, replacing a file of that name, consistently even while
    // the connection is open. path_db is the database file named by the program settings; an
    // engine that can copy through the connection does not need it.
    virtual void backup(QSqlDatabase& db, const QString& path_db, const QString& target) const = 0;

    // Runs a statement with its bound values and reads every row of its result into `into`.
    // Without bound values the text runs as it stands (a statement typed by the user). The rows
    // a changing statement inserted, changed or deleted; -1 for a statement that only read.
    virtual int read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                           query_result& into) const;

    // Runs a reading statement and hands every row to `visit` as it is read, without keeping
    // the result: for the long reads that need each row once. database_error on failure.
    virtual void visit_rows(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                            const row_visitor& visit) const;

    // The form in which a value is bound to a statement; most values go as they are.
    virtual QVariant bound_value(const QVariant& value) const { return value; }

    // The database file when the engine works on one it knows (SQLite), else empty.
    virtual QString database_file() const { return {}; }
};

} // namespace quilm
