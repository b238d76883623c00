// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three rules of the average system for prepackages, and the figures quality staff judge a
// session's continuous weighing by:
//   1. the mean of the net weights is not below Qn;
//   2. no more than 2.5 % of the packages lie below T1 = Qn - PZO;
//   3. no package lies below T2 = Qn - 2 PZO.
// Everything here is computed from counts and integer sums, so that the live station, the
// rebuild and the protocols window reach the same verdict from the same rows, exactly.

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

// The sum of squared net weights in square hundredths of a gram (see net_in_cents). A session
// of a million packages of 100 kg stays far inside it (10^26 against 10^38).
using square_sum = __int128;

// The sample standard deviation (divisor n - 1) in grams of n net weights given by their sum in
// hundredths and the sum of their squares in square hundredths. n times the sum of squares
// minus the squared sum is formed in whole numbers, so equal weights give exactly 0. None for
// fewer than two weights.
std::optional<double> sample_standard_deviation(std::int64_t n, std::int64_t sum_hundredths,
                                                square_sum sum_squares);

// The capability against the lower limit: (mean - T1) / 3s. None when s is missing or 0.
std::optional<double> cpk_against_t1(double mean, std::optional<double> s, double t1);

// Fewer packages than this make the share under T1 meaningless.
inline constexpr std::int64_t e_rules_minimum_count = 30;

// What the verdict is judged from: the continuous weighings so far.
struct e_rule_counts {
    std::int64_t count = 0;          // packages weighed
    std::int64_t sum_hundredths = 0; // their net weights in hundredths of a gram
    std::int64_t under_t1 = 0;       // strictly below T1
    std::int64_t under_t2 = 0;       // strictly below T2
};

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

// The verdict: the mean holds when sum >= n * Qn and the share when 40 * under_t1 <= n, both
// in whole numbers, so a mean of exactly Qn and a share of exactly 2.5 % hold.
e_verdict judge_e_rules(const e_rule_counts& counts, double qn);

// "splněno", "nesplněno" or "nelze posoudit".
QString e_verdict_state_text(const e_verdict& verdict);
// The failing rules joined by commas ("průměr pod Qn, balení pod T2"), "méně než 30 balení"
// while too few packages are weighed, empty when the rules are met.
QString e_verdict_reason_text(const e_verdict& verdict);
// Both in one: "℮ splněno", "℮ nesplněno: průměr pod Qn", "℮ nelze posoudit (méně než 30
// balení)".
QString e_verdict_text(const e_verdict& verdict);

// The share under T1 in per cent; 0 without packages.
double share_under_t1_percent(std::int64_t under_t1, std::int64_t count);

} // namespace quilm
