// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace quilm {

// Weights are judged as exact decimal numbers: a net weight to the hundredth of a gram it is
// stored with, Qn and PZO to four decimals (the products window gives PZO up to four). Values
// from a thousand tonnes up are not converted; their ten-thousandths of a gram would no longer
// be whole numbers a double holds exactly.
inline constexpr double exact_magnitude = 1e9;

// The value in units of 10^-decimals (decimals 2 or 4), rounded as "%.*f" prints it; nothing
// for a value that is not finite or too large to convert exactly.
std::optional<std::int64_t> in_decimal_units(double value, int decimals);

} // namespace quilm
