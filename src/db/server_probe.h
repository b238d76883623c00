// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/database_location.h"

#include <QString>
#include <optional>

namespace quilm {

// Whether the database server at `where` answers: opens a connection of its own (with the
// engine's connect timeout), runs a trivial statement and closes it again. None when the server
// answered, else the driver's reason. The connection is made, used and removed on the calling
// thread, so any thread may probe; it waits at most the connect timeout.
std::optional<QString> probe_server(const database_location& where);

} // namespace quilm
