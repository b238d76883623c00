// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

// The exit code of a start that ended before the window ran: no usable initialisation file, no
// database, or no settings row of the program. The operator has been told why.
inline constexpr int start_up_failed = 1;

// The whole program in the working directory, on the application object that exists: the data
// module, the main window and its start-up, the other windows hidden, then the event loop until
// the main window is closed. Returns the process's exit code.
int run_program();

} // namespace quilm
