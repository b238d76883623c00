// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/acceptance_plan.h"

#include <array>

namespace quilm {
namespace {

// Keeps the sampling plan as a fixed table and copies the row matching a lot size into a station's
// record. Checking for a plan and applying one go through the same lookup, so they agree on which
// lots have a row.
acceptance_sample plan_sample(std::int32_t n, std::int32_t c, std::int32_t r) {
    return {.taken = 0, .defects = 0, .size = n, .accept_number = c, .reject_number = r};
}

// Lots above 3200 keep the mean test of the middle row (50 packages, k = 0.379).
const std::array<acceptance_plan, 3>& plan_table() {
    // Static storage keeps the rows alive for the spans handed out. In the first row, 2 defects
    // among 30 lie between accepting at 1 and rejecting at 3, which leaves the decision to the
    // second sample.
    static const std::array<acceptance_plan, 3> table{{
        {100, 500, plan_sample(30, 1, 3), plan_sample(30, 4, 5), 30, 0.503},
        {501, 3200, plan_sample(50, 2, 5), plan_sample(50, 6, 7), 50, 0.379},
        {3201, 100000, plan_sample(80, 3, 7), plan_sample(80, 8, 9), 50, 0.379},
    }};
    return table;
}

// Copies field by field because assigning the whole sample would reset its running counts to the
// table's zeros.
void copy_plan_numbers(acceptance_sample& target, const acceptance_sample& plan) {
    target.size = plan.size;
    target.accept_number = plan.accept_number;
    target.reject_number = plan.reject_number;
}

} // namespace

std::span<const acceptance_plan> acceptance_plans() {
    return plan_table();
}

std::optional<acceptance_plan> find_acceptance_plan(std::int32_t lot_size) {
    // A lot of -1 becomes 4294967295, beyond the last row's upper limit.
    const auto lot = static_cast<std::uint32_t>(lot_size);
    for (const acceptance_plan& row : plan_table()) {
        if (lot >= row.lot_from && lot <= row.lot_to) {
            return row;
        }
    }
    return std::nullopt;
}

bool has_acceptance_plan(const vaha& v) {
    return find_acceptance_plan(v.acceptance_lot).has_value();
}

void set_acceptance_plan(vaha& v) {
    const std::optional<acceptance_plan> plan = find_acceptance_plan(v.acceptance_lot);
    // Returns before the first write, so a record is not left with part of a plan.
    if (!plan) {
        return;
    }
    copy_plan_numbers(v.samples[0], plan->first);
    copy_plan_numbers(v.samples[1], plan->second);
    v.mean_sample_size = plan->mean_sample_size;
    v.mean_factor = plan->mean_factor;
}

} // namespace quilm
