// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/chain_check.h"
#include "db/reader_connection.h"
#include "db/row_stream.h"

#include <QString>

#include <cstdint>

namespace quilm {

// Checks a session's chain: its header, its weighings in the order they were stored and its
// seals. The seals are read meanwhile on a second connection like `reader`, so that a long
// session is checked in the time its rows take to read. A session (or its start, when it was
// continued) stored before the database's records began to be sealed has no seals and is
// unsealed, not broken. Without a key the verdict is no_key. database_error when a read fails,
// read_cancelled once `cancelled` is set. Runs on the reader's thread, whichever that is.
// `weighings`, when given, gets every weighing row as it is read, with the columns of
// weighing_columns in their order: a reader that needs the rows too reads them only once.
chain_verdict check_session(reader_connection& reader, const seal_key* key,
                            const QString& reference, const cancel_flag& cancelled,
                            row_sink* weighings = nullptr);

// The chain of the event log of a program.
chain_verdict check_event_log(reader_connection& reader, const seal_key* key,
                              std::int32_t program_number, const cancel_flag& cancelled);

} // namespace quilm
