// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"
#include "db/database_location.h"
#include "db/engine.h"

#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace quilm {

// Checks a session's chain: its header, its weighings in the order they were stored and its
// seals, read through a connection. A session (or its start, when it was continued) stored
// before the database's records began to be sealed has no seals and is unsealed, not broken.
// Without a key the verdict is no_key. database_error when a read fails. Runs on the
// connection's thread, whichever that is.
chain_verdict check_session(QSqlDatabase& db, const database_engine& engine, const seal_key* key,
                            const QString& reference);

// The same on read-only connections of its own to `where`: the seals are read on a second
// connection meanwhile, so that a long session is checked in the time its rows take to read.
chain_verdict check_session(const database_location& where, const seal_key* key,
                            const QString& reference);

// The chain of the event log of a program.
chain_verdict check_event_log(QSqlDatabase& db, const database_engine& engine, const seal_key* key,
                              std::int32_t program_number);

} // namespace quilm
