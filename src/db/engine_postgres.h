// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"
#include "db/engine.h"

#include <QString>
#include <memory>

namespace quilm {

// A server that does not answer is reported after a few seconds rather than holding the
// console.
inline constexpr int postgres_connect_timeout_seconds = 5;

// The engine of a PostgreSQL server reached through QPSQL: where.name is the database,
// where.server the host (a path for a Unix socket folder; empty for libpq's default), where.port
// the port (0 for the default), where.user the role (empty for the operating system user). The
// password is never configured here: libpq finds it by itself in ~/.pgpass or the file that
// PGPASSFILE names, or signs in by peer or certificate authentication.
std::unique_ptr<database_engine> make_postgres_engine(const database_location& where);

// libpq's connection string for where, every value quoted, with the connect timeout.
QString postgres_connection_string(const database_location& where);

// Writes the whole database into file in pg_dump's custom format (compressed; pg_restore reads
// it). database_error with pg_dump's own report when it fails.
void dump_postgres_database(const database_location& where, const QString& file);

} // namespace quilm
