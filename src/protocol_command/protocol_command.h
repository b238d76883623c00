// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol_command/command_options.h"

#include <QString>

namespace quilm {

// Runs quilm-protokol: opens the database that the initialisation file names for reading only,
// evaluates the session (or every session of the day) as the protocols window does, writes the
// protocol workbooks asked for (the working folder's template, or the built-in one), prints the
// reports to `out` and every failure to `err`. Returns the exit code (exit_code_of; 2 also when
// the database or its sessions cannot be read). Needs a QApplication for the graph picture.
int run_protocol_command(const protocol_command_options& options, QString& out, QString& err);

} // namespace quilm
