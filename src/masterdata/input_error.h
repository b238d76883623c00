// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace quilm {

// Something the operator typed cannot be stored (a letter in a number field). The action stops
// and the operator is told what to correct; nothing has been written.
class input_error : public std::runtime_error {
public:
    explicit input_error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace quilm
