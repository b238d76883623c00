// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/tolerable_error.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace quilm {
namespace {

// A band from its lower bound up to the next band's: either a share of Qn in per cent or a fixed
// number of grams.
struct error_band {
    double from;
    double percent;
    double grams;
};

constexpr std::array bands{
    error_band{5.0, 9.0, 0.0},    error_band{50.0, 0.0, 4.5},  error_band{100.0, 4.5, 0.0},
    error_band{200.0, 0.0, 9.0},  error_band{300.0, 3.0, 0.0}, error_band{500.0, 0.0, 15.0},
    error_band{1000.0, 1.5, 0.0},
};
constexpr double bands_end = 10000.0;

// The directive's rows in exact units: Qn in ten-thousandths of a gram up to and including
// `up_to`, and either a share in tenths of a per cent or a fixed error in tenths of a gram.
struct directive_row {
    std::int64_t up_to;
    std::int64_t tenths_of_percent;
    std::int64_t tenths_of_gram;
};

constexpr std::int64_t per_gram = 10'000;
constexpr std::array directive_rows{
    directive_row{50 * per_gram, 90, 0},     directive_row{100 * per_gram, 0, 45},
    directive_row{200 * per_gram, 45, 0},    directive_row{300 * per_gram, 0, 90},
    directive_row{500 * per_gram, 30, 0},    directive_row{1'000 * per_gram, 0, 150},
    directive_row{10'000 * per_gram, 15, 0}, directive_row{15'000 * per_gram, 0, 1'500},
};
constexpr std::int64_t directive_from = 5 * per_gram;
constexpr std::int64_t above_last_row_tenths_of_percent = 10;

// Beyond a thousand tonnes the products table holds no real Qn; the limit keeps every product
// below inside the integers.
constexpr double largest_qn = 1e9;

// Qn in ten-thousandths of a gram times a share in tenths of a per cent is the error in
// 10^-7 g; rounded up to tenths of a gram.
std::int64_t share_in_tenths_of_gram(std::int64_t qn_units, std::int64_t tenths_of_percent) {
    constexpr std::int64_t per_tenth_of_gram = 1'000'000;
    return (qn_units * tenths_of_percent + per_tenth_of_gram - 1) / per_tenth_of_gram;
}

} // namespace

double vrat_odchylku(double qn) {
    if (!(qn >= bands.front().from && qn < bands_end)) {
        return 0.0;
    }
    auto band = bands.rbegin();
    while (qn < band->from) {
        ++band;
    }
    return band->percent > 0.0 ? qn / 100.0 * band->percent : band->grams;
}

double directive_tolerable_error(double qn) {
    if (!(std::isfinite(qn) && qn < largest_qn)) {
        return 0.0;
    }
    const std::int64_t units = std::llround(qn * per_gram);
    if (units < directive_from) {
        return 0.0;
    }
    std::int64_t tenths = share_in_tenths_of_gram(units, above_last_row_tenths_of_percent);
    for (const directive_row& row : directive_rows) {
        if (units <= row.up_to) {
            tenths = row.tenths_of_percent > 0
                         ? share_in_tenths_of_gram(units, row.tenths_of_percent)
                         : row.tenths_of_gram;
            break;
        }
    }
    return static_cast<double>(tenths) / 10.0;
}

double tolerable_error(double qn, tne_rule rule) {
    return rule == tne_rule::directive ? directive_tolerable_error(qn) : vrat_odchylku(qn);
}

} // namespace quilm
