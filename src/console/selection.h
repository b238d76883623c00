// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace quilm {

// The scale number a scale button shows: its caption without the first five characters
// ("Váha "), read as a whole number with leading blanks ignored; 0 when no number follows.
std::int32_t scale_number_from_caption(const QString& caption);

// The reference the "Reference" button proposes: year, month and day without leading zeros and
// without separators (2026-03-05 gives "202635", 2026-12-25 gives "20261225").
QString reference_for_date(const QDate& date);

} // namespace quilm
