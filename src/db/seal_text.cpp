// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seal_text.h"

#include <QDateTime>

#include <charconv>

namespace quilm {
namespace {

constexpr char separator = '|';
constexpr std::string_view null_mark = "~";
constexpr std::size_t time_length = 19; // yyyy-MM-dd HH:mm:ss

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// yyyy-MM-dd, then a blank or a T, then HH:mm with or without :ss.
bool looks_like_date_time(std::string_view text) {
    static constexpr std::string_view pattern = "dddd-dd-dd?dd:dd:dd";
    if (text.size() < 16) {
        return false;
    }
    for (std::size_t i = 0; i < std::min(text.size(), pattern.size()); ++i) {
        const char p = pattern[i];
        const char c = text[i];
        if (p == 'd' ? !is_digit(c) : p == '?' ? (c != ' ' && c != 'T') : c != p) {
            return false;
        }
    }
    return text.size() == 16 || text.size() >= time_length;
}

// A date as engines write it, put into its sealed form at the end of `into`; false when the
// text is not one.
bool append_sealed_time(std::string_view text, std::string& into) {
    if (!looks_like_date_time(text)) {
        return false;
    }
    const std::size_t at = into.size();
    into.append(text.substr(0, std::min(text.size(), time_length)));
    into[at + 10] = ' ';
    if (text.size() == 16) {
        into.append(":00");
    }
    return true;
}

} // namespace

std::string sealed_time(std::string_view text) {
    std::string time;
    if (append_sealed_time(text, time)) {
        return time;
    }
    const QDateTime parsed = QDateTime::fromString(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), Qt::ISODate);
    if (!parsed.isValid()) {
        return {};
    }
    return parsed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

void sealed_text::restart(std::string_view record_kind) {
    text_.clear();
    text_.append(record_kind);
    text_ += separator;
}

void sealed_text::add_integer(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
    text_ += separator;
}

void sealed_text::add_number(double value) {
    // An engine may keep an integral real as an integer and give back 0 for -0.
    if (value == 0) {
        value = 0;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
    text_ += separator;
}

void sealed_text::add_text(std::string_view utf8) {
    add_integer(static_cast<std::int64_t>(utf8.size()));
    text_.append(utf8);
    text_ += separator;
}

void sealed_text::add_time(std::string_view text) {
    if (append_sealed_time(text, text_)) {
        text_ += separator;
        return;
    }
    const std::string time = sealed_time(text);
    if (time.empty()) {
        // Not a date: its text as it stands, so that it still counts.
        text_ += '?';
        add_text(text);
        return;
    }
    text_.append(time);
    text_ += separator;
}

void sealed_text::add_null() {
    text_.append(null_mark);
    text_ += separator;
}

void sealed_text::add(value_kind kind, const QVariant& value) {
    if (kind == value_kind::text) {
        const QByteArray utf8 = value.isNull() ? QByteArray() : value.toString().toUtf8();
        add_text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        return;
    }
    const bool is_text = value.typeId() == QMetaType::QString;
    if (value.isNull() || (is_text && value.toString().isNull())) {
        add_null();
        return;
    }
    switch (kind) {
    case value_kind::integer:
        add_integer(value.toLongLong());
        break;
    case value_kind::number:
        add_number(value.toDouble());
        break;
    case value_kind::time:
        if (value.typeId() == QMetaType::QDateTime) {
            text_.append(value.toDateTime()
                             .toLocalTime()
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             .toStdString());
            text_ += separator;
        } else {
            add_time(value.toString().toStdString());
        }
        break;
    case value_kind::text:
        break;
    }
}

void sealed_text::add(value_kind kind, const row_view& row, int column) {
    const std::optional<std::string_view> raw = row.raw_text(column);
    if (kind == value_kind::text) {
        if (raw) {
            add_text(*raw);
        } else {
            add(kind, row.value(column));
        }
        return;
    }
    if (row.is_null(column)) {
        add_null();
        return;
    }
    if (!raw) {
        // The driver's own value (a date or number type): sealed as when it was bound.
        if (kind == value_kind::time) {
            add(kind, row.value(column));
        } else if (kind == value_kind::integer) {
            add_integer(row.integer(column));
        } else {
            add_number(row.real(column));
        }
        return;
    }
    // A text where a date or number is due: SQLite keeps its dates so.
    if (kind == value_kind::time) {
        add_time(*raw);
        return;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), number);
    if (error == std::errc() && end == raw->data() + raw->size()) {
        kind == value_kind::integer ? add_integer(static_cast<std::int64_t>(number))
                                    : add_number(number);
    } else {
        text_ += '?';
        add_text(*raw);
    }
}

} // namespace quilm
