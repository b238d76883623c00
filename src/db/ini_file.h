// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace quilm {

// Reading of INI files (section lines "[NAME]", then "key=value" lines). Section and key names
// match without regard to case; the first occurrence wins; blanks around names and values are
// dropped; lines starting with ';' or '#' and a ';' after a blank inside a value are comments.
// A missing file, section or key gives the fallback, and so does a path that is not a regular
// file (see core/regular_file.h); no function here reports an error.

// The value text of key in section, or fallback when there is none.
QString read_ini_string(const QString& path, const QString& section, const QString& key,
                        const QString& fallback = {});

// The value of key in section as a whole number (see parse_ini_integer); none when the file, the
// section or the key is missing or the value is not a whole number.
std::optional<std::int32_t> read_ini_integer(const QString& path, const QString& section,
                                             const QString& key);

// A whole number as INI files write it, whatever the process's locale: decimal digits with an
// optional sign, or hexadecimal digits after "0x" or "$" (eight digits at most, taken as a 32-bit
// pattern: $FFFFFFFF is -1). Anything else, a decimal value outside 32 bits included, is none.
std::optional<std::int32_t> parse_ini_integer(QStringView text);

} // namespace quilm
