// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/session_header_row.h"

#include <QDateTime>
#include <QString>

namespace quilm {

class TData_modul;
class header_spool;
struct vaha;

// The header of the station's session as START stores it, with this console's line.
session_header_row header_of(const TData_modul& data, const vaha& station,
                             const QDateTime& started);

// Stores the header with its seal and, where the database keeps lines, the row naming its line,
// together: a session is never left without its line or its seal, and of two lines starting the
// same new reference at once the second is refused. database_error when the database refuses.
void store_session_header(TData_modul& data, const session_header_row& header);

// Stores the headers of the sessions started while the server could not be reached, each once:
// one the database holds already (stored before the connection broke) is only noted. A
// reference the database holds for another session meanwhile (started on another line or
// scale, or earlier) is not mixed with it: the session is stored under the reference followed by
// " (výpadek " and its start, and its spooled weighings follow it there. database_error when the
// database refuses; what was stored stays noted.
void forward_session_headers(TData_modul& data, header_spool& headers);

} // namespace quilm
