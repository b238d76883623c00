// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/engine_columns.h"

#include <QVariant>
#include <optional>

namespace quilm {

// The value to store for a typed text, or nothing when the text does not fit the kind. An
// empty text stores null.
std::optional<QVariant> typed_value(column_kind kind, const QString& text);

} // namespace quilm
