// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quilm::sim {

// The words of the command line and of the script commands. Each raises usage_error naming
// `what` when the word is not of its kind.

// A whole number, the whole word: "12", "-3".
int whole_number_word(std::string_view word, std::string_view what);

// A decimal number with a full stop, the whole word: "12.5", "1e3".
double number_word(std::string_view word, std::string_view what);

// on, 1 or true; off, 0 or false.
bool switch_word(std::string_view word, std::string_view what);

} // namespace quilm::sim
