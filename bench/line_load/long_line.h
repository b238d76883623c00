// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A database in which every scale of the line has a long session stored: scale k (on CAN node k)
// has the session "ZATEZ-k" of a million continuous weighings, interleaved as fourteen scales
// store them, with its header, and the product and worker the sessions weigh with.

#include "db/database_location.h"

#include <QString>

namespace quilm::testing {

inline constexpr int long_session_rows = 1'000'000;

QString long_reference(int node);

// Built once on first use (in a temporary folder) and shared by the runs of the program.
const database_location& long_line();

} // namespace quilm::testing
