// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace quilm {

// Numbers are shown as format_short shows them (core/formats.h): the default locale's decimal
// separator, no digit groups, up to fifteen significant digits.

// The number a text shows in the default locale (digit groups allowed); nothing when it is not
// a number. Surrounding blanks are ignored.
std::optional<double> read_number(const QString& text);
std::optional<qlonglong> read_whole_number(const QString& text);

// A stored value for an edit field: numbers in the locale's form, null as an empty text.
QString value_text(const QVariant& value);

} // namespace quilm
