// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace quilm {

// A right-aligned edit for a whole or a decimal number, written with the default locale's
// decimal separator and without digit groups. An empty or unreadable text counts as 0.
class number_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit number_edit(int decimals, QWidget* parent = nullptr);

    // Shows the value with the edit's number of decimals.
    void set_value(double value);
    // The number the text shows.
    double value() const;
    // The value with its fraction cut off towards zero.
    int whole_value() const;

private:
    int decimals_;
};

} // namespace quilm
