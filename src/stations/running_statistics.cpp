// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/running_statistics.h"

#include "core/decimal_units.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace quilm {

std::int64_t net_in_cents(double net) {
    if (const auto cents = in_decimal_units(net, 2)) {
        return *cents;
    }
    // No scale weighs a thousand tonnes; a value that large is counted as a thousand tonnes,
    // so that the sums of many such values, and of their squares, stay whole numbers.
    constexpr double thousand_tonnes_in_cents = 1e11;
    return std::isfinite(net) ? std::llround(std::clamp(net * 100, -thousand_tonnes_in_cents,
                                                        thousand_tonnes_in_cents))
                              : 0;
}

running_statistics running_statistics::at_nominal(double qn) {
    running_statistics at_qn;
    at_qn.start_extremes_at(qn);
    at_qn.mean_net = qn;
    return at_qn;
}

void running_statistics::widen(double net) {
    min_net = std::min(min_net, net);
    max_net = std::max(max_net, net);
}

void running_statistics::count(std::int64_t net_cents, under_limits under, std::int32_t times) {
    cont_count += times;
    sum_net_cents += net_cents * times;
    sum_squared_cents += square_sum{net_cents} * net_cents * times;
    cont_under += under.t1 ? times : 0;
    cont_under_t2 += under.t2 ? times : 0;
}

void running_statistics::settle_mean(double qn) {
    if (cont_count > 0) {
        // One division of two exact numbers: the mean is the correctly rounded quotient.
        mean_net = static_cast<double>(sum_net_cents) / (100.0 * cont_count);
        mean_dev = mean_net - qn;
    }
}

std::ostream& operator<<(std::ostream& out, const running_statistics& s) {
    return out << "{count=" << s.cont_count << " under=" << s.cont_under
               << " under_t2=" << s.cont_under_t2 << " sum_cents=" << s.sum_net_cents
               << " squares=" << static_cast<long double>(s.sum_squared_cents)
               << " mean=" << s.mean_net << " dev=" << s.mean_dev << " min=" << s.min_net
               << " max=" << s.max_net << "}";
}

} // namespace quilm
