// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/acceptance_evaluation.h"

#include "core/formats.h"
#include "protocols/session_verdict.h"
#include "stations/acceptance_plan.h"

#include <cmath>

namespace quilm {
namespace {

// The counting plan on the first sample and, when it calls for it, on both samples together.
void count_nonconforming(const vaha& session, protocol_results& results) {
    const acceptance_sample& first = session.samples[0];
    if (first.taken != first.size) {
        results.result_text = first_sample_wrong_count_text();
        return;
    }
    if (first.defects <= first.accept_number) {
        results.accepted_by_count = true;
    }
    if (first.accept_number < first.defects && first.defects < first.reject_number) {
        results.second_sample_needed = true;
    }
    if (first.defects >= first.reject_number) {
        results.rejected_first = true;
        results.result_text = first_sample_rejected_text();
    }
    if (!results.second_sample_needed) {
        return;
    }

    const acceptance_sample& second = session.samples[1];
    if (second.taken != second.size) {
        results.result_text = second_sample_wrong_count_text();
        return;
    }
    const std::int32_t defects = first.defects + second.defects;
    if (defects <= second.accept_number) {
        results.accepted_by_count = true;
    }
    if (defects >= second.reject_number) {
        results.rejected_second = true;
        results.result_text = second_sample_rejected_text();
    }
}

// The mean criterion on the first `mean_sample_size` acceptance rows.
void test_mean(const vaha& session, const weighing_rows& rows, protocol_results& results) {
    const std::int32_t wanted = session.mean_sample_size;
    if (session.samples[0].taken + session.samples[1].taken < wanted) {
        return;
    }

    // The sums run over the differences from the first weight taken: the same variance, but
    // equal weights give exactly no spread and nearly equal ones lose no digits to large squares.
    double base = 0;
    double sum = 0;
    double sum_of_squares = 0;
    std::int32_t taken = 0;
    for (const stored_weighing& row : rows) {
        if (taken >= wanted) {
            break;
        }
        if (row.type == type_continuous) {
            continue;
        }
        if (taken == 0) {
            base = row.net;
        }
        const double difference = row.net - base;
        sum += difference;
        sum_of_squares += difference * difference;
        ++taken;
    }
    if (taken == 0) {
        return; // no plan asks for an empty mean test
    }

    results.sample_mean = base + sum / taken;
    // Rounding can still leave a tiny negative residue; it means no spread.
    const double variance = taken > 1 ? (sum_of_squares - sum * sum / taken) / (taken - 1) : 0.0;
    results.sample_std_dev = variance > 0 ? std::sqrt(variance) : 0.0;
    results.mean_limit = session.qn - session.mean_factor * results.sample_std_dev;
    if (results.sample_mean >= results.mean_limit) {
        results.mean_ok = true;
        results.result_text = mean_criterion_met_text();
    } else {
        results.result_text = mean_criterion_failed_text(session.mean_factor);
    }
}

} // namespace

QString mean_criterion_failed_text(double mean_factor) {
    return acceptance_text::tr("Podmínka přejímky X >= Qn - %1s   není splněna !!!")
        .arg(format_short(mean_factor));
}

QString no_acceptance_plan_text(std::int32_t lot_size) {
    return acceptance_text::tr("Max. hod. produkce %1 neleží v rozsahu plánu statistické přejímky "
                               "(100 až 100000). Přejímku nelze vyhodnotit.")
        .arg(lot_size);
}

void evaluate_acceptance(protocol_evaluation& evaluation, const weighing_rows& rows) {
    const vaha& session = evaluation.evaluated_session;
    protocol_results& results = evaluation.results;
    results.accepted_by_count = false;
    results.second_sample_needed = false;
    results.rejected_first = false;
    results.mean_ok = false;
    results.rejected_second = false;
    results.acceptance_ok = false;
    // A session that does not reach the mean test has no s, limit or mean; the figures of the
    // session evaluated before it must not stand beside it.
    results.sample_std_dev = 0;
    results.mean_limit = 0;
    results.sample_mean = 0;

    // Without a single sample weighing no acceptance was made: nothing failed, nothing to say.
    if (!acceptance_weighed(session)) {
        results.result_text.clear();
        return;
    }
    if (!find_acceptance_plan(session.acceptance_lot)) {
        results.result_text = no_acceptance_plan_text(session.acceptance_lot);
        return;
    }
    count_nonconforming(session, results);
    if (results.accepted_by_count) {
        test_mean(session, rows, results);
    }
    results.acceptance_ok = results.mean_ok;
}

} // namespace quilm
