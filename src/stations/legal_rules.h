// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three rules of the average system for prepackages, and the figures quality staff judge a
// session's continuous weighing by:
//   1. the mean of the net weights is not below Qn;
//   2. no more than 2.5 % of the packages lie below T1 = Qn - PZO;
//   3. no package lies below T2 = Qn - 2 PZO.
// Everything here is computed from counts and integer sums, so that the live station, the
// rebuild and the protocols window reach the same verdict from the same rows, exactly.

#include "stations/running_statistics.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace quilm {

// How a net weight stands to Qn - pzo_multiple * PZO (1 gives T1, 2 gives T2), compared as exact
// decimal numbers: the net weight to the hundredth of a gram, Qn and PZO to four decimals (see
// decimal_units.h). Values too large for that are compared as they are.
std::partial_ordering net_against_lower_limit(double net, double qn, double pzo, int pzo_multiple);

// A package that must not be sold: its net weight lies strictly below T2 = Qn - 2 PZO.
bool is_under_t2(double net, double qn, double pzo);

// Both limits judged at once, as a weighing is counted (running_statistics::count).
under_limits under_limits_of(double net, double qn, double pzo);

// The sample standard deviation (divisor n - 1) in grams of the counted net weights. n times
// the sum of squares minus the squared sum is formed in whole hundredths, so equal weights give
// exactly 0. None for fewer than two weights.
std::optional<double> sample_standard_deviation(const running_statistics& figures);

// The capability against the lower limit: (mean - T1) / 3s. None while s is missing or 0.
std::optional<double> cpk_against_t1(const running_statistics& figures, double qn, double pzo);

// The share of the counted packages under T1, in per cent; 0 without packages.
double share_under_t1_percent(const running_statistics& figures);

// Fewer packages than this make the share under T1 meaningless.
inline constexpr std::int32_t e_rules_minimum_count = 30;

enum class e_state {
    too_few, // fewer than 30 packages and none under T2: not judged yet (amber)
    met,     // all three rules hold (green)
    failed,  // a rule fails (red)
};

struct e_verdict {
    e_state state = e_state::too_few;
    // The rules that fail. The mean and the share are judged from 30 packages on; a package
    // under T2 fails the session at once, since no later package can make it saleable.
    bool mean_below_qn = false;
    bool share_under_t1_too_high = false;
    bool package_under_t2 = false;

    bool operator==(const e_verdict&) const = default;
};

// The verdict on the continuous weighings counted so far: the mean holds when sum >= n * Qn and
// the share when 40 * under T1 <= n, both in whole numbers, so a mean of exactly Qn and a share
// of exactly 2.5 % hold.
e_verdict judge_e_rules(const running_statistics& figures, double qn);

// "splněno", "nesplněno" or "nelze posoudit".
QString e_verdict_state_text(const e_verdict& verdict);
// The failing rules joined by commas ("průměr pod Qn, balení pod T2"), "méně než 30 balení"
// while too few packages are weighed, empty when the rules are met.
QString e_verdict_reason_text(const e_verdict& verdict);
// The verdict's colour as 0xRRGGBB: green when met, red when failed, amber while not judged.
std::uint32_t e_verdict_rgb(const e_verdict& verdict);
// Both in one: "℮ splněno", "℮ nesplněno: průměr pod Qn", "℮ nelze posoudit (méně než 30
// balení)".
QString e_verdict_text(const e_verdict& verdict);

} // namespace quilm
