// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the protocols window knows about the session it evaluates: the session as a station
// record, and the figures and decisions computed from its stored weighings. Both are plain
// values, so the protocol export works on a copy taken when it starts.

#include "core/formats.h"
#include "protocols/records_check.h"
#include "stations/vaha.h"

#include <QString>

#include <cstdint>
#include <iosfwd>

namespace quilm {

// Figures and decisions computed beside the session record.
struct protocol_results {
    // Continuous weighing; its count, mean and extremes are the session's statistics.
    std::int32_t plus_corrections = 0;
    std::int32_t minus_corrections = 0;
    double first_time = 0; // day counts (see core/formats.h)
    double last_time = 0;

    // Mean criterion of the statistical acceptance, grams
    double sample_std_dev = 0; // s
    double mean_limit = 0;     // Qn - k*s
    double sample_mean = 0;

    // Decisions of the statistical acceptance
    bool accepted_by_count = false;    // the counting plan accepts the lot
    bool second_sample_needed = false; // the first sample neither accepts nor rejects
    bool rejected_first = false;       // rejected on the first sample
    bool rejected_second = false;      // rejected on both samples together
    bool mean_ok = false;              // the mean criterion is met
    bool acceptance_ok = false;        // the overall verdict: "OK" / "NOK"
    QString result_text;               // why the verdict is negative ("OK" when it is not)

    bool operator==(const protocol_results&) const = default;
};

// The evaluation state of the protocols window. In `evaluated_session` the header of the
// session fills the product, worker and scale fields, set_acceptance_plan its plan, and the
// evaluation the continuous-weighing figures (statistics and elapsed) and the samples' taken and
// defects.
struct protocol_evaluation {
    vaha evaluated_session;
    protocol_results results;
    // The check of the session's seals, made with the read of its weighings.
    records_check records;

    bool operator==(const protocol_evaluation&) const = default;
};

// The figures of the session's continuous weighing as grams ("500,00g"); no_value_text for a
// session without continuous weighings, which has none of them.
QString shown_mean_net(const vaha& session);
QString shown_mean_dev(const vaha& session);
QString shown_min_net(const vaha& session);
QString shown_max_net(const vaha& session);

std::ostream& operator<<(std::ostream& out, const protocol_results& r);
std::ostream& operator<<(std::ostream& out, const protocol_evaluation& e);

} // namespace quilm
