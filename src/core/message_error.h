// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace quilm {

// A failure that carries the Czech text the operator is shown, as a QString so that it arrives
// as written. The kinds of failure derive from it.
class message_error : public std::runtime_error {
public:
    explicit message_error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace quilm
