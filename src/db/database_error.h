// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/message_error.h"

namespace quilm {

// A failure of the database layer: the driver's or the operating system's own text, so that the
// operator sees why the action stopped. Thrown by everything in db/; caught where Qt calls us.
class database_error : public message_error {
public:
    using message_error::message_error;
};

} // namespace quilm
