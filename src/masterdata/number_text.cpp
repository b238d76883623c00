// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/number_text.h"

#include "core/formats.h"

#include <QLocale>
#include <cmath>

namespace quilm {

// Reads typed numbers and turns stored values into text for edit fields. The readers give nullopt
// on failure, so a typed 0 stays distinct from a blank or unreadable text. They follow the default
// locale: "2,5" is 2.5 under a Czech one.
std::optional<double> read_number(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A fraction or a value beyond 64 bits fails the conversion and gives nullopt.
std::optional<qlonglong> read_whole_number(const QString& text) {
    bool ok = false;
    const qlonglong value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString value_text(const QVariant& value) {
    // Checked first, because a null number would otherwise convert to 0 and show as one.
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format_short(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return number_locale().toString(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace quilm
