// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_list.h"

#include <QDateTime>
#include <QStringList>

namespace quilm {
namespace {

QString column_of(session_criterion criterion) {
    switch (criterion) {
    case session_criterion::product:
        return QStringLiteral("vyrobek");
    case session_criterion::ean:
        return QStringLiteral("Kod_EAN");
    case session_criterion::batch:
        return QStringLiteral("sarze_vyroby");
    case session_criterion::reference:
        break;
    }
    return QStringLiteral("reference");
}

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

bound_statement session_list_statement(const session_filter& filter) {
    bound_statement statement;
    statement.sql = QStringLiteral("SELECT reference, vyrobek, kod_ean, sarze_vyroby FROM "
                                   "vazeni_hlavicka");
    QStringList conditions;
    if (!filter.text.isEmpty()) {
        conditions << column_of(filter.criterion) + QStringLiteral(" = :text");
        statement.values.emplace_back(QStringLiteral(":text"), filter.text);
    }
    if (filter.days) {
        conditions << QStringLiteral("datum > :from") << QStringLiteral("datum < :to");
        statement.values.emplace_back(QStringLiteral(":from"), midnight(filter.days->first));
        statement.values.emplace_back(QStringLiteral(":to"), midnight(filter.days->second));
    }
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return statement;
}

} // namespace quilm
