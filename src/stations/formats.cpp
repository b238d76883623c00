// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/formats.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace quilm {
namespace {

constexpr double milliseconds_per_day = 86'400'000.0;
constexpr int fixed_precision = 7;

const QDate& day_zero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

// The default locale without group separators: the operator's forms never group digits.
QLocale number_locale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// The long time format of the locale without its time-zone part: a day count has no zone, and
// the operator's clocks show hours, minutes and seconds only.
QString long_time_format() {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (quoted || c != u't') {
            result += c;
        }
    }
    return result.simplified();
}

// The character the locale's long time format puts after the hours (":" in Czech).
QChar time_separator() {
    const QString format = long_time_format();
    qsizetype i = format.indexOf(QRegularExpression(QStringLiteral("[Hh]")));
    while (i >= 0 && i < format.size() && (format[i] == u'H' || format[i] == u'h')) {
        ++i;
    }
    if (i < 0 || i >= format.size() || format[i].isLetter() || format[i] == u'\'') {
        return u':';
    }
    return format[i];
}

// Rounds to `digits` significant digits, as the printed decimal form does.
double round_significant(double value, int digits) {
    // to_chars and from_chars ignore the process locale.
    char text[64];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

} // namespace

QString format_short(double value) {
    return number_locale().toString(value, 'g', 15);
}

QString format_fixed(double value) {
    if (!std::isfinite(value)) {
        return number_locale().toString(value, 'G', fixed_precision);
    }
    double rounded = round_significant(value, fixed_precision);
    if (std::fabs(rounded) >= 1e7) { // more than seven digits before the decimal point
        return number_locale().toString(rounded, 'G', fixed_precision);
    }
    if (std::fabs(rounded) < 0.005) {
        rounded = 0.0; // no "-0,00"
    }
    return number_locale().toString(rounded, 'f', 2);
}

QString format_grams(double value) {
    return format_fixed(value) + u'g';
}

QString format_short_grams(double value) {
    return format_short(value) + u'g';
}

QString format_duration(double days) {
    // Held in milliseconds first, as a time of day is, so that a span that is a hair short of
    // a whole second after subtracting two day counts shows that second.
    const qint64 msecs = std::llround(std::fabs(days) * milliseconds_per_day);
    const qint64 seconds = msecs / 1000;
    const QChar separator = time_separator();
    return (days < 0 && seconds > 0 ? QStringLiteral("-") : QString()) +
           QString::number(seconds / 3600) + separator +
           QString::number(seconds / 60 % 60).rightJustified(2, u'0') + separator +
           QString::number(seconds % 60).rightJustified(2, u'0');
}

QString format_date_time(double days) {
    const QDateTime moment = date_time_from_days(days);
    const QString date = QLocale().toString(moment.date(), QLocale::ShortFormat);
    if (moment.time() == QTime(0, 0)) {
        return date;
    }
    return date + u' ' + QLocale().toString(moment.time(), long_time_format());
}

QString format_count_of_total(std::int32_t count, std::int32_t total) {
    return QString::number(count) + QStringLiteral("  z  ") + QString::number(total);
}

QString format_corrections(std::int32_t plus, std::int32_t minus) {
    return u'+' + QString::number(plus) + QStringLiteral("       -") + QString::number(minus);
}

QDateTime date_time_from_days(double days) {
    const double whole = std::floor(days);
    auto msecs = static_cast<qint64>(std::llround((days - whole) * milliseconds_per_day));
    auto day_number = static_cast<qint64>(whole);
    if (msecs >= static_cast<qint64>(milliseconds_per_day)) { // the fraction rounded up to 1
        msecs = 0;
        ++day_number;
    }
    return QDateTime(day_zero().addDays(day_number),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

double days_from_date_time(const QDateTime& moment) {
    const qint64 day_number = day_zero().daysTo(moment.date());
    return static_cast<double>(day_number) +
           moment.time().msecsSinceStartOfDay() / milliseconds_per_day;
}

double now_as_days() {
    return days_from_date_time(QDateTime::currentDateTime());
}

} // namespace quilm
