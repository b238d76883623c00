// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test programs that read files are run twice: in C.UTF-8 and in the Czech locale (LC_ALL),
// where the C library writes and reads numbers with a decimal comma, as on the operators'
// machines. Qt's application object takes the locale from the environment.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quilm::test {

// False, with a word on stderr, when the run asks for the Czech locale but the C library did
// not get it (the machine lacks it): such a run would pass without showing anything, so it is
// to fail instead. Call after the application object exists.
inline bool requested_locale_is_installed() {
    const char* requested = std::getenv("LC_ALL");
    if (requested == nullptr || !std::string_view(requested).starts_with("cs_CZ") ||
        std::string_view(std::localeconv()->decimal_point) == ",") {
        return true;
    }
    std::fprintf(stderr, "LC_ALL=%s is not installed on this machine\n", requested);
    return false;
}

} // namespace quilm::test
