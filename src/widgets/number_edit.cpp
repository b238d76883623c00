// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/number_edit.h"

#include "core/formats.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

#include <cmath>
#include <limits>

namespace quilm {

// The edit's text is the only store of the number: set_value writes it with fixed decimals, value
// parses it back in the same locale, and whole_value narrows the result to int. A new edit starts
// at 0.
number_edit::number_edit(int decimals, QWidget* parent)
    : QLineEdit(parent)
    , decimals_(decimals) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (decimals_ == 0) {
        setValidator(new QIntValidator(this));
    } else {
        auto* validator = new QDoubleValidator(this);
        validator->setDecimals(decimals_);
        validator->setNotation(QDoubleValidator::StandardNotation);
        setValidator(validator);
    }
    set_value(0);
}

void number_edit::set_value(double value) {
    setText(number_locale().toString(value, 'f', decimals_));
}

double number_edit::value() const {
    bool ok = false;
    const double parsed = number_locale().toDouble(text().trimmed(), &ok);
    // A text that parses to infinity or NaN counts as 0 too.
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

int number_edit::whole_value() const {
    const double truncated = std::trunc(value());
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamped before the cast, which is undefined for a double outside int's range: 3000000000
    // gives 2147483647, while -2.7 simply gives -2.
    if (truncated < low)
        return std::numeric_limits<int>::min();
    if (truncated > high)
        return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

} // namespace quilm
