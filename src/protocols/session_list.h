// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace quilm {

// The header column a search text is compared with.
enum class session_criterion { reference, product, ean, batch };

// Which session headers to list.
struct session_filter {
    session_criterion criterion = session_criterion::reference;
    QString text; // compared exactly; an empty text compares nothing (a blank still does)
    // Sessions started strictly after the first day's midnight and strictly before the
    // second day's midnight.
    std::optional<std::pair<QDate, QDate>> days;
};

// A statement with the values for its placeholders.
struct bound_statement {
    QString sql;
    std::vector<std::pair<QString, QVariant>> values;
};

// The list of session headers: reference, vyrobek, kod_ean, sarze_vyroby of every header that
// passes the filter, in the order the database returns them. The search text and the days are
// bound values, never part of the statement's text.
bound_statement session_list_statement(const session_filter& filter);

} // namespace quilm
