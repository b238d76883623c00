// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/acceptance_plan.h"

#include <gtest/gtest.h>

namespace quilm {
namespace {

// Checks which sampling plan set_acceptance_plan() writes into a station record for a given lot
// size. Each case pairs a lot with the row expected for it, and lots at both ends of a row pin
// down its bounds. The remaining tests cover lots outside the table, which must leave the record's
// plan alone, and counters already running.
struct plan_case {
    std::int32_t lot;
    acceptance_sample first;
    acceptance_sample second;
    std::int32_t mean_sample_size;
    double mean_factor;
};

// The counters are zero because whole samples are compared and the tests using this start from a
// fresh record.
acceptance_sample numbers(std::int32_t n, std::int32_t c, std::int32_t r) {
    return {.taken = 0, .defects = 0, .size = n, .accept_number = c, .reject_number = r};
}

class PlanRows : public testing::TestWithParam<plan_case> {};

TEST_P(PlanRows, BoundsSelectTheirRow) {
    const plan_case& c = GetParam();
    vaha v;
    v.acceptance_lot = c.lot;
    set_acceptance_plan(v);
    EXPECT_EQ(v.samples[0], c.first);
    EXPECT_EQ(v.samples[1], c.second);
    EXPECT_EQ(v.mean_sample_size, c.mean_sample_size);
    EXPECT_DOUBLE_EQ(v.mean_factor, c.mean_factor);
}

// The lot of 0 is only a filler; at() copies the row and puts the real lot in.
const plan_case small_lot{0, numbers(30, 1, 3), numbers(30, 4, 5), 30, 0.503};
const plan_case middle_lot{0, numbers(50, 2, 5), numbers(50, 6, 7), 50, 0.379};
const plan_case large_lot{0, numbers(80, 3, 7), numbers(80, 8, 9), 50, 0.379};

plan_case at(std::int32_t lot, plan_case row) {
    row.lot = lot;
    return row;
}

INSTANTIATE_TEST_SUITE_P(Table, PlanRows,
                         testing::Values(at(100, small_lot), at(500, small_lot),
                                         at(501, middle_lot), at(3200, middle_lot),
                                         at(3201, large_lot), at(100000, large_lot)));

class LotsOutsideThePlan : public testing::TestWithParam<std::int32_t> {};

TEST_P(LotsOutsideThePlan, LeaveThePreviousPlan) {
    vaha v;
    // 600 selects the middle row first, so that a plan wrongly cleared or replaced would differ
    // from `before`.
    v.acceptance_lot = 600;
    set_acceptance_plan(v);
    const vaha before = v;
    v.acceptance_lot = GetParam();
    set_acceptance_plan(v);
    EXPECT_EQ(v.samples, before.samples);
    EXPECT_EQ(v.mean_sample_size, before.mean_sample_size);
    EXPECT_EQ(v.mean_factor, before.mean_factor);
}

// 99 and 100001 lie one step outside the table's range of 100 to 100000.
INSTANTIATE_TEST_SUITE_P(Table, LotsOutsideThePlan, testing::Values(99, 0, 100001, -1));

TEST(AcceptancePlan, KeepsCountersAndIsIdempotent) {
    vaha v;
    v.acceptance_lot = 250;
    v.samples[0].taken = 12;
    v.samples[0].defects = 2;
    v.samples[1].taken = 3;
    set_acceptance_plan(v);
    const vaha once = v;
    set_acceptance_plan(v);
    EXPECT_EQ(v, once);
    EXPECT_EQ(v.samples[0].taken, 12);
    EXPECT_EQ(v.samples[0].defects, 2);
    EXPECT_EQ(v.samples[1].taken, 3);
}

} // namespace
} // namespace quilm
