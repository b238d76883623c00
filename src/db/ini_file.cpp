// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/ini_file.h"

#include "core/regular_file.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace quilm {

namespace {

// A semicolon starts a comment only after white space: "COM1 ;left" is cut to "COM1 ", while "a;b"
// stays whole. The search begins at the second character, so a value whose very first character is
// a semicolon keeps it.
QStringView without_comment(QStringView value) {
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value[i] == u';' && value[i - 1].isSpace()) {
            return value.left(i);
        }
    }
    return value;
}

// Whether every character of `text` is ASCII or a letter of the Czech alphabet.
bool czech_or_ascii(QStringView text) {
    // á č ď é ě í ň ó ř š ť ú ů ý ž, by their numbers: a set of letters, no text to translate.
    static constexpr std::array<char16_t, 15> small_czech_letters{
        0x00E1, 0x010D, 0x010F, 0x00E9, 0x011B, 0x00ED, 0x0148, 0x00F3,
        0x0159, 0x0161, 0x0165, 0x00FA, 0x016F, 0x00FD, 0x017E};
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 ||
               std::find(small_czech_letters.begin(), small_czech_letters.end(),
                         c.toLower().unicode()) != small_czech_letters.end();
    });
}

// The file's text. Files written on the plant's older PCs are Windows-1250, newer editors write
// UTF-8. A byte order mark decides by itself; a file that is no valid UTF-8 is Windows-1250. A few
// Windows-1250 texts are valid UTF-8 as well ("ÚŽ" is the bytes of one Arabic letter): of two
// readings the one of Czech letters and ASCII alone is taken, UTF-8 when both or neither are.
std::optional<QString> read_text(const QString& path) {
    // A pipe would hold the reader until something writes into it; the callers that must tell
    // the operator look before.
    if (not_a_regular_file_reason(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    QStringDecoder windows_1250("windows-1250");
    QString windows_text = windows_1250.decode(bytes);
    // Stateless: a sequence cut off by the end of the file is an error, not a pending character.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString utf8_text = utf8.decode(bytes);
    if (utf8.hasError() || (!czech_or_ascii(utf8_text) && czech_or_ascii(windows_text))) {
        return windows_text;
    }
    return utf8_text;
}

// Returns the first match, also when a section appears more than once in the file. A key with
// nothing after the equals sign gives an empty text, which differs from the nullopt for a missing
// key or an unreadable file.
std::optional<QString> find_value(const QString& path, const QString& section, const QString& key) {
    const auto content = read_text(path);
    if (!content) {
        return std::nullopt;
    }
    bool in_section = false;
    for (const QStringView line : QStringView(*content).split(u'\n')) {
        // Trimming also removes the carriage return that Windows line ends leave after the split
        // at the line feed.
        const QStringView text = line.trimmed();
        if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#')) {
            continue;
        }
        if (text.startsWith(u'[')) {
            const qsizetype end = text.indexOf(u']');
            // For "[Main]" the bracket is at 5, so four characters from position 1 are taken.
            // Without a closing bracket the length is -1, which takes the rest of the line as the
            // name.
            const QStringView name = text.mid(1, end < 0 ? -1 : end - 1).trimmed();
            in_section = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Split at the first equals sign, so the value may contain more of them: "path=a=b" gives
        // the value "a=b".
        const qsizetype equals = text.indexOf(u'=');
        if (!in_section || equals < 0) {
            continue;
        }
        if (text.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            return without_comment(text.mid(equals + 1)).trimmed().toString();
        }
    }
    return std::nullopt;
}

int hex_digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

QString read_ini_string(const QString& path, const QString& section, const QString& key,
                        const QString& fallback) {
    // The fallback stands in for an unreadable file or a missing key, not for a key that is
    // present with an empty value.
    return find_value(path, section, key).value_or(fallback);
}

std::optional<std::int32_t> read_ini_integer(const QString& path, const QString& section,
                                             const QString& key) {
    const auto value = find_value(path, section, key);
    // A missing key and a value that is no valid number both give nullopt; the caller cannot tell
    // them apart.
    return value ? parse_ini_integer(*value) : std::nullopt;
}

// Takes decimal digits with an optional sign, or hexadecimal ones after "0x" or "$". The whole
// text must be digits after that, so a space or a unit behind the number gives nullopt.
std::optional<std::int32_t> parse_ini_integer(QStringView text) {
    const bool hex_0x = text.startsWith(u"0x", Qt::CaseInsensitive);
    if (hex_0x || text.startsWith(u'$')) {
        const QStringView digits = text.mid(hex_0x ? 2 : 1);
        // Eight hexadecimal digits fill 32 bits exactly; a ninth would push the first one out of
        // value unnoticed.
        if (digits.isEmpty() || digits.size() > 8) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (const QChar c : digits) {
            const int digit = hex_digit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // The digits are taken as a 32-bit pattern, so the upper half of the range becomes
        // negative: "$FFFFFFFF" gives -1 and "$80000000" the smallest integer.
        return static_cast<std::int32_t>(value);
    }
    QStringView digits = text;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) {
        digits = text.mid(1);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
        // The bound is one above the largest integer, 2147483648, because the sign is applied only
        // later and -2147483648 is valid. Checking after each digit also keeps a long run of
        // digits from overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    // Refuses 2147483648 without a minus sign, which the loop had let through.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace quilm
