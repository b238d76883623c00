// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

class TData_modul;
class station_view;
struct production_line;
struct program_settings;

// The main window has fourteen scale buttons; stations beyond them load but get no button.
inline constexpr int scale_button_count = 14;

// Loads, once at start-up, the settings row of settings.program_number (serial port, beeper
// patterns, folders) into `settings` and the enabled scales of the program into `line`'s
// stations, in the order the database returns them, and shows one scale button per station:
// "Váha  " and its scale number.
//
// Without exactly one settings row the operator is told, nothing else is loaded and false is
// returned: the program cannot run and start-up must end. Empty (NULL) settings columns load as
// 0 or empty text, and the operator is told once which row lacks which columns; enabled scales
// that share a CAN node are named once too. Database errors raise out of it.
bool aktivuj_pole_vah(TData_modul& data, station_view& view, program_settings& settings,
                      production_line& line);

} // namespace quilm
