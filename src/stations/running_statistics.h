// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace quilm {

// A net weight in whole hundredths of a gram, the unit Netto is stored to.
std::int64_t net_in_cents(double net);

// The sum of squared net weights in square hundredths of a gram. A session of a million
// packages of 100 kg stays far inside it (10^26 against 10^38).
using square_sum = __int128;

// Where a net weight lies against the two lower limits (see legal_rules.h): strictly below
// T1 = Qn - PZO, strictly below T2 = Qn - 2 PZO.
struct under_limits {
    bool t1 = false;
    bool t2 = false;
};

// The continuous-weighing figures of one session. The live station, the statistics rebuild and
// the protocols window all count through it, and whether a weighing is under T1 is judged by
// one rule (under_limits_of, legal_rules.h) before it is counted. Only continuous weighings are
// counted here: an acceptance weighing moves no figure of this value, so every figure shown as
// continuous weighing counts the same rows wherever it is shown.
//
// The nets are summed as whole hundredths of a gram, so the sum is exact and the same whatever
// order the rows are counted in: the figures of a session rebuilt from the database, or
// evaluated in the protocols window, equal the ones counted while it was weighed, to the last
// bit. The spread is summed the same way, as the squares of the hundredths, and the extremes
// are kept as hundredths too.
struct running_statistics {
    std::int32_t cont_count = 0;
    std::int32_t cont_under = 0;    // net weights strictly below T1 = Qn - PZO
    std::int32_t cont_under_t2 = 0; // net weights strictly below T2 = Qn - 2 PZO
    std::int64_t sum_net_cents = 0;
    square_sum sum_squared_cents = 0;
    // The lightest and heaviest net counted; they mean nothing while nothing is counted.
    std::int64_t min_net_cents = 0;
    std::int64_t max_net_cents = 0;

    // Counts `times` continuous weighings of this net.
    void count(std::int64_t net_cents, under_limits under, std::int32_t times = 1);

    // A session without a continuous weighing has no mean, no deviation of it and no extremes:
    // each of these is none then, and every view shows it as missing.
    bool has_weighings() const { return cont_count > 0; }
    // The correctly rounded quotient of the exact sum and the count.
    std::optional<double> mean_net() const;
    // The mean minus Qn.
    std::optional<double> mean_dev(double qn) const;
    std::optional<double> min_net() const;
    std::optional<double> max_net() const;

    bool operator==(const running_statistics&) const = default;
};

std::ostream& operator<<(std::ostream& out, const running_statistics& s);

} // namespace quilm
