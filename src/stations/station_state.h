// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quilm {

// State shared by the station logic and the windows. It lives for the whole run and is used on
// the UI thread only; the link threads never touch it.

// The stations, in the order of the settings rows. Sized once at start-up, never resized.
extern std::vector<vaha> stations;
extern std::int32_t station_count;
// Index of the station shown in the main window's panel: 0 at start, -1 while a scale button's
// choice is looked up and when it matched no station.
extern std::int32_t selected_station;
extern std::int32_t selected_scale_number;

// The receive tick is running; guards it against re-entry when a handler lets events run.
extern bool poll_busy;

// Program settings (one Program_nastaveni row), read at start-up.
extern QString com_port_name;
extern beep_pattern beep_al1;  // out of range, or a package at or below Qn - PZO
extern beep_pattern beep_al2;  // continuous weighing while the mean is at or below Qn
extern beep_pattern beep_al3;  // an acceptance sample is complete
extern beep_pattern beep_ok;   // any other taken weighing, a correction key, printing
extern QString path_xls;       // folder prefix of protocol workbooks
extern QString path_bmp;       // read at start-up, used by no feature
extern QString path_db_backup; // folder prefix of database backups
extern QString path_db;        // full path of the database file

// Index of the first station, in array order, whose terminal number is `can_id`; -1 if none.
std::int32_t find_station_by_can_id(std::int32_t can_id);

// True when `index` names one of the stations.
bool is_station_index(std::int32_t index);

// Puts every variable above back to its start value (no stations, nothing loaded). For tests
// and for a fresh configuration load.
void reset_station_state();

} // namespace quilm
