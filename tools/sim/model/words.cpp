// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/words.h"

#include "model/sim_options.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace quilm::sim {

// Turns single words into values and throws usage_error with the caller's label and the word when
// that fails. Both number readers require parsing to stop exactly at the word's end, so "12x" is
// refused.
int whole_number_word(std::string_view word, std::string_view what) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A number too large for int sets error although all its digits were read, so both tests are
    // needed.
    if (error != std::errc() || end != word.data() + word.size()) {
        throw usage_error(std::string(what) + ": not a whole number: " + std::string(word));
    }
    return value;
}

double number_word(std::string_view word, std::string_view what) {
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
        throw usage_error(std::string(what) + ": not a number: " + text);
    }
    return value;
}

bool switch_word(std::string_view word, std::string_view what) {
    if (word == "on" || word == "1" || word == "true") {
        return true;
    }
    if (word == "off" || word == "0" || word == "false") {
        return false;
    }
    throw usage_error(std::string(what) + ": expected on or off: " + std::string(word));
}

} // namespace quilm::sim
