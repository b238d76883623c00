// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/vaha.h"

#include "core/decimal_units.h"
#include "stations/legal_rules.h"

#include <ostream>

namespace quilm {

// Judges a station's weighings against the lower limit T1, tells which acceptance sample it works
// on, and prints its state. Nothing is kept here; the sample verdicts are worked out afresh from
// the counters and plan numbers in `vaha`. Any weighing type but the second sample, continuous
// included, selects the first, so the type has to be checked beforehand.
acceptance_sample& sample_of_type(vaha& v, std::int32_t weigh_type) {
    return v.samples[weigh_type == type_second_sample ? 1 : 0];
}

const acceptance_sample& sample_of_type(const vaha& v, std::int32_t weigh_type) {
    return v.samples[weigh_type == type_second_sample ? 1 : 0];
}

std::partial_ordering net_against_t1(double net, double qn, double pzo) {
    return net_against_lower_limit(net, qn, pzo, 1);
}

bool is_under_t1(double net, double qn, double pzo) {
    // An unordered comparison is not below zero, so it does not count as under.
    return net_against_t1(net, qn, pzo) < 0;
}

bool first_sample_needs_second(const vaha& v) {
    const acceptance_sample& first = v.samples[0];
    // With size 50, accept 2 and reject 5, a full sample with 3 or 4 defects needs the second; 2
    // or 5 settles it.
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
    // Prints a selection of the fields, so two stations that compare unequal can print alike.
    return out << "vaha{can_id=" << v.can_id << " scale=" << v.scale_number
               << " running=" << v.running << " state=" << v.weigh_state << " type=" << v.weigh_type
               << " confirmation_pending=" << v.confirmation_pending << " ref=\""
               << v.reference.toStdString() << "\" net=" << v.net << " statistics=" << v.statistics
               << " out_of_range=" << v.out_of_range_count << " samples=" << v.samples[0]
               << v.samples[1] << " lines=\"" << v.line1_text.toStdString() << "\"/\""
               << v.line2_text.toStdString() << "\" mark=" << v.regulation_mark << "}";
}

} // namespace quilm
