// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace quilm {

class TData_modul;
class station_view;

// The main window has fourteen scale buttons; stations beyond them load but get no button.
inline constexpr int scale_button_count = 14;

// Loads, once at start-up, the settings row of the program (serial port, beeper patterns,
// folders) and the enabled scales of the program into the station array, in the order the
// database returns them, and shows one scale button per station: "Váha  " and its scale number.
//
// Without exactly one settings row the operator is told, nothing else is loaded and false is
// returned: the program cannot run and start-up must end. Empty (NULL) settings columns load as
// 0 or empty text, and the operator is told once which row lacks which columns; enabled scales
// that share a CAN node are named once too. Database errors raise out of it.
bool aktivuj_pole_vah(TData_modul& data, station_view& view, std::int32_t program_number);

} // namespace quilm
