// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"
#include "db/operator_statement.h"
#include "db/row_stream.h"
#include "db/sql_connection.h"
#include "db/sql_lexer.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSqlQuery;

namespace quilm {

class query_result;

// Values for the placeholders of a statement: ":name" and the value.
using bound_values = std::vector<std::pair<QString, QVariant>>;

// Everything that differs between database engines lives behind this class: how a connection
// is set up, what a new database gets, how rows come back in the order they were stored, how
// its SQL quotes and how it counts the rows a statement changed, and how the database is copied
// for a backup. One subclass per engine, in engine*.cpp.
class database_engine {
public:
    virtual ~database_engine() = default;

    // The engine for a configured location; database_error for a driver we do not support.
    static std::unique_ptr<database_engine> create(const database_location& where);

    // The Qt driver name (QSQLITE, QODBC, QPSQL).
    virtual QString driver_name() const = 0;

    // Sets the parameters of a connection for `role` before it is opened: a reader's reads only
    // where the driver can be told so. database_error when the database cannot have a
    // connection of that role (a database in memory has no second one).
    virtual void configure(QSqlDatabase& db, connection_role role) const = 0;

    // True when the database is a server reached over a connection that can break (a
    // stopped server, a network gone) and be opened again once the server answers.
    virtual bool reaches_server() const { return false; }

    // Runs once right after the connection opened: engine settings, and for a database without
    // tables the tables of a new database plus the settings row of program_number, the program
    // this console serves.
    void prepare(QSqlDatabase& db, std::int32_t program_number);

    // Learns, by reading only, what the engine needs to know of a database that exists: what
    // prepare learns after it has set the database up. A reader opened without a writer (a
    // program that only reads) runs it instead of prepare.
    void inspect(QSqlDatabase& db);

    // The settings of the console's own connection, run by prepare and again whenever that
    // connection is opened anew.
    virtual void session_settings(QSqlDatabase&) const {}

    // Which server, and which of its histories, the connection writes to: a server's standby
    // promoted after a failover keeps the system identifier and goes on on a newer timeline, so
    // a server of the same identifier on an older timeline is an old primary that came back.
    struct server_identity {
        QString system_identifier;
        std::int64_t timeline = 0;
        bool operator==(const server_identity&) const = default;
    };
    // None where the engine has no such thing, or the server does not say.
    virtual std::optional<server_identity> identity(QSqlDatabase&) const { return std::nullopt; }

    // The statement that reads columns ("*" or names of vazeni's columns) of the vazeni rows
    // that meet condition (on vazeni's columns, placeholders allowed), in the order in which
    // they were stored.
    virtual QString stored_rows(const QString& columns, const QString& condition) const = 0;

    // The statement that reads Datum_cas of the first row stored under :reference; no row when
    // the reference has none.
    virtual QString first_stored_time() const = 0;

    // Copies the open database to target, replacing a file of that name, consistently even while
    // the connection is open. path_db is the database file named by the program settings; an
    // engine that can copy through the connection does not need it.
    virtual void backup(QSqlDatabase& db, const QString& path_db, const QString& target) const = 0;

    // The extension of a backup's file name ("db", "mdb", "dump"), empty for none; path_db as
    // for backup.
    virtual QString backup_suffix(const QString& path_db) const = 0;

    // Runs a statement with its bound values and reads every row of its result into `into`.
    // Without bound values the text runs as it stands (a statement typed by the user). A text of
    // several statements is refused before any of it runs. The rows a changing statement
    // inserted, changed or deleted; -1 for a statement that changes no rows.
    virtual int read_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                           query_result& into) const;

    // Runs a statement typed by the user on the free query page and reads its rows into `into`.
    // The engine itself decides what one statement is wherever it can, and the statement never
    // writes, drops or alters a record table (record_tables()): statement_refused, with nothing
    // of it done, for a text of several statements or none and for such a change. The outcome
    // holds the rows it changed and the rows of the tables it wrote, before and after.
    virtual operator_outcome run_operator_statement(QSqlDatabase& db, const QString& sql,
                                                    query_result& into) const;

    // A transaction on the connection: begun, committed, rolled back. database_error when the
    // engine refuses (rollback does not throw).
    virtual void begin(QSqlDatabase& db) const;
    virtual void commit(QSqlDatabase& db) const;
    virtual void rollback(QSqlDatabase& db) const noexcept { db.rollback(); }

    // The clause after a table's definition that stores its rows in the order of its primary
    // key (" WITHOUT ROWID"), or an empty text where the engine has none.
    virtual QString clustered_table() const { return {}; }

    // The form in which a value is bound to a statement; most values go as they are.
    virtual QVariant bound_value(const QVariant& value) const { return value; }

    // The program this console serves, as given to prepare.
    std::int32_t program_number() const { return program_number_; }
    // True when the database keeps the line (program) of each session in the side table
    // hlavicka_linky; a database made before that table existed has none.
    bool keeps_session_lines() const { return keeps_session_lines_; }

    // Readers. A long read runs in a worker on a connection of its own, so that it holds
    // neither the window's thread nor the connection the weighings are written through.

    // A copy of this engine for a reader's connection: what prepare learnt about the database
    // holds for the reader too, and the reader never prepares (creates or changes) anything.
    virtual std::unique_ptr<database_engine> clone() const = 0;

    // Something that, called on any thread while the open connection db lives, ends the
    // statement running on it at once with a failure, however long the database would keep it
    // waiting: SQLite interrupts it, a server's socket is shut. Empty where the engine cannot.
    // The connection is of no use afterwards.
    virtual std::function<void()> interrupter(QSqlDatabase& db) const {
        static_cast<void>(db);
        return {};
    }

    // Runs a reading statement with its bound values and hands each row to `sink` as it comes,
    // keeping none; read_cancelled once `cancelled` is set. Used on reader connections.
    virtual void stream_query(QSqlDatabase& db, const QString& sql, const bound_values& bound,
                              row_sink& sink, const cancel_flag& cancelled) const;

protected:
    // The engine's part of prepare.
    virtual void prepare_engine(QSqlDatabase& db, std::int32_t program_number) = 0;
    // Runs last in prepare, once every table exists: what the query page's statements need.
    virtual void prepare_query_page(QSqlDatabase& db) { static_cast<void>(db); }
    // The engine's part of inspect; only reads.
    virtual void inspect_engine(QSqlDatabase& db) { static_cast<void>(db); }

    // How the engine's SQL quotes and comments, for telling where a statement ends.
    virtual sql_dialect dialect() const { return sql_dialect::standard; }

    // The rows that the changing statement just run on query, over the connection db,
    // inserted, changed or deleted.
    virtual int rows_changed(QSqlDatabase& db, QSqlQuery& query) const;

private:
    std::int32_t program_number_ = 0;
    bool keeps_session_lines_ = false;
};

} // namespace quilm
