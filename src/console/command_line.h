// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace quilm {

// What `quilm --version` prints: the release and the source revision it was built from.
QString version_text();

// What `quilm --help` prints: how the program is called and, in two lines, how it is
// configured (the working folder and its initialisation file).
QString help_text();

// The text to print when the command line asks for --version (-v) or --help (-h), the first of
// them given; nullopt when the console is to start. Answered before any application object
// exists, so that it works without a display. Other arguments are left to Qt (-platform, ...).
std::optional<QString> command_line_answer(int argc, const char* const* argv);

} // namespace quilm
