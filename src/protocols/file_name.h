// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

// A session's reference as a visible file name that stays inside the folder it is put in, and
// that no other reference gives: path separators ("/", "\"), control characters, "%" and a
// leading dot are written as "%" and two hex digits ("a/b" -> "a%2Fb", "../x" -> "%2E.%2Fx",
// "5%" -> "5%25"); an empty reference is "%". Any other reference is kept as typed ("A17",
// "Šarže 5. 3.").
QString safe_file_name(const QString& reference);

// Where the protocol of a reference is saved: path_xls as a plain prefix (the setting ends with
// a separator), the safe form of the reference, ".xlsx".
QString protocol_file_path(const QString& path_xls, const QString& reference);

} // namespace quilm
