// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"
#include "protocols/protocol_results.h"
#include "protocols/protocol_trend.h"
#include "protocols/stored_weighing.h"

namespace quilm {

class reader_connection;

// What one read of a session's stored weighings gives the protocols window, made away from
// the window's thread and handed to it whole.
struct session_reading {
    protocol_evaluation evaluation; // the loaded session with the figures of its rows
    weighing_rows rows;             // in stored order, for the acceptance evaluation
    protocol_trend trend;           // the protocol graph, from the same rows
};

// The columns of vazeni the evaluation and its graph use, in the order of stored_weighing.
inline constexpr const char* evaluated_columns =
    "Typ_vazeni, Netto, Datum_cas, Regulacni_zaznam, Prumer_vazeni";

// Reads the rows of the loaded session's reference in stored order (those five columns only,
// once, streamed) and computes the continuous-weighing figures (compute_weighing_statistics)
// and the graph from them. read_cancelled when `cancelled` is set, database_error on failure.
session_reading read_session(reader_connection& reader, const protocol_evaluation& loaded,
                             const cancel_flag& cancelled);

} // namespace quilm
