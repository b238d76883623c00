// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace quilm {

class TData_modul;

// True while any station weighs; no backup is made then.
bool any_station_running();

// Copies the database to the backup folder under the date's name, with the extension of the
// database file (a server's dump: .dump), and returns the name of the copy. database_error with the
// reason when it fails.
QString back_up_database(TData_modul& data, const QDate& date);

} // namespace quilm
