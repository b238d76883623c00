// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/message_error.h"

namespace quilm {

// Something the operator typed cannot be stored (a letter in a number field). The action stops
// and the operator is told what to correct; nothing has been written.
class input_error : public message_error {
public:
    using message_error::message_error;
};

} // namespace quilm
