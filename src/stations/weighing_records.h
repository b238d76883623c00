// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace quilm {

class TData_modul;
struct vaha;

// Every stored weighing is one row of vazeni, tied to its session by the reference:
//   Cislo_vazeni      weighings of the same type counted for the reference before this one
//   reference, Typ_vazeni
//   Netto, Brutto     rounded to two decimals
//   Datum_cas         local time of storing, to the whole minute
//   Prumer_vazeni, Odchylka_prumeru   the running mean and its deviation from Qn before this
//                     weighing, rounded to two decimals
//   Regulacni_zaznam  the regulation mark for continuous weighings, 0 for acceptance samples
// A net weight counts as under (nonconforming) when it is strictly below Qn - PZO.

// Writes the row of the station's last weighing; database_error when the insert fails.
void store_weighing(TData_modul& data, const vaha& s);

// Counts the weighing just stored (the station's net) into the station's statistics.
void update_statistics(vaha& s);

// Rebuilds the station's counters from all stored rows of its reference, judged against its
// current Qn and PZO, to exactly the figures update_statistics counted: the extremes from every
// row, the time of the first weighing from the first row stored. database_error when the query
// fails. With no row only the time of the first weighing is set (to now).
void reload_statistics(TData_modul& data, vaha& s);

// A number as the insert stores it: rounded to two decimals the way "%.2f" prints it.
double round_to_cents(double value);

// The date-literal form of a day count: year-month-day hour.minute, each without leading
// zeros ("2026-3-7 9.5" for 7 March 2026, 09:05). Seconds are dropped.
QString format_datum_cas(double days);

} // namespace quilm
