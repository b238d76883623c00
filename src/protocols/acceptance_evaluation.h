// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/protocol_results.h"
#include "protocols/stored_weighing.h"

#include <QCoreApplication>
#include <QString>

namespace quilm {

// The context the acceptance texts are looked up, and extracted, under.
struct acceptance_text {
    Q_DECLARE_TR_FUNCTIONS(acceptance_evaluation)
};

// Explanations put into result_text.
inline QString first_sample_wrong_count_text() {
    return acceptance_text::tr("Špatný počet návažek prvního výběru. Upravte počet návažek");
}
inline QString first_sample_rejected_text() {
    return acceptance_text::tr("Počet neshodných balení prvního výběru je nad zamítací kritérium.");
}
inline QString second_sample_wrong_count_text() {
    return acceptance_text::tr("Špatný počet návažek druhého výběru. Upravte počet návažek");
}
inline QString second_sample_rejected_text() {
    return acceptance_text::tr("Počet neshodných balení druhého výběru je nad zamítací kritérium.");
}
inline QString mean_criterion_met_text() {
    return acceptance_text::tr("OK");
}

// "Podmínka přejímky X >= Qn - 0,503s   není splněna !!!" for the factor k.
QString mean_criterion_failed_text(double mean_factor);

// The lot size lies in no row of the acceptance plan, so no plan applies to the session.
QString no_acceptance_plan_text(std::int32_t lot_size);

// Decides the statistical acceptance of the evaluated session: first the double sampling plan
// on the samples' taken and defects counts (compute_weighing_statistics fills them), then, for
// a lot accepted by counting, the mean criterion on the first n rows of acceptance weighings
// (every row that is not continuous, in stored order). Sets the decision flags, s, the limit
// Qn - k*s, the sample mean and result_text. The verdict is positive only when the lot is
// accepted by counting and the mean criterion is met. s, the limit and the mean are 0 when the
// mean test is not reached.
//
// A session without any sample weighing had no acceptance: every flag stays clear and
// result_text is emptied (see session_verdict.h). result_text is kept when no path sets it. A
// session whose lot size lies in no plan row gets
// no_acceptance_plan_text and a negative verdict instead of being judged on stale plan numbers.
void evaluate_acceptance(protocol_evaluation& evaluation, const weighing_rows& rows);

} // namespace quilm
