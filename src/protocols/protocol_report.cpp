// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_report.h"

#include <QCoreApplication>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_report)
};

} // namespace

QString yes_no(bool yes) {
    return yes ? context::tr("ANO")
               : context::tr("NE");
}

acceptance_report report_acceptance(const protocol_evaluation& evaluation) {
    const vaha& s = evaluation.evaluated_session;
    const protocol_results& r = evaluation.results;
    acceptance_report report;
    if (r.accepted_by_count || r.rejected_first)
        report.first = sample_report{s.samples[0], r.accepted_by_count || r.second_sample_needed};
    if (r.second_sample_needed && (r.mean_ok || r.rejected_second))
        report.second = sample_report{s.samples[1], r.mean_ok};
    if (r.accepted_by_count)
        report.mean = mean_report{r.sample_std_dev, r.mean_limit, r.sample_mean,
                                  r.sample_mean >= r.mean_limit};
    report.verdict = verdict_of(evaluation);
    // Changed records and an acceptance not made have no mark and no reason.
    if (report.verdict == session_verdict::records_changed ||
        report.verdict == session_verdict::not_done) {
        return report;
    }
    // A protocol that ends NOK says why, also when the evaluation reached no block (a sample
    // of the wrong size).
    if (!r.acceptance_ok) {
        report.passed = false;
        report.reason = r.result_text;
    } else if (report.first || report.second || report.mean) {
        report.passed = (!report.first || report.first->passed) &&
                        (!report.second || report.second->passed) &&
                        (!report.mean || report.mean->passed);
    }
    return report;
}

} // namespace quilm
