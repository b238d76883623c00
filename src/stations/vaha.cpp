// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/vaha.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace quilm {

acceptance_sample& sample_of_type(vaha& v, std::int32_t weigh_type) {
    return v.samples[weigh_type == type_second_sample ? 1 : 0];
}

const acceptance_sample& sample_of_type(const vaha& v, std::int32_t weigh_type) {
    return v.samples[weigh_type == type_second_sample ? 1 : 0];
}

namespace {

// The exact comparison covers weights up to a thousand tonnes; their ten-thousandths of a gram
// are then far inside the integers a double holds exactly.
constexpr double exact_magnitude = 1e9;

// The value in units of 10^-decimals (decimals 2 or 4), rounded as "%.*f" prints it; nothing
// for a value that is not finite or too large to compare exactly.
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

} // namespace

std::partial_ordering net_against_t1(double net, double qn, double pzo) {
    const auto net_cents = in_decimal_units(net, 2);
    const auto qn_units = in_decimal_units(qn, 4);
    const auto pzo_units = in_decimal_units(pzo, 4);
    if (!net_cents || !qn_units || !pzo_units) {
        return net <=> qn - pzo;
    }
    return *net_cents * 100 <=> *qn_units - *pzo_units;
}

bool is_under_t1(double net, double qn, double pzo) {
    return net_against_t1(net, qn, pzo) < 0;
}

bool first_sample_needs_second(const vaha& v) {
    const acceptance_sample& first = v.samples[0];
    return first.taken >= first.size && first.accept_number < first.defects &&
           first.defects < first.reject_number;
}

std::int32_t current_sample_number(const vaha& v) {
    return first_sample_needs_second(v) ? 2 : 1;
}

std::ostream& operator<<(std::ostream& out, const acceptance_sample& s) {
    return out << "{taken=" << s.taken << " defects=" << s.defects << " n=" << s.size
               << " c=" << s.accept_number << " r=" << s.reject_number << "}";
}

std::ostream& operator<<(std::ostream& out, const beep_pattern& p) {
    return out << "{pause=" << p.pause << " pulse=" << p.pulse << " count=" << p.count << "}";
}

std::ostream& operator<<(std::ostream& out, const vaha& v) {
    return out << "vaha{can_id=" << v.can_id << " scale=" << v.scale_number
               << " running=" << v.running << " state=" << v.weigh_state << " type=" << v.weigh_type
               << " confirmation_pending=" << v.confirmation_pending
               << " ref=\"" << v.reference.toStdString() << "\" net=" << v.net
               << " count=" << v.cont_count << " under=" << v.cont_under
               << " out_of_range=" << v.out_of_range_count << " mean=" << v.mean_net
               << " dev=" << v.mean_dev << " min=" << v.min_net << " max=" << v.max_net
               << " samples=" << v.samples[0] << v.samples[1] << " lines=\""
               << v.line1_text.toStdString() << "\"/\"" << v.line2_text.toStdString()
               << "\" mark=" << v.regulation_mark << "}";
}

} // namespace quilm
