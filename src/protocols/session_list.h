// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace quilm {

class reader_connection;
struct result_rows;

// The header column a search text is compared with.
enum class session_criterion { reference, product, ean, batch };

// Which session headers to list.
struct session_filter {
    session_criterion criterion = session_criterion::reference;
    // Found anywhere in the column ("krupice" finds "Cukr krupice 500 g"), upper and lower case
    // alike as far as the database compares them so; "%" and "_" stand for themselves. An empty
    // text compares nothing.
    QString text{};
    // Sessions started on the first day, the last day or any day between.
    std::optional<std::pair<QDate, QDate>> days{};
};

// A statement with the values for its placeholders.
struct bound_statement {
    QString sql;
    std::vector<std::pair<QString, QVariant>> values;
};

// The columns of the list, in their order.
inline constexpr const char* session_list_columns[] = {
    "reference", "datum", "cislo_vahy", "vyrobek", "pocet_vazeni", "kod_ean", "sarze_vyroby"};

// The list of session headers: reference, start, scale, product, number of stored weighings,
// EAN code and batch of every header that passes the filter, in the order the database returns
// them. The search text and the days are bound values, never part of the statement's text.
bound_statement session_list_statement(const session_filter& filter);

// Adds to a list the sessions the event log started on the filter's days whose headers are gone
// (those a search by reference would find): their reference, the START's time and, in the
// product's column, that their records are gone. Nothing without days. database_error when the
// log cannot be read.
void add_missing_sessions(reader_connection& reader, const session_filter& filter,
                          result_rows& list, const cancel_flag& cancelled);

// The LIKE pattern that finds `text` anywhere, with "!" escaping the pattern's own characters
// (an escape character that no engine reads specially inside a string literal).
QString contains_pattern(const QString& text);

} // namespace quilm
