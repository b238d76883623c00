// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quilm {

class reader_connection;

// The scale number a scale button shows: its caption without the first five characters
// ("Váha "), read as a whole number with leading blanks ignored; 0 when no number follows.
std::int32_t scale_number_from_caption(const QString& caption);

// The day's reference: year, month and day with leading zeros and without separators
// (2026-03-05 gives "20260305"), so that no two days share one.
QString reference_for_date(const QDate& date);

// Who a session's reference belongs to.
struct reference_owner {
    std::int32_t scale_number = 0;
    std::int32_t product_id = 0;      // 0 while no product is chosen
    std::optional<std::int32_t> line; // none for a session stored without its line
};

struct stored_reference {
    QString reference;
    reference_owner owner;
};

// The reference the "Reference" button proposes to a station on `date`: the day's reference,
// or, where it is held, the first free one of "<day>-2", "<day>-3", ... A reference is held
// when another station of this console weighs under it, or a session stored under it belongs
// to another line, scale or product (while no product is chosen, the scale and the line
// decide); the station's own session of the day is continued.
QString propose_reference(const QDate& date, const reference_owner& station,
                          const std::vector<stored_reference>& stored,
                          const QSet<QString>& weighed_elsewhere);

// The stored sessions whose reference is the day's or one of its suffixed ones, read on a
// reader connection; with `keeps_lines` each with the line that started it.
std::vector<stored_reference> read_day_references(reader_connection& reader, const QDate& date,
                                                  bool keeps_lines, const cancel_flag& cancelled);

} // namespace quilm
