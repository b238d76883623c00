// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/row_change.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <charconv>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(row_change)
};

} // namespace

// The names come from this fixed list without asking the database; a table not listed gives an
// empty list.
QStringList row_key_columns(const QString& table) {
    const auto is = [&](const char* name) {
        return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("vyrobky"))
        return {QStringLiteral("Cislo_zaznamu")};
    if (is("osoby"))
        return {QStringLiteral("ID")};
    if (is("Program_nastaveni"))
        return {QStringLiteral("Cislo_programu")};
    if (is("Vahy_nastaveni"))
        return {QStringLiteral("Cislo_programu"), QStringLiteral("Vaha_cislo")};
    return {};
}

QString logged_value(const QVariant& value) {
    // Tested before the type, because a null variant can still carry one: a null integer would
    // otherwise be logged as 0.
    if (value.isNull() || !value.isValid())
        return context::tr("(prázdné)");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        char digits[32];
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // double, whatever the locale: 0.1 stays 0.1. It adds no terminating zero, hence the
        // explicit length below. A float is widened first, so 0.1f shows as 0.10000000149011612.
        const auto end = std::to_chars(digits, digits + sizeof digits, value.toDouble()).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        // The quotes keep an empty text apart from a null. Types not listed above also end here,
        // as their toString() text.
        return QStringLiteral("„%1“").arg(value.toString());
    }
}

// A change of Tara from 1.5 to 2 in the row with key Cislo_zaznamu=3 of vyrobky gives "vyrobky
// [Cislo_zaznamu=3]: Tara: 1.5 → 2".
QString row_change_text(const row_change& change) {
    QString text = change.table;
    if (!change.key.isEmpty())
        text += QStringLiteral(" [%1]").arg(change.key);
    switch (change.what) {
    case row_change::action::added:
        text += context::tr(" nový řádek");
        break;
    case row_change::action::deleted:
        text += context::tr(" smazaný řádek");
        break;
    case row_change::action::changed:
        break;
    }
    QStringList parts;
    for (const row_change::column_change& column : change.columns) {
        switch (change.what) {
        case row_change::action::added:
            // Both texts go into one arg() call, which fills the places in a single pass; with
            // chained calls, a "%2" inside the first text would be taken for a place.
            parts << QStringLiteral("%1: %2").arg(column.column, logged_value(column.after));
            break;
        case row_change::action::deleted:
            parts << QStringLiteral("%1: %2").arg(column.column, logged_value(column.before));
            break;
        case row_change::action::changed:
            parts << QStringLiteral("%1: %2 → %3")
                         .arg(column.column, logged_value(column.before),
                              logged_value(column.after));
            break;
        }
    }
    // Without columns the text ends after the table, key and action, with no trailing colon.
    return parts.isEmpty() ? text : text + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

} // namespace quilm
