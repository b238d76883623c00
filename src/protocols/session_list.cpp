// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_list.h"

#include "db/event_log.h"
#include "db/reader_connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <iterator>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(TProtokol)
};

QString column_of(session_criterion criterion) {
    switch (criterion) {
    case session_criterion::product:
        return QStringLiteral("h.vyrobek");
    case session_criterion::ean:
        return QStringLiteral("h.Kod_EAN");
    case session_criterion::batch:
        return QStringLiteral("h.sarze_vyroby");
    // The reference leaves the switch for the return below it, which also gives the function a
    // result on every path.
    case session_criterion::reference:
        break;
    }
    return QStringLiteral("h.reference");
}

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

void add_missing_sessions(reader_connection& reader, const session_filter& filter,
                          result_rows& list, const cancel_flag& cancelled) {
    const bool by_reference = filter.criterion == session_criterion::reference;
    // The loop below can test a session from the log by its reference alone. A text meant for
    // another column could not be compared, so nothing is added then; an empty text compares
    // nothing and passes with any criterion.
    if (!filter.days || (!filter.text.isEmpty() && !by_reference)) {
        return;
    }
    const auto columns = static_cast<std::size_t>(std::size(session_list_columns));
    QStringList listed;
    // The cells lie in one flat vector, row after row, and the reference opens each row: with
    // seven columns it stands at 0, 7, 14 and so on.
    for (std::size_t at = 0; at < list.cells.size(); at += columns) {
        listed << list.cells[at].toString();
    }
    for (const QString& reference :
         sessions_started_in_log(reader, midnight(filter.days->first),
                                 midnight(filter.days->second.addDays(1)), cancelled)) {
        // The tests that need no database come first, so the query runs just for references that
        // pass them. It is needed because a header may exist and still be absent from the list,
        // for example when its datum lies outside the filter's days; such a session is not
        // missing. An empty filter text is contained in every reference.
        if (listed.contains(reference) || !reference.contains(filter.text, Qt::CaseInsensitive) ||
            !reader
                 .read_all(QStringLiteral("SELECT 1 FROM vazeni_hlavicka WHERE reference = "
                                          ":reference"),
                           {{QStringLiteral(":reference"), reference}}, cancelled)
                 .cells.empty()) {
            continue;
        }
        const session_in_log log = read_session_in_log(reader, reference, cancelled);
        // The seven values follow the order of session_list_columns. One more or one fewer would
        // shift every row added after it, since rows are told apart by position alone.
        list.cells.insert(list.cells.end(), {reference, log.first_started, QVariant(),
                                             context::tr("Záznamy byly změněny: relace chybí"), 0,
                                             QVariant(), QVariant()});
    }
}

QString contains_pattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The escape character is escaped too, or a typed "!" would act on the character after it.
        // "50%_a!" becomes "%50!%!_a!!%".
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

bound_statement session_list_statement(const session_filter& filter) {
    bound_statement statement;
    // The selected columns have to keep the order of session_list_columns, because
    // add_missing_sessions appends its rows to the result by position.
    statement.sql = QStringLiteral(
        "SELECT h.reference, h.datum, h.cislo_vahy, h.vyrobek, "
        "(SELECT COUNT(*) FROM vazeni v WHERE v.reference = h.reference) AS pocet_vazeni, "
        "h.kod_ean, h.sarze_vyroby FROM vazeni_hlavicka h");
    QStringList conditions;
    if (!filter.text.isEmpty()) {
        // Both sides through the same function of the same engine, so that a text typed as it
        // is stored always finds it.
        conditions << QStringLiteral("LOWER(%1) LIKE LOWER(:text) ESCAPE '!'")
                          .arg(column_of(filter.criterion));
        statement.values.emplace_back(QStringLiteral(":text"), contains_pattern(filter.text));
    }
    if (filter.days) {
        // The last day counts whole: up to the midnight that ends it.
        conditions << QStringLiteral("h.datum >= :from") << QStringLiteral("h.datum < :to");
        // For 3 to 4 May the bounds are 3 May 00:00 and 5 May 00:00; the strict "<" keeps a
        // session started exactly at the closing midnight out.
        statement.values.emplace_back(QStringLiteral(":from"), midnight(filter.days->first));
        statement.values.emplace_back(QStringLiteral(":to"),
                                      midnight(filter.days->second.addDays(1)));
    }
    // With neither a text nor days there is no WHERE, and every header is listed.
    if (!conditions.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return statement;
}

} // namespace quilm
