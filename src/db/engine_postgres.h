// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"
#include "db/engine.h"
#include "db/sql_connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace quilm {

// A server that does not answer is reported after a few seconds rather than holding the
// console.
inline constexpr int postgres_connect_timeout_seconds = 5;

// libpq's options of a connection for `role`, each "key='value'" (libpq's quoting):
// - the connect timeout;
// - keepalives and a TCP user timeout: a network that goes away under an open connection must
//   not hold a statement for the system's retransmission time of many minutes; keepalives find
//   a dead peer of an idle connection within about 4 s, and data not acknowledged for 3 s end
//   the connection (over a Unix socket libpq ignores both);
// - where.client_name as application_name, so that an administrator tells the consoles apart;
// - which server of several named (SERVER=db1,db2: a primary and its standby) it keeps: the
//   writer and its probe only the one that takes writes, so the console finds the new primary
//   after a failover by itself; a reader the first that answers, which is the primary while it
//   runs (a reader must not read a standby that lags behind what was just stored) and the
//   standby while it does not, so that protocols can still be read; and a reader's
//   transactions are read-only, so the server refuses any change on it.
QStringList postgres_options(const database_location& where, connection_role role);

// A statement of the console's own connection that the server holds this long (waiting for a
// lock another line keeps) is cancelled: the console's statements are short, and the window
// and the line wait for them. Readers on connections of their own may take longer.
inline constexpr int postgres_statement_timeout_ms = 5000;

// The engine of a PostgreSQL server reached through QPSQL: where.name is the database,
// where.server the host (a path for a Unix socket folder; empty for libpq's default), where.port
// the port (0 for the default), where.user the role (empty for the operating system user). The
// password is never configured here: libpq finds it by itself in ~/.pgpass or the file that
// PGPASSFILE names, or signs in by peer or certificate authentication.
std::unique_ptr<database_engine> make_postgres_engine(const database_location& where);

// libpq's connection string for where and role (pg_dump's is a reader's), every value quoted.
QString postgres_connection_string(const database_location& where, connection_role role);

// The role the query page signs in as: it reads every table and changes only the master data
// (products, workers, settings); the schema preparation makes it where it may and grants it.
inline constexpr const char* postgres_query_page_role = "quilm_dotazy";

// Creates the query page's role where the console's role may create roles, and grants it its
// rights on the tables (run by the table owner, after every table exists).
void prepare_postgres_query_page(QSqlDatabase& db);

// True when the connection is open and its server still answers as far as libpq knows.
bool postgres_connection_works(const QSqlDatabase& db);

// Runs a typed statement on the query page's connection `page` (signed in as
// postgres_query_page_role) through the extended protocol, in one transaction with the readings
// of the master-data tables before and after it. statement_refused for several statements or
// none, a COPY, and what the role may not do; database_error with the server's text otherwise.
operator_outcome run_postgres_operator_statement(QSqlDatabase& page, const QString& sql,
                                                 query_result& into);

// Writes the whole database into file in pg_dump's custom format (compressed; pg_restore reads
// it). database_error with pg_dump's own report when it fails.
void dump_postgres_database(const database_location& where, const QString& file);

} // namespace quilm
