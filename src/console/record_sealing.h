// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

class TData_modul;

// Starts sealing the records with the key beside the initialisation file in `folder`. A first
// start makes the key. A key missing while the database holds seals is not replaced silently:
// the operator chooses between ending (to restore the file) and a new key, which is recorded.
// A key file others may read is told. False when start-up must end; the operator has been told
// why.
bool start_record_sealing(TData_modul& data, const QString& folder);

} // namespace quilm
