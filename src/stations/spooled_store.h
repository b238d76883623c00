// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/weighing_row.h"

#include <vector>

#include <chrono>

namespace quilm {

class TData_modul;
class event_spool;
class header_spool;
class weighing_spool;

// A weighing the database refuses (locked by another program, a full disk, an I/O error) is
// kept in the data module's spool and stored later in the order it was taken. While the spool
// holds rows every new weighing goes there too: the rows then reach the database in the order
// they were weighed, and a database that refuses costs its lock wait once, not at every
// weighing of the line.

// Inserts the row, or appends it to the spool when the database refuses it or the spool is not
// empty or the data module knows the server out of reach; noting the database's reason on the
// spool when it starts to be used. A row whose insert failed is marked as maybe stored (the
// answer to its COMMIT may be what was lost), so that forwarding looks it up first and never
// stores it twice. On return the row
// is on the disk, in one or the other. spool_error when the spool cannot take it either; without
// a spool the database's error is raised as it is.
void store_or_spool(TData_modul& data, const weighing_row& row);

// Moves the spool's rows into the database, oldest first, until the spool is empty, `budget`
// has passed or the database refuses a row (its reason is then noted on the spool). A row the
// database already holds, with the same reference, Typ_vazeni and Cislo_vazeni, is taken off
// without being stored again: a run that ended between storing it and writing that down leaves
// such rows at the front. True unless the database refused. spool_error when the spool cannot
// write down what was stored. False at once, with nothing tried, while the data module knows the
// server out of reach.
// The headers of sessions started during an outage (the data module's session_headers) are
// stored first, and the weighings of such a session go under the reference its header got.
bool forward_spooled(TData_modul& data, std::chrono::nanoseconds budget);

// The same move from `spool`, `headers` and `events` (none for none) on the connection of
// `data`, whatever spools `data` has: what a writer of its own does. Rows go in batches, each in
// one transaction, while more wait. A header is stored before any weighing or event appended
// after it, an event once every weighing appended before it is stored and before any appended
// after it; the closing an event carries (a STOP) goes in its transaction. An event whose try
// was cut short (a kill, a lost answer) is looked up at the place it was to take before it is
// stored again.
bool forward_journal(TData_modul& data, weighing_spool& spool, header_spool* headers,
                     event_spool* events, std::chrono::nanoseconds budget);

// True while weighings or session headers wait in the data module's spools.
bool spooled_work_waits(const TData_modul& data);

} // namespace quilm
