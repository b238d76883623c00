// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

class TData_modul;
struct vaha;

// Starts sealing the records with the key beside the initialisation file in `folder`. A first
// start makes the key. A key missing while the database holds seals is not replaced silently:
// the operator chooses between ending (to restore the file) and a new key, which is recorded.
// A key file others may read, a link, a file of another user is refused. False when start-up
// must end; the operator has been told why and what to do.
bool start_record_sealing(TData_modul& data, const QString& folder);

// Closes the records of a session at its STOP (by the button or by closing the console): the
// closing of its chain counts its weighings, stored and spooled (record_seals::close_session).
// Gives its STOP event: with the event log written through the journal, the session it closes,
// which the journal's writer closes with the event once the session's weighings are stored;
// otherwise a text that carries the number and the closing's seal, or why no closing could be
// written (the server away, a refusal); nothing is written while the server cannot be reached.
struct session_stop_event {
    QString text;
    QString closes{}; // the session's reference, for the journal's writer to close
};
session_stop_event close_session_records(TData_modul& data, const vaha& station);

} // namespace quilm
