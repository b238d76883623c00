// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/protocol_results.h"
#include "protocols/stored_weighing.h"

#include <QString>

namespace quilm {

// Explanations put into result_text, in the language of the program's texts (looked up when
// called, so an installed translation applies).
QString first_sample_wrong_count_text();
QString first_sample_rejected_text();
QString second_sample_wrong_count_text();
QString second_sample_rejected_text();
inline const QString mean_criterion_met_text = QStringLiteral("OK");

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
// result_text is kept when no path sets it. A session whose lot size lies in no plan row gets
// no_acceptance_plan_text and a negative verdict instead of being judged on stale plan numbers.
void evaluate_acceptance(protocol_evaluation& evaluation, const weighing_rows& rows);

} // namespace quilm
