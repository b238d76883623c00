// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Net weights at and around the lower limit T1 = Qn - PZO, for every place that judges a
// package against it: the terminal's answer, the running counters, the statistics rebuild, the
// protocols window and the protocol workbook. Net weights are held to the hundredth of a gram;
// PZO may have three or four decimals (the products window computes it as a percentage of Qn),
// so T1 can lie between two hundredths and must not be rounded to either.

#include <array>
#include <ostream>

namespace quilm::test {

struct lower_limit_case {
    double qn;
    double tare;
    double pzo;
    double net;
    bool answered_under; // "pod toleranci" on the terminal: net at or below T1
    int counted_under;   // nonconforming: net strictly below T1
};

inline std::ostream& operator<<(std::ostream& out, const lower_limit_case& c) {
    return out << "Qn " << c.qn << " tare " << c.tare << " PZO " << c.pzo << " net " << c.net;
}

inline constexpr std::array lower_limit_cases{
    // On T1 or a hundredth away, although the subtractions that give net and T1 round in
    // binary to either side.
    lower_limit_case{500, 27.04, 15, 485.00, true, 0},
    lower_limit_case{500, 27.07, 15, 485.00, true, 0},
    lower_limit_case{100.07, 0, 0.15, 99.92, true, 0},
    lower_limit_case{500, 27.04, 15, 484.99, true, 1},
    lower_limit_case{500, 27.07, 15, 485.01, false, 0},
    lower_limit_case{100.07, 0, 0.15, 99.91, true, 1},
    // T1 167.125: 167.12 lies under it, 167.13 above.
    lower_limit_case{175, 10, 7.875, 167.12, true, 1},
    lower_limit_case{175, 10, 7.875, 167.13, false, 0},
    // T1 119.375: 119.38 conforms.
    lower_limit_case{125, 5, 5.625, 119.38, false, 0},
    lower_limit_case{125, 5, 5.625, 119.37, true, 1},
    // T1 45.409.
    lower_limit_case{49.9, 3.2, 4.491, 45.41, false, 0},
    lower_limit_case{49.9, 3.2, 4.491, 45.40, true, 1},
    // T1 30.3003, four decimals.
    lower_limit_case{33.3, 2, 2.9997, 30.30, true, 1},
    lower_limit_case{33.3, 2, 2.9997, 30.31, false, 0},
};

} // namespace quilm::test
