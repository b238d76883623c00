// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

// A session's reference as a file name that stays inside the folder it is put in: path
// separators and control characters become "_", and a name that is only "." or ".." has its
// dots replaced. Any other reference is kept as typed ("A17" stays "A17").
QString safe_file_name(const QString& reference);

// Where the protocol of a reference is saved: path_xls as a plain prefix (the setting ends with
// a separator), the safe form of the reference, ".xlsx".
QString protocol_file_path(const QString& path_xls, const QString& reference);

} // namespace quilm
