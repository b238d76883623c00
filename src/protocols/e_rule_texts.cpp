// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/e_rule_texts.h"

#include "core/formats.h"
#include "stations/legal_rules.h"
#include "stations/vaha.h"

#include <optional>

namespace quilm {

// Turns one session's running statistics into display strings: s and Cpk arrive as optionals and
// fall back to no_value_text when absent, while the verdict fields are withheld together when no
// continuous weighing was counted.
e_rule_texts e_rule_texts_of(const vaha& session) {
    const running_statistics& figures = session.statistics;
    const std::optional<double> s = sample_standard_deviation(figures);
    const std::optional<double> cpk = cpk_against_t1(figures, session.qn, session.pzo);
    const e_verdict verdict = judge_e_rules(figures, session.qn);
    // A session without continuous weighings (or none evaluated yet) has nothing to judge.
    const bool judged = figures.cont_count > 0;
    // The T2 count and the share are written even for a session that is not judged. The reason is
    // then an empty string, not no_value_text, because e_rule_section tests it for emptiness to
    // leave its row out.
    return {
        .under_t2 = QString::number(figures.cont_under_t2),
        .s = s ? format_grams(*s) : no_value_text,
        .share = format_fixed(share_under_t1_percent(figures)) + QStringLiteral(" %"),
        .cpk = cpk ? format_fixed(*cpk) : no_value_text,
        .state = judged ? e_verdict_state_text(verdict) : no_value_text,
        .reason = judged ? e_verdict_reason_text(verdict) : QString(),
        .verdict = judged ? e_verdict_text(verdict) : no_value_text,
        .rgb = judged ? e_verdict_rgb(verdict) : 0,
    };
}

} // namespace quilm
