// SPDX-License-Identifier: GPL-3.0-or-later
// The rebuild sums a session up in the database, so its aggregates run on every engine: what it
// rebuilds must be what the station counted while it weighed.
#include "test_database.h"

#include "db/data_modul.h"
#include "stations/formats.h"
#include "stations/station_state.h"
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
        vaha s;
        s.reference = QStringLiteral("O'Hara 7");
        s.qn = 500;
        s.pzo = 15;
        s.mean_net = s.min_net = s.max_net = s.qn;
        stations = {s};
        station_count = 1;
    }

    void TearDown() override { reset_station_state(); }

    std::optional<test_database> database;
    std::unique_ptr<TData_modul> data;
};

TEST_P(rebuild_on_engines, a_stored_session_is_rebuilt_to_the_counters_it_was_counted_to) {
    // Qn 500 and PZO 15: 485.00 conforms, 484.99 does not; 484.994 is stored as 484.99.
    const std::pair<std::int32_t, double> weighings[] = {
        {type_continuous, 485.0},     {type_continuous, 484.994}, {type_first_sample, 470.0},
        {type_continuous, 530.25},    {type_first_sample, 500.0}, {type_second_sample, 480.0},
        {type_second_sample, 484.99}, {type_continuous, 499.5},
    };
    vaha& s = stations[0];
    reload_statistics(*data, 0);
    for (const auto& [type, net] : weighings) {
        s.weigh_type = type;
        s.net = round_to_cents(net);
        s.brutto = s.net + 20;
        store_weighing(*data, 0);
        update_statistics(0);
    }
    const vaha counted = s;

    s.cont_count = s.cont_under = 0;
    s.sum_net = s.mean_dev = 0;
    s.mean_net = s.min_net = s.max_net = s.qn;
    s.samples[0].taken = s.samples[0].defects = s.samples[1].taken = s.samples[1].defects = 0;
    s.first_weighing_time = 0;
    reload_statistics(*data, 0);
    EXPECT_EQ(s.cont_count, 4);
    EXPECT_EQ(s.cont_under, 1);
    EXPECT_DOUBLE_EQ(s.sum_net, counted.sum_net);
    EXPECT_DOUBLE_EQ(s.mean_net, counted.mean_net);
    EXPECT_DOUBLE_EQ(s.mean_dev, counted.mean_dev);
    EXPECT_DOUBLE_EQ(s.min_net, 470);
    EXPECT_DOUBLE_EQ(s.max_net, 530.25);
    EXPECT_EQ(s.samples, counted.samples);
    EXPECT_EQ(s.samples[1].defects, 2);
    // Stored to the minute.
    EXPECT_NEAR(s.first_weighing_time, counted.first_weighing_time, 1.0 / 1440);
}

INSTANTIATE_TEST_SUITE_P(engines, rebuild_on_engines, testing::ValuesIn(test::all_engines),
                         [](const auto& info) { return test::engine_name(info.param); });

} // namespace
} // namespace quilm
