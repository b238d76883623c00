// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>
#include <optional>
#include <vector>

class QSqlTableModel;

namespace quilm {

// What a column of a table holds, for reading what the operator types into a cell.
enum class column_kind { text, whole_number, number, yes_no };

// The kind of every column of the table the model shows, in the table's column order.
std::vector<column_kind> column_kinds(const QSqlTableModel& model);

// The value to store for a typed text, or nothing when the text does not fit the kind. An
// empty text stores null.
std::optional<QVariant> typed_value(column_kind kind, const QString& text);

} // namespace quilm
