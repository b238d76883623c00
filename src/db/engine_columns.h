// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class QSqlTableModel;

namespace quilm {

// What a column of a table holds, for reading what the operator types into a cell.
enum class column_kind { text, whole_number, number, yes_no };

// The kind of every column of the table the model shows, in the table's column order. SQLite
// keeps no column types of its own, so there the declared types decide.
std::vector<column_kind> column_kinds(const QSqlTableModel& model);

} // namespace quilm
