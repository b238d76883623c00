// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_fixture.h"

#include "core/decimal_units.h"
#include "core/formats.h"
#include "db/database_error.h"
#include "stations/weighing_records.h"

namespace quilm {
namespace {

// Stores weighings as vazeni rows in the fixture's SQLite database and checks that a session's
// counters can be rebuilt from those rows. One station with Qn 500 and pzo 15 is used, so the
// lower limit is 485. The usual path is weighing(), which writes a row and then counts it,
// followed by clear_counters() and reload_statistics(), whose result is compared with the running
// figures. The clearing has to come before the reload, because a reload that finds no rows leaves
// the counters as they are.
class WeighingRecords : public station_test {
protected:
    // The base goes first: it brings the new database and a line without stations, into which the
    // one station is then put.
    void SetUp() override {
        station_test::SetUp();
        vaha s;
        s.reference = QStringLiteral("R1");
        s.qn = 500;
        s.pzo = 15;
        line.stations = {s};
    }

    // The reference is good as long as line.stations is not resized or assigned anew.
    vaha& station() { return line.stations[0]; }

    // Stores and counts one weighing as the evaluation does.
    void weighing(std::int32_t type, double net) {
        station().weigh_type = type;
        station().net = net;
        station().brutto = net + 20;
        // Storing comes before counting, because a row takes its number and mean from the counters
        // as they were before it: the first row gets number 0.
        store_weighing(*data, line.stations[0]);
        // A regulation mark belongs to one continuous row and is cleared once that row is stored.
        // A sample weighing leaves it set for the next continuous one.
        if (type == type_continuous) {
            station().regulation_mark = 0;
        }
        update_statistics(line.stations[0]);
    }

    // The session counters as a session start finds them before the rebuild.
    void clear_counters() {
        vaha& s = station();
        s.statistics = {};
        // Only the counts are reset. The other fields of a sample stay, so that whole samples can
        // be compared after a rebuild, and so do first_weighing_time and elapsed.
        for (acceptance_sample& sample : s.samples) {
            sample.taken = sample.defects = 0;
        }
    }
};

TEST_F(WeighingRecords, FirstContinuousRowOfANewReference) {
    reload_statistics(*data, line.stations[0]);
    weighing(type_continuous, 490);
    const std::vector<stored_row> rows = stored_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cislo, 0);
    EXPECT_DOUBLE_EQ(rows[0].prumer, 500);
    EXPECT_DOUBLE_EQ(rows[0].odchylka, 0);
    EXPECT_DOUBLE_EQ(rows[0].brutto, 510);
    EXPECT_EQ(rows[0].datum_cas.time().second(), 0);
    // The stored time has its seconds at zero and so lags the clock by up to a minute. The
    // difference is in days, and 2 / 1440 of a day is two minutes.
    EXPECT_LE(std::abs(days_from_date_time(rows[0].datum_cas) - now_as_days()), 2.0 / 1440);
    EXPECT_EQ(station().statistics.cont_count, 1);
    EXPECT_EQ(station().statistics.mean_net(), 490);
    EXPECT_EQ(station().statistics.mean_dev(500), -10);
}

// Before the first continuous weighing a session has no mean and no extremes; the first one is
// both extremes, whatever Qn is, and an acceptance weighing moves none of them.
TEST_F(WeighingRecords, ContinuousFiguresAreThoseOfThePackagesWeighed) {
    // A reference to the live counters, so the checks below see each weighing without fetching
    // them again.
    const running_statistics& figures = station().statistics;
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(figures.mean_net(), std::nullopt);
    EXPECT_EQ(figures.mean_dev(500), std::nullopt);
    EXPECT_EQ(figures.min_net(), std::nullopt);
    EXPECT_EQ(figures.max_net(), std::nullopt);
    weighing(type_first_sample, 470);
    EXPECT_EQ(figures.min_net(), std::nullopt);
    EXPECT_EQ(figures.mean_net(), std::nullopt);
    weighing(type_continuous, 504.78);
    EXPECT_EQ(figures.min_net(), 504.78);
    EXPECT_EQ(figures.max_net(), 504.78);
    EXPECT_EQ(figures.mean_net(), 504.78);
    weighing(type_second_sample, 530);
    weighing(type_continuous, 501.5);
    EXPECT_EQ(figures.min_net(), 501.5);
    EXPECT_EQ(figures.max_net(), 504.78);
    // The rows stored before the first continuous weighing hold Qn as the mean before it.
    EXPECT_DOUBLE_EQ(stored_rows().at(0).prumer, 500);
    EXPECT_DOUBLE_EQ(stored_rows().at(0).odchylka, 0);
    // Row 2 is the 530 g sample weighing. It carries the continuous mean so far, that of the
    // single 504.78 g package, and not its own net.
    EXPECT_DOUBLE_EQ(stored_rows().at(2).prumer, 504.78);
}

struct ordinal_case {
    std::int32_t type;
    std::int32_t expected_cislo;
    std::int32_t expected_mark;
};

class RowOrdinals : public WeighingRecords, public testing::WithParamInterface<ordinal_case> {};

// The three counters start at different values, so a row numbered from the wrong one shows at
// once. The mark of -1 is set for all types, but a sample row must store 0.
TEST_P(RowOrdinals, CountWeighingsOfTheSameTypeAndMarkOnlyContinuousRows) {
    station().statistics.cont_count = 10;
    station().samples[0].taken = 4;
    station().samples[1].taken = 7;
    station().regulation_mark = -1;
    station().weigh_type = GetParam().type;
    store_weighing(*data, line.stations[0]);
    ASSERT_EQ(stored_rows().size(), 1u);
    EXPECT_EQ(stored_rows()[0].typ, GetParam().type);
    EXPECT_EQ(stored_rows()[0].cislo, GetParam().expected_cislo);
    EXPECT_EQ(stored_rows()[0].regulace, GetParam().expected_mark);
}

INSTANTIATE_TEST_SUITE_P(Table, RowOrdinals,
                         testing::Values(ordinal_case{type_continuous, 10, -1},
                                         ordinal_case{type_first_sample, 4, 0},
                                         ordinal_case{type_second_sample, 7, 0}));

TEST_F(WeighingRecords, NumbersAreStoredToTwoDecimals) {
    struct rounding {
        double value;
        double stored;
    };
    // 123.455 has no exact double; the nearest lies slightly below it and goes down to 123.45. The
    // double for -0.005 lies slightly beyond half a cent and goes away from zero to -0.01.
    for (const rounding r :
         {rounding{123.456, 123.46}, rounding{123.454, 123.45}, rounding{123.455, 123.45},
          rounding{-0.005, -0.01}, rounding{-1.004, -1.0}}) {
        EXPECT_DOUBLE_EQ(round_to_cents(r.value), r.stored) << r.value;
    }
    station().net = 123.456;
    station().brutto = 143.454;
    // A mean of 500.00333...
    station().statistics.count(50001, {});
    // One package of 50001 cents and two of 50000 give 150001 / 3 = 50000.33 cents. The mean is
    // thus stored as 500.0 and its deviation from Qn, 0.0033, as 0.0.
    station().statistics.count(50000, {}, 2);
    store_weighing(*data, line.stations[0]);
    const stored_row row = stored_rows().at(0);
    EXPECT_DOUBLE_EQ(row.netto, 123.46);
    EXPECT_DOUBLE_EQ(row.brutto, 143.45);
    EXPECT_DOUBLE_EQ(row.prumer, 500.0);
    EXPECT_DOUBLE_EQ(row.odchylka, 0.0);
}

TEST_F(WeighingRecords, OnlyNetStrictlyBelowTheLowerLimitCountsUnder) {
    struct limit_case {
        std::int32_t type;
        double net;
        int under;
    };
    // 500 - 15 = 485 is the limit itself and still passes, while one cent less counts as under,
    // for continuous weighings (type 0) and both samples (types 1 and 2) alike.
    for (const limit_case c :
         {limit_case{0, 485.00, 0}, limit_case{0, 484.99, 1}, limit_case{1, 485.00, 0},
          limit_case{1, 484.99, 1}, limit_case{2, 485.00, 0}, limit_case{2, 484.99, 1}}) {
        // Without this the under counts of earlier cases of the same type would add to the next
        // one.
        clear_counters();
        weighing(c.type, c.net);
        const int counted = c.type == 0 ? station().statistics.cont_under
                                        : sample_of_type(station(), c.type).defects;
        EXPECT_EQ(counted, c.under) << c.type << " " << c.net;
    }
}

TEST_F(WeighingRecords, RebuildGivesTheCountersOfTheRunningSession) {
    reload_statistics(*data, line.stations[0]);
    weighing(type_continuous, 490);
    weighing(type_continuous, 484.5);
    weighing(type_first_sample, 470);
    weighing(type_continuous, 530.25);
    weighing(type_first_sample, 500);
    weighing(type_second_sample, 480);
    // A copy and not a reference, since clear_counters() empties the station itself.
    const vaha counted = station();

    clear_counters();
    // clear_counters() leaves this time alone, so it is zeroed here to show that the rebuild
    // restores it from the rows.
    station().first_weighing_time = 0;
    reload_statistics(*data, line.stations[0]);
    const vaha& rebuilt = station();
    EXPECT_EQ(rebuilt.statistics.cont_count, 3);
    EXPECT_EQ(rebuilt.statistics.cont_under, 1);
    EXPECT_EQ(rebuilt.statistics.sum_net_cents, counted.statistics.sum_net_cents);
    EXPECT_EQ(rebuilt.statistics, counted.statistics);
    // The sample weighing of 470 g is no continuous minimum.
    EXPECT_EQ(rebuilt.statistics.min_net(), 484.5);
    EXPECT_EQ(rebuilt.statistics.max_net(), 530.25);
    EXPECT_EQ(rebuilt.samples, counted.samples);
    EXPECT_EQ(rebuilt.samples[0].taken, 2);
    EXPECT_EQ(rebuilt.samples[0].defects, 1);
    EXPECT_EQ(rebuilt.samples[1].defects, 1);
    // The rows hold no seconds, so the rebuilt start may differ from the running one by up to a
    // minute.
    EXPECT_NEAR(rebuilt.first_weighing_time, counted.first_weighing_time, 1.0 / 1440);
    EXPECT_GE(rebuilt.elapsed, 0);
}

// Added one after the other as grams these nets give 2963.9900000000002; summed in another
// order, or with a compensated sum, 2963.99. The rebuild must give the running figures bit for
// bit whatever order it reads the rows in, or the next package after a restart could be
// answered with the other beep.
TEST_F(WeighingRecords, RebuildGivesTheRunningFiguresBitForBit) {
    reload_statistics(*data, line.stations[0]);
    const double nets[] = {492.95, 486.03, 506.04, 482.9, 501.44, 494.63};
    for (double net : nets) {
        weighing(type_continuous, net);
        weighing(type_first_sample, 500);
        // Another scale's session in between.
        sql(QStringLiteral("insert into vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, "
                           "Brutto, Datum_cas, Prumer_vazeni, Odchylka_prumeru, "
                           "Regulacni_zaznam) values (0, 'R0', 0, 480, 500, ?, 500, 0, 0)"),
            {QDateTime::currentDateTime()});
    }
    const vaha counted = station();
    // The nets add up to 2963.99 g. Whole cents give the same sum in any order, which is what
    // makes an exact comparison possible below.
    ASSERT_EQ(counted.statistics.sum_net_cents, 296399);

    clear_counters();
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(station().statistics.cont_count, 6);
    EXPECT_EQ(station().statistics.sum_net_cents, counted.statistics.sum_net_cents);
    EXPECT_EQ(station().statistics, counted.statistics);
    EXPECT_EQ(station().statistics.mean_net(), counted.statistics.mean_net());
}

// The ten rows are numbered 0 to 9. The rebuilt count of 10 becomes the next row's number, so the
// numbering goes on without a gap or a repeat.
TEST_F(WeighingRecords, ContinuedReferenceGoesOnCounting) {
    for (int i = 0; i < 10; ++i) {
        weighing(type_continuous, 500 + i);
    }
    clear_counters();
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(station().statistics.cont_count, 10);
    weighing(type_continuous, 501);
    EXPECT_EQ(stored_rows().back().cislo, 10);
}

TEST_F(WeighingRecords, RebuildOfAcceptanceRowsGivesNoContinuousFigures) {
    weighing(type_first_sample, 490);
    weighing(type_first_sample, 480);
    clear_counters();
    reload_statistics(*data, line.stations[0]);
    // Two sample rows must leave the continuous figures equal to fresh ones, with no mean or
    // minimum. Of the samples, 480 is below 485 and is a defect, 490 is not.
    EXPECT_EQ(station().statistics, running_statistics{});
    EXPECT_EQ(station().statistics.mean_net(), std::nullopt);
    EXPECT_EQ(station().statistics.min_net(), std::nullopt);
    EXPECT_EQ(station().samples[0].taken, 2);
    EXPECT_EQ(station().samples[0].defects, 1);
}

// The planted count of 4 and elapsed of 0.5 must survive: with no rows to read, the reload sets
// first_weighing_time and leaves these two alone.
TEST_F(WeighingRecords, RebuildWithoutRowsOnlyStartsTheClock) {
    station().statistics.cont_count = 4;
    station().elapsed = 0.5;
    const double before = now_as_days();
    reload_statistics(*data, line.stations[0]);
    EXPECT_GE(station().first_weighing_time, before);
    EXPECT_LE(station().first_weighing_time, now_as_days());
    EXPECT_EQ(station().statistics.cont_count, 4);
    EXPECT_DOUBLE_EQ(station().elapsed, 0.5);
}

// The 490 g package passed against 485 when it was weighed. The rebuild compares the stored net
// with the limit of the moment, 500 - 5 = 495, and so counts it as under.
TEST_F(WeighingRecords, RebuildJudgesAgainstTheCurrentProduct) {
    weighing(type_continuous, 490);
    clear_counters();
    station().pzo = 5; // lower limit now 495
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(station().statistics.cont_under, 1);
}

TEST_F(WeighingRecords, AReferenceWithApostrophesIsStoredFoundAndRebuilt) {
    const QString tricky = QStringLiteral("O'Neil's '; drop table vazeni; --");
    // This is what the tricky reference would shrink to if it ended at its first apostrophe. Were
    // this row taken into the rebuild, the count would be 3 and the minimum 400.
    station().reference = QStringLiteral("O");
    weighing(type_continuous, 400); // another session's row
    station().reference = tricky;
    clear_counters();
    weighing(type_continuous, 490);
    weighing(type_continuous, 510);
    EXPECT_EQ(stored_rows().size(), 3u);
    EXPECT_EQ(stored_rows()[1].reference, tricky);

    clear_counters();
    reload_statistics(*data, line.stations[0]);
    EXPECT_EQ(station().statistics.cont_count, 2);
    EXPECT_EQ(station().statistics.mean_net(), 500);
    EXPECT_EQ(station().statistics.min_net(), 490);
}

// With the table gone both the insert and the reading must throw. In weighing() such a throw
// leaves before update_statistics, so a package without a row is not counted.
TEST_F(WeighingRecords, AFailedInsertRaisesAndCountsNothing) {
    sql(QStringLiteral("drop table vazeni"));
    station().net = 490;
    EXPECT_THROW(store_weighing(*data, line.stations[0]), database_error);
    EXPECT_THROW(reload_statistics(*data, line.stations[0]), database_error);
}

TEST(FormatDatumCas, WritesNumbersWithoutLeadingZeros) {
    struct datum_case {
        QDateTime moment;
        const char* text;
    };
    for (const datum_case& c :
         {datum_case{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42)), "2026-3-7 9.5"},
          datum_case{QDateTime(QDate(2026, 12, 25), QTime(23, 59, 59)), "2026-12-25 23.59"},
          datum_case{QDateTime(QDate(2027, 1, 1), QTime(0, 0)), "2027-1-1 0.0"}}) {
        // The moment passes through its value in days as a double. Seconds are dropped and not
        // rounded: 23:59:59 stays 23.59 on the same date, and 9:05:42 becomes 9.5.
        EXPECT_EQ(format_datum_cas(days_from_date_time(c.moment)), c.text);
    }
}

} // namespace
} // namespace quilm
