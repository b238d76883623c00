// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quilm {

// The number and date forms shown to the operator, on the terminals and in protocols. All use
// the default QLocale (the system's regional settings unless a test sets another one) for the
// decimal separator and the date and time formats, and never a group separator.

// The default locale without group separators: the operator's forms never group digits.
QLocale number_locale();

// Shortest decimal form with at most 15 significant digits: 500 -> "500", 12.5 -> "12,5".
// Fifteen digits show every value a person types exactly and hide the noise of binary
// fractions (0.33 * 9 is 2.9699999999999998).
QString format_short(double value);

// Fixed point with two decimals after rounding to seven significant digits: 500 -> "500,00",
// -1.5 -> "-1,50", 123456.785 -> "123456,80". From 10,000,000 up the exponent form is used
// ("1,234568E+07"). A value that rounds to zero is shown without a minus sign.
QString format_fixed(double value);

// What stands for a figure that cannot be computed (a mean of no weighing, s of one): "–".
inline const QString no_value_text = QStringLiteral("–");

// format_fixed followed by "g": "500,00g".
QString format_grams(double value);

// format_grams of a figure that may be missing; no_value_text when it is.
QString format_grams_or_none(const std::optional<double>& value);

// format_short followed by "g": "500g", "12,5g".
QString format_short_grams(double value);

// A time span given in days as hours, minutes and seconds, the hours in full however many
// ("0:05:15", "25:03:00"), with the time separator of the locale's long time format; parts of
// a second are dropped, a negative span has a minus sign.
QString format_duration(double days);

// Short date, a blank and the long time; the time is left out when it is exactly midnight.
QString format_date_time(double days);

// "27  z  30": a count of a required total.
QString format_count_of_total(std::int32_t count, std::int32_t total);

// "+3       -1": the numbers of upward and downward corrections.
QString format_corrections(std::int32_t plus, std::int32_t minus);

// Date/time values are held as day counts since 1899-12-30 00:00 local time, with the time of
// day as the fraction. The conversions work on the local calendar, so a daylight saving change
// does not shift them.
QDateTime date_time_from_days(double days);
double days_from_date_time(const QDateTime& moment);

// The day count of a date and time written as the database writes it, "2024-03-11 08:05:00.000"
// (also with a "T" for the blank, without the milliseconds or without the seconds), read
// straight from its characters; the same value days_from_date_time gives for the moment Qt reads
// from that text. Nothing for any other text (read such a text through QDateTime instead).
std::optional<double> days_from_date_text(std::string_view text);

// The readers of stored values that the seals and every reader of the records share, so that
// what is shown is what was sealed: a whole number from a whole-number column, none for a
// fraction (2.6 is no shift) or a text that is not wholly one; a date as a day count, none for a
// text that is not wholly a date as days_from_date_text reads it (a date with anything after it).
std::optional<std::int64_t> whole_number_of_text(std::string_view text);
std::optional<std::int64_t> stored_whole_number(const QVariant& value);
std::optional<double> stored_days(const QVariant& value);

// The current local time as a day count.
double now_as_days();

} // namespace quilm
