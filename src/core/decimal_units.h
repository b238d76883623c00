// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace quilm {

// Weights compared or summed exactly are taken as whole numbers of their decimal units: net
// weights in hundredths of a gram (the unit they are stored in), Qn and PZO in ten-thousandths
// (the products window gives PZO up to four decimals).

// The value in units of 10^-decimals (decimals 2 or 4), rounded as "%.*f" prints it; nothing
// for a value that is not finite or too large to handle exactly (a thousand tonnes and more).
std::optional<std::int64_t> in_decimal_units(double value, int decimals);

// A number as a weighing is stored: rounded to two decimals the way "%.2f" prints it.
double round_to_cents(double value);

} // namespace quilm
