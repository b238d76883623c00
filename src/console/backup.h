// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace quilm {

class TData_modul;
struct program_settings;

// Copies the database to the settings' backup folder under the date's name, with the extension of
// the database file (a server's dump: .dump), and returns the name of the copy. database_error with
// the reason when it fails. No backup is made while any station weighs; the caller checks.
QString back_up_database(TData_modul& data, const program_settings& settings, const QDate& date);

} // namespace quilm
