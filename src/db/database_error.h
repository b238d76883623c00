// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace quilm {

// A failure of the database layer: the driver's or the operating system's own text, so that the
// operator sees why the action stopped. Thrown by everything in db/; caught where Qt calls us.
class database_error : public std::runtime_error {
public:
    explicit database_error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace quilm
