// SPDX-License-Identifier: GPL-3.0-or-later
// What the overview and the panel say a station is doing.
#include "stations/acceptance_plan.h"
#include "stations/station_status.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quilm {

// Builds station states by hand and checks the activity, sample number and verdict that status_of
// reads from them, and how contact_of weighs the adapter against the terminal. A table row passes
// through one parameterised test: its counts go into a fresh vaha that has the plan for a lot of
// 300, and the resulting status is compared with the row's expectation. No database, ring or view
// takes part. The operator prints an activity as its number in failing assertions.
std::ostream& operator<<(std::ostream& out, station_activity a) {
    return out << static_cast<int>(a);
}

namespace {

// The name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores. Rows without a decided sample still fill in a verdict, which is not compared.
struct status_case {
    const char* name;
    bool running;
    std::int32_t weigh_type;
    acceptance_sample first;  // taken and defects; the plan of a lot of 300 (30: c1 1, r1 3)
    acceptance_sample second; // (30: c2 4, r2 5, defects of both samples together)
    bool confirmation_pending;
    station_activity activity;
    std::int32_t sample_number;
    lot_verdict verdict; // of a decided sample
};

acceptance_sample counts(std::int32_t taken, std::int32_t defects) {
    return {.taken = taken, .defects = defects};
}

class StationStatus : public testing::TestWithParam<status_case> {};

TEST_P(StationStatus, FollowsTheSessionTheSamplesAndThePackageOnTheScale) {
    const status_case& c = GetParam();
    vaha station;
    station.running = c.running;
    station.weigh_type = c.weigh_type;
    station.acceptance_lot = 300;
    // The plan comes before the counts, so the counts below stand whatever this call writes into
    // the samples.
    set_acceptance_plan(station);
    station.samples[0].taken = c.first.taken;
    station.samples[0].defects = c.first.defects;
    station.samples[1].taken = c.second.taken;
    station.samples[1].defects = c.second.defects;
    station.confirmation_pending = c.confirmation_pending;

    const station_status status = status_of(station);
    EXPECT_EQ(status.activity, c.activity);
    EXPECT_EQ(status.sample_number, c.sample_number);
    // Sample numbers start at 1 and the array at 0. Number 0, expected for a stopped or continuous
    // station, has no sample and would index before the array.
    if (c.sample_number > 0) {
        EXPECT_EQ(status.sample, station.samples[c.sample_number - 1]);
    }
    if (c.activity == station_activity::sample_decided) {
        EXPECT_EQ(status.verdict, c.verdict);
    }
}

const auto accepted = lot_verdict::accepted;
const auto rejected = lot_verdict::rejected;

// The limits traced through the rows: 1 defect in 30 is within c1 1 and accepts, 3 reach r1 3 and
// reject, 2 lie between, so sample 2 is due although weigh_type still names the first. In the
// second sample the defects add up: 2 + 2 = 4 is within c2 4, 2 + 3 = 5 reaches r2 5. The first
// two rows carry a full sample and a pending confirmation to show that stopped and continuous take
// precedence over both.
INSTANTIATE_TEST_SUITE_P(
    Table, StationStatus,
    testing::Values(
        status_case{"stopped",
                    false,
                    type_first_sample,
                    counts(30, 0),
                    {},
                    true,
                    station_activity::stopped,
                    0,
                    accepted},
        status_case{"continuous",
                    true,
                    type_continuous,
                    counts(30, 0),
                    {},
                    true,
                    station_activity::continuous,
                    0,
                    accepted},
        status_case{"first_sample_weighed",
                    true,
                    type_first_sample,
                    counts(12, 1),
                    {},
                    false,
                    station_activity::sampling,
                    1,
                    accepted},
        status_case{"first_sample_waits_for_confirmation",
                    true,
                    type_first_sample,
                    counts(12, 1),
                    {},
                    true,
                    station_activity::awaiting_confirmation,
                    1,
                    accepted},
        status_case{"first_sample_accepts",
                    true,
                    type_first_sample,
                    counts(30, 1),
                    {},
                    false,
                    station_activity::sample_decided,
                    1,
                    accepted},
        // A complete sample stores nothing more: a package waiting on it does not matter.
        status_case{"first_sample_rejects",
                    true,
                    type_first_sample,
                    counts(30, 3),
                    {},
                    true,
                    station_activity::sample_decided,
                    1,
                    rejected},
        status_case{"first_sample_calls_for_the_second", true, type_first_sample, counts(30, 2),
                    counts(0, 0), false, station_activity::sampling, 2, accepted},
        status_case{"second_sample_waits_for_confirmation", true, type_second_sample, counts(30, 2),
                    counts(7, 1), true, station_activity::awaiting_confirmation, 2, accepted},
        status_case{"second_sample_accepts_on_both_together", true, type_second_sample,
                    counts(30, 2), counts(30, 2), false, station_activity::sample_decided, 2,
                    accepted},
        status_case{"second_sample_rejects_on_both_together", true, type_second_sample,
                    counts(30, 2), counts(30, 3), false, station_activity::sample_decided, 2,
                    rejected}),
    [](const auto& info) { return std::string(info.param.name); });

// terminal_ok decides between answering and silent while the adapter is there; without the adapter
// the flag is ignored and both of its values give no_adapter.
TEST(TerminalContact, TheAdapterGoesBeforeTheTerminal) {
    vaha station;
    station.terminal_ok = true;
    EXPECT_EQ(contact_of(station, true), terminal_contact::answering);
    EXPECT_EQ(contact_of(station, false), terminal_contact::no_adapter);
    station.terminal_ok = false;
    EXPECT_EQ(contact_of(station, true), terminal_contact::silent);
    EXPECT_EQ(contact_of(station, false), terminal_contact::no_adapter);
}

} // namespace
} // namespace quilm
