// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(formats)
};

// A double on purpose: dividing the integer milliseconds of a day by an integer constant would
// give 0 for every time of day.
constexpr double milliseconds_per_day = 86'400'000.0;
constexpr int fixed_precision = 7;

// Both directions of the conversion count from this one date, which keeps them inverse to each
// other.
const QDate& day_zero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

// The long time format of the locale without its time-zone part: a day count has no zone, and
// the operator's clocks show hours, minutes and seconds only.
QString long_time_format() {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        // Text between single quotes is literal in a Qt format, so a "t" in there stays. The
        // quotes are copied too, because the result is used as a format again. "H:mm:ss t" becomes
        // "H:mm:ss" once simplified() has cut the blank left at the end.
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
    // Finds the first hour letter and steps over a doubled one: both "H:mm" and "HH:mm" end on the
    // colon.
    qsizetype i = format.indexOf(QRegularExpression(QStringLiteral("[Hh]")));
    while (i >= 0 && i < format.size() && (format[i] == u'H' || format[i] == u'h')) {
        ++i;
    }
    // A colon stands in when the format has no hours (i is -1), ends with them, or goes on with a
    // letter or quoted text instead of a plain separator.
    if (i < 0 || i >= format.size() || format[i].isLetter() || format[i] == u'\'') {
        return u':';
    }
    return format[i];
}

// Rounds to `digits` significant digits, as the printed decimal form does.
double round_significant(double value, int digits) {
    // to_chars and from_chars ignore the process locale.
    char text[64];
    // The scientific form has one digit before the point, hence digits - 1 after it. With seven
    // digits 123456.785 prints as 1.234568e+05 and reads back as 123456.8.
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

} // namespace

// Starts from the default locale at each call, so a changed default takes effect at once; its
// other number options are kept.
QLocale number_locale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString format_short(double value) {
    return number_locale().toString(value, 'g', 15);
}

QString format_fixed(double value) {
    if (!std::isfinite(value)) {
        return number_locale().toString(value, 'G', fixed_precision);
    }
    // Rounding comes before the size test, so that the test sees the number to be shown:
    // 9999999.96 rounds to 10000000 and takes the exponent form.
    double rounded = round_significant(value, fixed_precision);
    if (std::fabs(rounded) >= 1e7) { // more than seven digits before the decimal point
        return number_locale().toString(rounded, 'G', fixed_precision);
    }
    // Such a value prints as zero with two decimals anyway, so setting it to a positive zero loses
    // no digit.
    if (std::fabs(rounded) < 0.005) {
        rounded = 0.0; // no "-0,00"
    }
    return number_locale().toString(rounded, 'f', 2);
}

QString format_grams(double value) {
    return format_fixed(value) + u'g';
}

QString format_grams_or_none(const std::optional<double>& value) {
    return value ? format_grams(*value) : no_value_text;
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
    // The sign needs at least one whole second, so -0.4 s shows as zero without a minus. For
    // -0.0625 days there are 5,400,000 ms, thus 5400 s: 1 hour, 90 % 60 = 30 minutes, 0 seconds,
    // "-1:30:00" with a colon as separator.
    return (days < 0 && seconds > 0 ? QStringLiteral("-") : QString()) +
           QString::number(seconds / 3600) + separator +
           QString::number(seconds / 60 % 60).rightJustified(2, u'0') + separator +
           QString::number(seconds % 60).rightJustified(2, u'0');
}

QString format_date_time(double days) {
    const QDateTime moment = date_time_from_days(days);
    const QString date = QLocale().toString(moment.date(), QLocale::ShortFormat);
    // Compared after rounding to milliseconds, so a count a fraction of a millisecond past
    // midnight also shows the date alone.
    if (moment.time() == QTime(0, 0)) {
        return date;
    }
    return date + u' ' + QLocale().toString(moment.time(), long_time_format());
}

QString format_count_of_total(std::int32_t count, std::int32_t total) {
    // "12  z  50": the count taken of the sample's size.
    return context::tr("%1  z  %2").arg(count).arg(total);
}

QString format_corrections(std::int32_t plus, std::int32_t minus) {
    return u'+' + QString::number(plus) + QStringLiteral("       -") + QString::number(minus);
}

QDateTime date_time_from_days(double days) {
    // floor, not truncation, keeps the time of day from being negative before day zero: -0.25
    // splits into day -1 and 0.75, which is 18:00 on 1899-12-29.
    const double whole = std::floor(days);
    auto msecs = static_cast<qint64>(std::llround((days - whole) * milliseconds_per_day));
    auto day_number = static_cast<qint64>(whole);
    // A fraction just under 1 can round to 86,400,000 ms, which is no valid QTime; it becomes
    // midnight of the following day.
    if (msecs >= static_cast<qint64>(milliseconds_per_day)) { // the fraction rounded up to 1
        msecs = 0;
        ++day_number;
    }
    return QDateTime(day_zero().addDays(day_number),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

// Takes the date and time fields as they stand, whatever the zone of `moment`; a caller with
// another zone converts first, as stored_days does. 1900-01-01 06:00 gives 2.25.
double days_from_date_time(const QDateTime& moment) {
    const qint64 day_number = day_zero().daysTo(moment.date());
    return static_cast<double>(day_number) +
           moment.time().msecsSinceStartOfDay() / milliseconds_per_day;
}

namespace {

// The number written by `digits` characters of text from `at`; nothing if one is no digit.
std::optional<int> digits_at(std::string_view text, std::size_t at, std::size_t digits) {
    // Does not check the length: the caller must know that at + digits lies within the text.
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<double> days_from_date_text(std::string_view text) {
    // yyyy-MM-dd HH:mm[:ss[.zzz]]
    constexpr std::size_t minutes_end = 16;
    constexpr std::size_t seconds_end = 19;
    constexpr std::size_t milliseconds_end = 23;
    const std::size_t size = text.size();
    // The length is tested first, and the short circuit keeps the later indexes in range: text[16]
    // and text[19] are read only in the longer forms.
    if ((size != minutes_end && size != seconds_end && size != milliseconds_end) ||
        text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || (size > minutes_end && text[16] != ':') ||
        (size > seconds_end && text[19] != '.')) {
        return std::nullopt;
    }
    const auto year = digits_at(text, 0, 4);
    const auto month = digits_at(text, 5, 2);
    const auto day = digits_at(text, 8, 2);
    const auto hour = digits_at(text, 11, 2);
    const auto minute = digits_at(text, 14, 2);
    // A part left out counts as a present 0 and passes the test below, while a part with a wrong
    // character is empty and rejects the whole text.
    const auto second = size > minutes_end ? digits_at(text, 17, 2) : 0;
    const auto millisecond = size > seconds_end ? digits_at(text, 20, 3) : 0;
    if (!year || !month || !day || !hour || !minute || !second || !millisecond || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // QDate knows the lengths of months and leap years, so 2023-02-29 is refused here.
    const QDate date(*year, *month, *day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // At most 86,399,999, which fits an int. 08:05 gives 485 minutes, 29,100 s and 29,100,000 ms,
    // a fraction of about 0.3368.
    const int msecs = ((*hour * 60 + *minute) * 60 + *second) * 1000 + *millisecond;
    return static_cast<double>(day_zero().daysTo(date)) + msecs / milliseconds_per_day;
}

namespace {

// 2^63: the reals below it and from its negative on are the whole numbers an int64 holds.
constexpr double int64_end = 9223372036854775808.0;

std::optional<std::int64_t> whole_number_of_real(double value) {
    // The range is tested before the cast, which is undefined for a value outside it. The negated
    // form also refuses NaN, for which each comparison is false.
    if (!(value >= -int64_end && value < int64_end) || std::trunc(value) != value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> whole_number_of_bytes(const QByteArray& text) {
    return whole_number_of_text(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

} // namespace

std::optional<std::int64_t> whole_number_of_text(std::string_view text) {
    std::int64_t value = 0;
    // from_chars skips no blanks and accepts no plus sign. It stops at the first character that
    // does not fit, so `end` must reach the end of the text: "12 " and "12.0" give nothing, and
    // neither does a number beyond 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> stored_whole_number(const QVariant& value) {
    // The type held by the variant decides, not what Qt could convert it to; a bool, for instance,
    // falls to the default and gives nothing.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const qulonglong unsigned_value = value.toULongLong();
        // Refused here, because the cast would turn it into a negative number.
        if (unsigned_value > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsigned_value);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return whole_number_of_real(value.toDouble());
    case QMetaType::QString: {
        return whole_number_of_bytes(value.toString().toUtf8());
    }
    case QMetaType::QByteArray: {
        return whole_number_of_bytes(value.toByteArray());
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> stored_days(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        // Day counts are local time, so a moment held in another zone is converted before its
        // fields are read.
        return moment.isValid() ? std::optional<double>(days_from_date_time(moment.toLocalTime()))
                                : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        // This array must outlive the call below, since the string_view only points into it.
        const QByteArray text = value.toString().toUtf8();
        return days_from_date_text(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    return std::nullopt;
}

double now_as_days() {
    // currentDateTime is local time, so the result can be compared with the counts stored_days
    // returns.
    return days_from_date_time(QDateTime::currentDateTime());
}

} // namespace quilm
