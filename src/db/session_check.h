// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"
#include "db/engine.h"

#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace quilm {

// Reads a session's header, its weighings in the order they were stored and its seals through
// a connection, and checks the session's chain. A session (or its start, when it was continued)
// stored before the database's records began to be sealed has no seals and is unsealed, not
// broken. Without a key the verdict is no_key. database_error when a read fails. Runs on the
// connection's thread, whichever that is.
chain_verdict check_session(QSqlDatabase& db, const database_engine& engine, const seal_key* key,
                            const QString& reference);

// The same for the event log of a program.
chain_verdict check_event_log(QSqlDatabase& db, const database_engine& engine,
                              const seal_key* key, std::int32_t program_number);

} // namespace quilm
