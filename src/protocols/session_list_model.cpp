// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/session_list_model.h"

#include "db/query_result.h"
#include "protocols/protocol_texts.h"

#include <QDateTime>
#include <QLocale>

namespace quilm {
namespace {

// Case is ignored because database engines differ in the case in which they return column names.
bool is_column(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// A stored start, whether the engine hands it back as a date and time or as its text.
QDateTime as_date_time(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // A text that is not an ISO date gives an invalid QDateTime, which data() tests before
    // formatting.
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

session_list_model::session_list_model(query_result& rows, QObject* parent)
    : QSortFilterProxyModel(parent)
    , rows_(rows) {
    // The proxy does not own its source, and rows_ refers to the same object for the column names,
    // so the result must outlive this model.
    setSourceModel(&rows);
}

// The class filters no columns, so a section means the same column in the proxy and in the source.
// A section out of range gives an empty name, which matches none of the known columns.
QString session_list_model::column_name(int section) const {
    const QStringList& names = rows_.names();
    return section >= 0 && section < names.size() ? names[section] : QString();
}

// Only the displayed start is reformatted. Other roles keep the stored value, and a start that
// cannot be read as a date is shown as it came.
QVariant session_list_model::data(const QModelIndex& index, int role) const {
    const QVariant value = QSortFilterProxyModel::data(index, role);
    if (role == Qt::DisplayRole && is_column(column_name(index.column()), "datum")) {
        const QDateTime start = as_date_time(value);
        if (start.isValid())
            return QLocale().toString(start, QLocale::ShortFormat);
    }
    return value;
}

QVariant session_list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSortFilterProxyModel::headerData(section, orientation, role);
    const QString name = column_name(section);
    if (is_column(name, "reference"))
        return protocol_text::list_reference();
    if (is_column(name, "datum"))
        return protocol_text::list_started();
    if (is_column(name, "cislo_vahy"))
        return protocol_text::list_scale();
    if (is_column(name, "vyrobek"))
        return protocol_text::list_product();
    if (is_column(name, "pocet_vazeni"))
        return protocol_text::list_count();
    if (is_column(name, "kod_ean"))
        return protocol_text::list_ean();
    if (is_column(name, "sarze_vyroby"))
        return protocol_text::list_batch();
    // A column without a title of its own shows its database name.
    return name;
}

// Both indexes belong to the source model, so the values are read from there, in the edit role,
// and not through data(), whose display text would sort dates as words.
bool session_list_model::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = sourceModel()->data(left, Qt::EditRole);
    const QVariant b = sourceModel()->data(right, Qt::EditRole);
    if (is_column(column_name(left.column()), "datum"))
        return as_date_time(a) < as_date_time(b);
    bool a_number = false;
    bool b_number = false;
    const double x = a.toDouble(&a_number);
    const double y = b.toDouble(&b_number);
    // Texts made of digits, such as codes, compare as text although they convert to numbers:
    // counts 9 and 10 sort as 9, 10, but the texts "9" and "10" sort "10" first.
    if (a_number && b_number && a.typeId() != QMetaType::QString)
        return x < y;
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

// The row is counted in the current sort order, since index() here is the proxy's own. Without a
// reference column the result is empty.
QString session_list_model::reference_at(int row) const {
    const QStringList& names = rows_.names();
    for (int column = 0; column < names.size(); ++column) {
        if (is_column(names[column], "reference"))
            return data(index(row, column), Qt::EditRole).toString();
    }
    return {};
}

} // namespace quilm
