// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace quilm {

// The statement that finds the header row of the session :reference.
inline const QString session_header_sql =
    QStringLiteral("SELECT * FROM vazeni_hlavicka WHERE reference = :reference");

// A value of the header row by its column's name, matched without regard to case;
// database_error when the row has no such column.
using header_columns = std::function<QVariant(const QString& column)>;

// Loads a session's header row into the evaluated session, column by column (product, EAN code,
// reference, Qn, tare, PZO, batch, worker, shift, scale, hourly output), then its acceptance
// plan (set_acceptance_plan). A value that is empty or not of its column's kind stops the
// loading with database_error naming the column; the fields read before it stay.
void load_session_header(vaha& session, const header_columns& row);

} // namespace quilm
