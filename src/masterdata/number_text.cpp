// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/number_text.h"

#include <QLocale>
#include <cmath>

namespace quilm {
namespace {

QLocale ungrouped() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString number_text(double value) {
    // Fifteen significant digits show every value a person types exactly and hide the noise of
    // binary fractions (0.33 * 9 is 2.9699999999999998).
    return ungrouped().toString(value, 'g', 15);
}

std::optional<double> read_number(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<qlonglong> read_whole_number(const QString& text) {
    bool ok = false;
    const qlonglong value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString value_text(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return number_text(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ungrouped().toString(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace quilm
