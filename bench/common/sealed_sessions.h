// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Seals for sessions a benchmark wrote row by row without them, as if the program had stored
// them: the benchmarks measure checking seals, not making them.

#include "db/data_modul.h"

#include <QString>

namespace quilm::bench {

// Starts sealing with the key and seals the session's header (if it has one) and its weighings
// in their stored order, in one transaction.
void seal_stored_session(TData_modul& data, const seal_key& key, const QString& reference);

} // namespace quilm::bench
