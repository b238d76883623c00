// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/tolerable_error.h"

#include <array>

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

} // namespace quilm
