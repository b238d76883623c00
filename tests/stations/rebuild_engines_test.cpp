// SPDX-License-Identifier: GPL-3.0-or-later
// The rebuild sums a session up in the database, so its aggregates run on every engine: what it
// rebuilds must be what the station counted while it weighed.
#include "test_database.h"

#include "core/decimal_units.h"
#include "core/formats.h"
#include "db/data_modul.h"
#include "stations/vaha.h"
#include "stations/weighing_records.h"

#include <gtest/gtest.h>

#include <optional>

namespace quilm {
namespace {

using test::test_database;
using test::test_engine;

class rebuild_on_engines : public testing::TestWithParam<test_engine> {
protected:
    void SetUp() override {
        if (const QString why = test::engine_unavailable(GetParam()); !why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        database.emplace(GetParam(), 3);
        data = std::make_unique<TData_modul>(database->location(), 3);
        station.reference = QStringLiteral("O'Hara 7");
        station.qn = 500;
        station.pzo = 15;
    }

    std::optional<test_database> database;
    // Declared after database, so it is destroyed first and never outlives the database it was
    // opened on.
    std::unique_ptr<TData_modul> data;
    vaha station;
};

TEST_P(rebuild_on_engines, a_stored_session_is_rebuilt_to_the_counters_it_was_counted_to) {
    // Qn 500 and PZO 15: 485.00 conforms, 484.99 does not; 484.994 is stored as 484.99.
    const std::pair<std::int32_t, double> weighings[] = {
        {type_continuous, 485.0},     {type_continuous, 484.994}, {type_first_sample, 470.0},
        {type_continuous, 530.25},    {type_first_sample, 500.0}, {type_second_sample, 480.0},
        {type_second_sample, 484.99}, {type_continuous, 499.5},
    };
    vaha& s = station;
    reload_statistics(*data, s);
    for (const auto& [type, net] : weighings) {
        s.weigh_type = type;
        s.net = round_to_cents(net);
        s.brutto = s.net + 20;
        store_weighing(*data, s);
        update_statistics(s);
    }
    const vaha counted = s;

    s.statistics = {};
    s.samples[0].taken = s.samples[0].defects = s.samples[1].taken = s.samples[1].defects = 0;
    s.first_weighing_time = 0;
    reload_statistics(*data, s);
    EXPECT_EQ(s.statistics.cont_count, 4);
    EXPECT_EQ(s.statistics.cont_under, 1);
    EXPECT_EQ(s.statistics.sum_net_cents, counted.statistics.sum_net_cents);
    EXPECT_EQ(s.statistics, counted.statistics);
    // The sample weighings of 470 g and 480 g are no continuous minimum.
    EXPECT_EQ(s.statistics.min_net(), 484.99);
    EXPECT_EQ(s.statistics.max_net(), 530.25);
    EXPECT_EQ(s.samples, counted.samples);
    EXPECT_EQ(s.samples[1].defects, 2);
    // Stored to the minute.
    EXPECT_NEAR(s.first_weighing_time, counted.first_weighing_time, 1.0 / 1440);
}

INSTANTIATE_TEST_SUITE_P(engines, rebuild_on_engines, testing::ValuesIn(test::all_engines),
                         [](const auto& info) { return test::engine_name(info.param); });

} // namespace
} // namespace quilm
