// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seal_text.h"

#include "core/formats.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace quilm {
namespace {

constexpr char separator = '|';
constexpr std::string_view null_mark = "~";
constexpr std::size_t minutes_length = 16; // yyyy-MM-dd HH:mm
constexpr std::size_t time_length = 19;    // yyyy-MM-dd HH:mm:ss

// A date as engines write it (yyyy-MM-dd, a blank or a T, HH:mm, with or without :ss and .zzz),
// put into its sealed form at the end of `into`; false when the text is not one. The text is
// read the way every reader reads a date (days_from_date_text): a text that reader does not
// take whole is no date here either, so a seal never covers a date read otherwise.
bool append_sealed_time(std::string_view text, std::string& into) {
    if (!days_from_date_text(text)) {
        return false;
    }
    const std::size_t at = into.size();
    into.append(text.substr(0, std::min(text.size(), time_length)));
    into[at + 10] = ' ';
    if (text.size() == minutes_length) {
        into.append(":00");
    }
    return true;
}

} // namespace

std::optional<double> stored_days(const row_view& row, int column) {
    if (row.is_null(column)) {
        return std::nullopt;
    }
    if (const std::optional<std::string_view> raw = row.raw_text(column)) {
        return days_from_date_text(*raw);
    }
    return stored_days(row.value(column));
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

void sealed_text::add_unreadable(std::string_view text) {
    // Not of its column's kind: its text as it stands, so that it still counts and never
    // passes for the value a reader would make of it.
    text_ += '?';
    add_text(text);
}

void sealed_text::add_time(std::string_view text) {
    if (append_sealed_time(text, text_)) {
        text_ += separator;
        return;
    }
    add_unreadable(text);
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
        if (const std::optional<std::int64_t> whole = stored_whole_number(value)) {
            add_integer(*whole);
        } else {
            add_unreadable(value.toString().toStdString());
        }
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
        if (kind == value_kind::number) {
            add_number(row.real(column));
        } else {
            add(kind, row.value(column));
        }
        return;
    }
    // A text where a date or number is due: SQLite keeps its dates so.
    if (kind == value_kind::time) {
        add_time(*raw);
        return;
    }
    if (kind == value_kind::integer) {
        if (const std::optional<std::int64_t> whole = whole_number_of_text(*raw)) {
            add_integer(*whole);
        } else {
            add_unreadable(*raw);
        }
        return;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(raw->data(), raw->data() + raw->size(), number);
    if (error == std::errc() && end == raw->data() + raw->size()) {
        add_number(number);
    } else {
        add_unreadable(*raw);
    }
}

} // namespace quilm
