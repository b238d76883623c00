// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"
#include "db/weighing_row.h"
#include "stations/vaha.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quilm {

class TData_modul;
class reader_connection;
struct vaha;

// Every stored weighing is one row of vazeni, tied to its session by the reference:
//   Cislo_vazeni      weighings of the same type counted for the reference before this one
//   reference, Typ_vazeni
//   Netto, Brutto     rounded to two decimals
//   Datum_cas         local time of storing, to the whole minute
//   Prumer_vazeni, Odchylka_prumeru   the running mean and its deviation from Qn before this
//                     weighing, rounded to two decimals (Qn and 0 before the first continuous one)
//   Regulacni_zaznam  the regulation mark for continuous weighings, 0 for acceptance samples
// A net weight counts as under (nonconforming) when it is strictly below Qn - PZO.

// The row of the station's last weighing, taken now.
weighing_row weighing_row_of(const vaha& station);

// Inserts rows into vazeni, each with its seal, all in one transaction; database_error when it
// fails (then none is stored, unless the COMMIT's answer was what failed).
void store_rows(TData_modul& data, const std::vector<weighing_row>& rows);
inline void store_row(TData_modul& data, const weighing_row& row) {
    store_rows(data, {row});
}

// Keeps the row of the station's last weighing: in the database, or in the data module's spool
// while the database refuses it (store_or_spool). database_error or spool_error when neither
// takes it.
void store_weighing(TData_modul& data, const vaha& s);

// Counts the weighing just stored (the station's net) into the station's statistics.
void update_statistics(vaha& s);

// Rebuilds the station's counters from all stored rows of its reference, and then the rows of
// it still waiting in the spool, judged against its current Qn and PZO, to exactly the figures
// update_statistics counted: the continuous figures from the continuous rows, the time of the first
// weighing from the first row stored; while the data module knows the server out of reach only the
// spooled rows count. database_error when the query fails. With no row only the time of the first
// weighing is set (to now).
void reload_statistics(TData_modul& data, vaha& s);

// The same rebuild in two halves, for a long session read in a worker: what it reads, read on
// a reader connection, then counted into a copy of the station, whose statistics
// take_statistics hands to the station itself.
struct stored_nets {
    std::int32_t type = 0;
    double net = 0;
    std::int32_t count = 0; // weighings of this type with this net
};
struct session_totals {
    std::vector<stored_nets> nets;
    double first_time = 0; // Datum_cas of the first row stored; unused without rows
};
session_totals read_session_totals(reader_connection& reader, const QString& reference,
                                   const cancel_flag& cancelled);
void count_session_totals(vaha& s, const session_totals& totals);
// True when the data module's spool holds rows of the reference that the database does not have
// yet: their move into the database could race a read in a worker, so such a session is counted
// by reload_statistics on this thread.
bool spool_holds(const TData_modul& data, const QString& reference);
// Copies the session's statistics, the samples' taken and defects, the time of the first
// weighing and the total time, and nothing else.
void take_statistics(vaha& to, const vaha& from);

// The stored time of a row as a day count: read straight from the text where the engine hands
// the text over, otherwise through the engine's date value; none when the value is no date (it
// is read as the seals read it, stored_days).
std::optional<double> stored_time(const row_view& row, int column);

// The date-literal form of a day count: year-month-day hour.minute, each without leading
// zeros ("2026-3-7 9.5" for 7 March 2026, 09:05). Seconds are dropped.
QString format_datum_cas(double days);

} // namespace quilm
