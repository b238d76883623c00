// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"
#include "protocols/protocol_results.h"
#include "protocols/protocol_trend.h"
#include "protocols/stored_weighing.h"

#include <QString>

#include <optional>

namespace quilm {

class reader_connection;
class seal_key;

// What one read of a session's stored weighings gives: the evaluation the protocols window shows
// and the protocol command prints, made away from any window and handed over whole.
struct session_reading {
    protocol_evaluation evaluation; // the loaded session with the figures and the verdict
    weighing_rows rows;             // in stored order
    protocol_trend trend;           // the protocol graph, from the same rows
};

// The columns of vazeni the evaluation and its graph use, in the order of stored_weighing.
inline constexpr const char* evaluated_columns =
    "Typ_vazeni, Netto, Datum_cas, Regulacni_zaznam, Prumer_vazeni";

// Evaluates a loaded session (its header and acceptance plan in evaluated_session): reads the
// rows of its reference in stored order (those five columns only, once, streamed), computes the
// continuous-weighing figures (compute_weighing_statistics), decides the statistical acceptance
// (evaluate_acceptance) and makes the graph. read_cancelled
// when `cancelled` is set, database_error on failure.
session_reading read_session(reader_connection& reader, const protocol_evaluation& loaded,
                             const cancel_flag& cancelled);

// The same with the check of the session's seals (check_session) in one pass over its rows: the
// check reads every column of them, and the evaluation takes its five from the same rows. Without
// a key the session is read as above and its check says so. database_error on failure.
session_reading read_and_check_session(reader_connection& reader, const protocol_evaluation& loaded,
                                       const seal_key* key, const cancel_flag& cancelled);

// The whole evaluation of a stored session by its reference, as "Výpočet" makes it for a found
// session: its header row (load_session_header), then read_and_check_session with `key`. Nothing
// when no header has the reference; database_error on failure, also for a header value that
// cannot be read.
std::optional<session_reading> evaluate_stored_session(reader_connection& reader,
                                                       const QString& reference,
                                                       const seal_key* key,
                                                       const cancel_flag& cancelled);

} // namespace quilm
