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

void running_statistics::count(std::int64_t net_cents, under_limits under, std::int32_t times) {
    if (cont_count == 0) {
        min_net_cents = max_net_cents = net_cents;
    }
    min_net_cents = std::min(min_net_cents, net_cents);
    max_net_cents = std::max(max_net_cents, net_cents);
    cont_count += times;
    sum_net_cents += net_cents * times;
    sum_squared_cents += square_sum{net_cents} * net_cents * times;
    cont_under += under.t1 ? times : 0;
    cont_under_t2 += under.t2 ? times : 0;
}

std::optional<double> running_statistics::mean_net() const {
    if (!has_weighings()) {
        return std::nullopt;
    }
    // One division of two exact numbers: the mean is the correctly rounded quotient.
    return static_cast<double>(sum_net_cents) / (100.0 * cont_count);
}

std::optional<double> running_statistics::mean_dev(double qn) const {
    const std::optional<double> mean = mean_net();
    return mean ? std::optional<double>(*mean - qn) : std::nullopt;
}

std::optional<double> running_statistics::min_net() const {
    return has_weighings() ? std::optional<double>(min_net_cents / 100.0) : std::nullopt;
}

std::optional<double> running_statistics::max_net() const {
    return has_weighings() ? std::optional<double>(max_net_cents / 100.0) : std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const running_statistics& s) {
    return out << "{count=" << s.cont_count << " under=" << s.cont_under
               << " under_t2=" << s.cont_under_t2 << " sum_cents=" << s.sum_net_cents
               << " squares=" << static_cast<long double>(s.sum_squared_cents)
               << " min_cents=" << s.min_net_cents << " max_cents=" << s.max_net_cents << "}";
}

} // namespace quilm
