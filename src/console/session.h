// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace quilm {

class TData_modul;
class reader_connection;
struct vaha;

// What the operator entered on the panel to start a session.
struct session_inputs {
    QString shift_text;
    int shift_position = -1; // the picked shift item, -1 when the text was typed
    QString product_name;
    QString worker_surname;
    QString reference;
    QString batch;
    std::int32_t batch_size = 0;
    std::int32_t acceptance_lot = 0; // the "Max. hod.produkce" edit
};

enum class start_outcome {
    started,
    inputs_missing,     // shift, product, worker, reference or batch left empty
    selection_missing,  // no worker with that surname or no product with that name
    reference_conflict, // the reference belongs to another scale, product or line
    // The central server cannot be reached and the reference is known here from the spool, so
    // it may be a session to continue, which waits for the server.
    reference_unverifiable,
    // The database (a file or a data source, no server whose outage the console rides out) did
    // not answer the look-up of the reference.
    database_silent,
};

// What the database holds of a reference: the header of its session, if any, and the line
// (program) that started it where the database keeps lines.
struct stored_session {
    bool found = false;
    std::int32_t scale_number = 0;
    std::int32_t product_id = 0;
    std::int32_t shift = 0;
    QString batch;
    std::int32_t batch_size = 0;
    QVariant lot_size; // Max_hod_produkce; null in a header without one
    std::optional<std::int32_t> line;
};

// Reads what the database holds of reference on a reader's connection (in a worker: START
// looks the reference up there, so that a database that does not answer holds no window).
// database_error with the driver's text when it cannot be read.
stored_session look_up_session(reader_connection& reader, const QString& reference,
                               const cancel_flag& cancelled);

// inputs_missing or selection_missing when START cannot go on with the panel's inputs, checked
// without the database (the products and workers tables are read already); nullopt when it can.
std::optional<start_outcome> refuse_inputs(TData_modul& data, const session_inputs& inputs);

// START in two halves, for a continued reference whose figures are rebuilt from its stored rows
// in a worker: begin_session does all of START but the statistics and leaves the station
// stopped; once the statistics are counted (reload_statistics, or count_session_totals and
// take_statistics), finish_session sets the terminal's texts and the station runs.
//
// `stored` is what look_up_session read of the reference; nullopt when it could not be read (the
// server is out of reach, or did not answer in time). The session then starts as it does while
// the server is out of reach: a reference this console knows locally waits for the server, any
// other one starts as a new session whose header waits in the spool. A header that the database
// refuses to store waits in the spool too (header_spooled): the weighings follow it there.
struct session_begun {
    start_outcome outcome = start_outcome::started;
    bool continued = false;      // the reference has a stored header (and so, mostly, rows)
    bool header_spooled = false; // the new session's header waits in the spool
};
session_begun begin_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now, const std::optional<stored_session>& stored);
void finish_session(vaha& station);

// Starts a session on the station (both halves on this thread): checks the inputs, finds the worker
// and the product, checks the reference against the stored session headers, fills the station's
// product values, limits, statistics, display texts and sampling plan, and stores the header of a
// new reference with the lot size the session weighs to (a continued one takes its shift, batch,
// batch size and lot size from its header). The first weighing waits for the scale to be seen
// empty. While the data module knows the server out of reach, only a reference the spool does
// not know starts, as a new session whose header waits in the spool (session_header.h). On
// `started` the station is running, also when its lot size selects no sampling plan. Any
// other outcome leaves it stopped and the caller resets it. Database errors raise database_error;
// the station then stays stopped.
// The reference is looked up on a reader's connection of its own, unless the data module knows
// the server out of reach.
start_outcome start_session(TData_modul& data, vaha& station, const session_inputs& inputs,
                            const QDateTime& now);

// Clears the session data and counters of a stopped or stopping station and sets its terminal
// texts to "Vazeni je:" / "vypnuto". Configuration, weighing type, the zero band and range
// limits and the sampling plan stay.
void reset_session(vaha& station);

} // namespace quilm
