// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/decimal_units.h"

#include <charconv>
#include <cmath>

namespace quilm {
namespace {

// Up to a thousand tonnes the ten-thousandths of a gram are far inside the integers a double
// holds exactly.
constexpr double exact_magnitude = 1e9;

} // namespace

std::optional<std::int64_t> in_decimal_units(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= exact_magnitude) {
        return std::nullopt;
    }
    const double scaled = value * (decimals == 2 ? 1e2 : 1e4);
    const double nearest = std::nearbyint(scaled);
    // The multiplication errs by far less than a thousandth of a unit here, so a product this
    // close to a whole number rounds to it: the common case of a weight given to its decimals.
    if (std::fabs(scaled - nearest) < 0.25) {
        return static_cast<std::int64_t>(nearest);
    }
    // Otherwise the correctly rounded decimal form decides (to_chars ignores the locale).
    char text[64];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::int64_t units = 0;
    for (const char* c = text; c != printed.ptr; ++c) {
        if (*c >= '0' && *c <= '9') {
            units = units * 10 + (*c - '0');
        }
    }
    return text[0] == '-' ? -units : units;
}

double round_to_cents(double value) {
    // Printed and read back with to_chars/from_chars, which ignore the process locale.
    char text[400];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    double rounded = value;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

} // namespace quilm
