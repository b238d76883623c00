// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats.h"

#include "../process_locale.h"

#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

namespace quilm {
namespace {

// Checks how numbers, gram amounts, counts, dates and durations become text, and how day counts
// convert to and from date-times. A day count is a double whose whole part counts days from 30
// December 1899 and whose fraction is the time of day. One parameterised test runs the number
// table, while the date and duration tests build their inputs with days_from_date_time. The texts
// with decimal commas depend on the process default locale, which must already write numbers that
// way; two tests put another locale in place through a local object.
struct number_case {
    double value;
    const char* fixed;
    // Not the round-trip form: 0.1 + 0.2 is stored as 0.30000000000000004 and must still read
    // "0,3".
    const char* shortest;
};

class CzechNumberForms : public testing::TestWithParam<number_case> {};

TEST_P(CzechNumberForms, FixedAndShortForms) {
    const number_case& c = GetParam();
    EXPECT_EQ(format_fixed(c.value), QString::fromUtf8(c.fixed));
    EXPECT_EQ(format_short(c.value), QString::fromUtf8(c.shortest));
}

// The exponent appears once seven digits cannot reach the units: 12345678 has eight, and
// 9999999.999 rounds up to 10000000, hence "1E+07".
INSTANTIATE_TEST_SUITE_P(Values, CzechNumberForms,
                         testing::Values(number_case{500, "500,00", "500"},
                                         number_case{-1.5, "-1,50", "-1,5"},
                                         number_case{12.5, "12,50", "12,5"},
                                         // Seven significant digits first, then two decimals.
                                         number_case{123456.785, "123456,80", "123456,785"},
                                         number_case{1234567.0, "1234567,00", "1234567"},
                                         number_case{0.1 + 0.2, "0,30", "0,3"},
                                         // A tiny negative deviation is no "-0,00".
                                         number_case{-0.001, "0,00", "-0,001"},
                                         number_case{12345678.0, "1,234568E+07", "12345678"},
                                         number_case{9999999.999, "1E+07", "9999999,999"}));

TEST(Formats, GramsAppendTheUnitWithoutBlank) {
    EXPECT_EQ(format_grams(500), "500,00g");
    EXPECT_EQ(format_grams(-1.5), "-1,50g");
    EXPECT_EQ(format_short_grams(500), "500g");
    EXPECT_EQ(format_short_grams(12.5), "12,5g");
}

TEST(Formats, FollowTheDefaultLocale) {
    const test::scoped_default_locale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    EXPECT_EQ(format_grams(1234.5), "1234.50g");
    // English would group thousands as "1,234.5", so this also pins that no group separator is
    // written.
    EXPECT_EQ(format_short(1234.5), "1234.5");
}

TEST(Formats, CountsAndCorrections) {
    EXPECT_EQ(format_count_of_total(27, 30), "27  z  30");
    // Both arguments are passed as positive counts; the minus sign comes from the formatter.
    EXPECT_EQ(format_corrections(3, 1), "+3       -1");
}

TEST(Formats, DayCountsConvertBothWays) {
    EXPECT_EQ(date_time_from_days(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 30));
    const double days = days_from_date_time(moment);
    // 7 March 2026 is day 46088, and 09:05:30 is 32730 of 86400 seconds, about 0.3788.
    EXPECT_DOUBLE_EQ(days, 46088.0 + (9 * 3600 + 5 * 60 + 30) / 86400.0);
    EXPECT_EQ(date_time_from_days(days), moment);
    // A fraction that rounds to the next day's midnight.
    EXPECT_EQ(date_time_from_days(46088.9999999999), QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
}

// Stored dates read straight from their text give what reading them through QDateTime gives;
// any other text is left to QDateTime.
TEST(Formats, DateTextsReadAsQtReadsThem) {
    for (const char* text : {"2024-03-11 08:05:00.000", "2024-03-11 08:05:07.250",
                             "2024-03-11T23:59:59.999", "2024-02-29 00:00:00", "1899-12-30 00:00",
                             "1850-07-01 12:00:00.000", "2024-12-31 13:07"}) {
        const auto days = days_from_date_text(text);
        // ASSERT leaves the test here, so the dereference below never meets an empty optional.
        ASSERT_TRUE(days.has_value()) << text;
        const QDateTime read = QVariant(QString::fromLatin1(text)).toDateTime();
        ASSERT_TRUE(read.isValid()) << text;
        // Compared exactly, without tolerance: both ways of reading must give the same double.
        EXPECT_EQ(*days, days_from_date_time(read)) << text;
    }
    for (const char* text : {"", "2024-03-11", "2023-02-29 08:00:00.000", "2024-03-11 24:00:00",
                             "2024-03-11 08:05:00+01:00", "2024-03-11 08:05:00.5",
                             "2024/03/11 08:05:00", "2024-03-11 8:05:00.000", "abcd-ef-gh ij:kl"}) {
        // Failure needs an empty result because 0 is a valid day count, that of 1899-12-30 00:00.
        EXPECT_FALSE(days_from_date_text(text).has_value()) << text;
    }
}

TEST(Formats, DurationsShowTheirHoursInFull) {
    const auto span = [](double hours, double minutes, double seconds) {
        return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
    };
    const auto day = [](int day, int hour, int minute) {
        return days_from_date_time(QDateTime(QDate(2026, 3, day), QTime(hour, minute)));
    };
    // Near day 46088 neighbouring doubles lie about 0.6 microseconds apart, so a difference of two
    // stored times can fall slightly short of a whole second.
    const struct {
        double days;
        const char* shown;
    } cases[] = {
        {0, "0:00:00"},
        {span(0, 5, 15), "0:05:15"},
        {span(23, 59, 59), "23:59:59"},
        {1, "24:00:00"},
        {span(25, 3, 0), "25:03:00"},
        {span(73, 2, 3), "73:02:03"},
        {span(1000, 0, 0), "1000:00:00"},
        // The difference of two stored times, as the protocol takes it.
        {day(8, 10, 3) - day(7, 9, 0), "25:03:00"},
        {day(9, 0, 0) - day(7, 23, 59), "24:01:00"},
        // Parts of a second are dropped, as the clocks do; a span a hair short of a second is
        // one second.
        {span(0, 0, 59.4), "0:00:59"},
        {span(1, 0, 0) - 1e-12, "1:00:00"},
        {-span(0, 1, 30), "-0:01:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_duration(c.days), c.shown) << c.days;
    }
    // Declared after the loop, so the table above still runs under the earlier locale. Finnish
    // separates time parts with dots.
    const test::scoped_default_locale finnish{QLocale(QLocale::Finnish)};
    EXPECT_EQ(format_duration(span(25, 3, 0)), "25.03.00");
}

TEST(Formats, DateTimeLeavesOutMidnight) {
    const double evening = days_from_date_time(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 7)));
    EXPECT_EQ(format_date_time(evening), "07.03.26 21:05:07");
    // floor removes 21:05:07 and leaves the bare day.
    EXPECT_EQ(format_date_time(std::floor(evening)), "07.03.26");
}

} // namespace
} // namespace quilm
