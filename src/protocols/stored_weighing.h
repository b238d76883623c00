// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <cstdint>
#include <vector>

namespace quilm {

// One stored weighing row (table vazeni) as the evaluation reads it.
struct stored_weighing {
    std::int32_t type = 0;       // Typ_vazeni: 0 continuous, 1 first sample, 2 second sample
    double net = 0;              // Netto, grams
    double time = 0;             // Datum_cas as a day count
    std::int32_t regulation = 0; // Regulacni_zaznam: 1 plus correction, -1 minus correction
    double running_mean = 0;     // Prumer_vazeni: the average before this weighing counted

    bool operator==(const stored_weighing&) const = default;
};

// The rows of one session in the order they were stored.
using weighing_rows = std::vector<stored_weighing>;

} // namespace quilm
