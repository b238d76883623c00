// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quilm {

class database_engine;

// What a connection is for; the engine sets its options by it (database_engine::configure).
enum class connection_role {
    // The console's own connection: it writes, so it must reach the server that takes writes.
    writer,
    // A probe of whether the writer's server answers again: the writer's options, nothing run
    // but a trivial statement.
    probe,
    // A connection that only reads (a worker's, a protocol's); it never changes anything.
    reader,
};

// One Qt database connection, from its registration to its removal: a name of its own, the
// engine's options for the role, opened at construction. A Qt connection belongs to the thread
// that made it and is used and destroyed there.
class sql_connection {
public:
    // database_error with the driver's text when the driver is missing or the connection
    // cannot be opened; nothing stays registered then.
    sql_connection(const database_engine& engine, connection_role role);
    ~sql_connection();
    sql_connection(const sql_connection&) = delete;
    sql_connection& operator=(const sql_connection&) = delete;

    QSqlDatabase& db() { return db_; }
    const QSqlDatabase& db() const { return db_; }

    // Closes the connection and opens it again with the same options; database_error with the
    // driver's text when it cannot be opened (the connection is closed then).
    void reopen();

private:
    void remove() noexcept;

    QString name_;
    QSqlDatabase db_;
};

} // namespace quilm
