// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quilm {

// One row of the acceptance sampling plan: a double sampling plan by attributes (the counting
// numbers of the EU plan for non-destructive testing) and the mean criterion's sample size and
// factor. The second sample's numbers count the defects of both samples together; r2 = c2 + 1,
// so the second sample always decides.
struct acceptance_plan {
    std::uint32_t lot_from = 0; // lot sizes lot_from..lot_to, both inclusive
    std::uint32_t lot_to = 0;
    acceptance_sample first;  // only size, accept_number and reject_number are used
    acceptance_sample second; // likewise
    std::int32_t mean_sample_size = 0;
    double mean_factor = 0;

    bool operator==(const acceptance_plan&) const = default;
};

// The rows of the plan, smallest lots first; they cover one unbroken range of lot sizes.
std::span<const acceptance_plan> acceptance_plans();

// The plan row for a lot size (the maximum hourly production). The size is compared as an
// unsigned number, so a negative value lies in no row. None outside 100..100000.
std::optional<acceptance_plan> find_acceptance_plan(std::int32_t lot_size);

// True when the record's `acceptance_lot` selects a plan row. Without one the samples have no
// size: a sample would store nothing and count as complete at once.
bool has_acceptance_plan(const vaha& v);

// Writes the plan of the record's `acceptance_lot` into its samples (size, acceptance and
// rejection numbers), `mean_sample_size` and `mean_factor`. The samples' `taken` and `defects`
// are not touched; a lot size in no row leaves the record as it was.
void set_acceptance_plan(vaha& v);

} // namespace quilm
