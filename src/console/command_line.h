// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

// What `quilm --version` prints: the release and the source revision it was built from.
QString version_text();

// What `quilm --help` prints: how the program is called and, in two lines, how it is
// configured (the working folder and its initialisation file).
QString help_text();

// What the command line asks for: --version (-v) or --help (-h), the first of them given, or
// to start the console. Read before any application object exists; other arguments are left
// to Qt (-platform, ...).
enum class command_line_request { start_console, version, help };
command_line_request read_command_line(int argc, const char* const* argv);

// The text to print for a request other than start_console, in the installed translation's
// language.
QString command_line_answer(command_line_request request);

} // namespace quilm
