// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test programs that read files are run twice: in C.UTF-8 and in the Czech locale (LC_ALL),
// where the C library writes and reads numbers with a decimal comma, as on the operators'
// machines. Qt's application object takes the locale from the environment.

#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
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

// The C library's LC_NUMERIC set to the first of `names` installed, for the object's life; the
// one before comes back at its end. installed() is false when none of them is.
class scoped_numeric_locale {
public:
    explicit scoped_numeric_locale(std::initializer_list<const char*> names)
        : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : names) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                installed_ = true;
                return;
            }
        }
    }
    ~scoped_numeric_locale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    scoped_numeric_locale(const scoped_numeric_locale&) = delete;
    scoped_numeric_locale& operator=(const scoped_numeric_locale&) = delete;

    bool installed() const { return installed_; }

private:
    std::string before_;
    bool installed_ = false;
};

// Qt's default locale set to `locale` for the object's life; the one before comes back at its
// end.
class scoped_default_locale {
public:
    explicit scoped_default_locale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~scoped_default_locale() { QLocale::setDefault(before_); }
    scoped_default_locale(const scoped_default_locale&) = delete;
    scoped_default_locale& operator=(const scoped_default_locale&) = delete;

private:
    QLocale before_; // constructed first: the default before
};

} // namespace quilm::test
