// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/legal_rules.h"

#include "core/decimal_units.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace quilm {
namespace {

// Judges the continuous weighing of a session against the three rules of the average system and
// puts the verdict into Czech texts and a colour. Every limit test goes through
// net_against_lower_limit, and the t1 and t2 it yields are what running_statistics::count adds up.
// judge_e_rules then works from those counters alone and fills an e_verdict, from which the text
// and colour functions read. Nothing here keeps state between calls, so equal figures and an equal
// Qn give an equal verdict.
struct context {
    Q_DECLARE_TR_FUNCTIONS(e_verdict)
};

// 2.5 % as whole numbers: under / n <= 1 / 40.
constexpr std::int64_t share_denominator = 40;

} // namespace

// A NaN in the double comparison gives an unordered result, which is neither below nor equal;
// callers that test for < 0 then take the package as not under the limit.
std::partial_ordering net_against_lower_limit(double net, double qn, double pzo, int pzo_multiple) {
    const auto net_hundredths = in_decimal_units(net, 2);
    const auto qn_units = in_decimal_units(qn, 4);
    const auto pzo_units = in_decimal_units(pzo, 4);
    if (!net_hundredths || !qn_units || !pzo_units) {
        return net <=> qn - pzo_multiple * pzo;
    }
    // Hundredths times 100 are ten-thousandths, the unit of the other side. A net of 95.50 g
    // against Qn 100 and PZO 4.5 gives 955000 against 1000000 - 45000 = 955000: equal, so not
    // under T1.
    return *net_hundredths * 100 <=> *qn_units - pzo_multiple * *pzo_units;
}

bool is_under_t2(double net, double qn, double pzo) {
    return net_against_lower_limit(net, qn, pzo, 2) < 0;
}

under_limits under_limits_of(double net, double qn, double pzo) {
    return {.t1 = net_against_lower_limit(net, qn, pzo, 1) < 0,
            .t2 = net_against_lower_limit(net, qn, pzo, 2) < 0};
}

std::optional<double> sample_standard_deviation(const running_statistics& figures) {
    const std::int64_t n = figures.cont_count;
    if (n < 2) {
        return std::nullopt;
    }
    // n * sum of (x - mean)^2 = n * sum of x^2 - (sum of x)^2, never negative in whole numbers.
    const square_sum sum{figures.sum_net_cents};
    // Nets of 99.90 g and 100.10 g give 2 * 200000200 - 20000 * 20000 = 400; the variance is 400 /
    // (2 * 1) = 200 and s is about 0.14 g.
    const square_sum spread = n * figures.sum_squared_cents - sum * sum;
    const long double variance =
        static_cast<long double>(spread) / (static_cast<long double>(n) * (n - 1));
    return static_cast<double>(std::sqrt(variance) / 100);
}

std::optional<double> cpk_against_t1(const running_statistics& figures, double qn, double pzo) {
    const std::optional<double> s = sample_standard_deviation(figures);
    if (!s || *s == 0) {
        return std::nullopt;
    }
    const double mean = static_cast<double>(figures.sum_net_cents) / (100.0 * figures.cont_count);
    return (mean - (qn - pzo)) / (3 * *s);
}

double share_under_t1_percent(const running_statistics& figures) {
    return figures.cont_count > 0 ? 100.0 * figures.cont_under / figures.cont_count : 0.0;
}

e_verdict judge_e_rules(const running_statistics& figures, double qn) {
    e_verdict verdict;
    // Judged from the first package on, outside the minimum count that the other two rules wait
    // for.
    verdict.package_under_t2 = figures.cont_under_t2 > 0;
    const std::int64_t n = figures.cont_count;
    if (n >= e_rules_minimum_count) {
        if (const auto qn_units = in_decimal_units(qn, 4)) {
            // Hundredths times 100 are ten-thousandths, Qn's unit; wide, so that no sum of
            // stored nets can overflow.
            verdict.mean_below_qn =
                square_sum{figures.sum_net_cents} * 100 < square_sum{n} * *qn_units;
        } else {
            verdict.mean_below_qn = figures.sum_net_cents / 100.0 < n * qn;
        }
        // With 30 to 39 packages a single one under T1 breaks the rule (40 > 30); with 40 packages
        // one still holds (40 > 40 is false).
        verdict.share_under_t1_too_high = share_denominator * figures.cont_under > n;
    }
    const bool fails =
        verdict.mean_below_qn || verdict.share_under_t1_too_high || verdict.package_under_t2;
    // Failure is tested before the count, so a package under T2 fails a session of five; without a
    // failure fewer than 30 packages leave the state at its initial too_few.
    if (fails) {
        verdict.state = e_state::failed;
    } else if (n >= e_rules_minimum_count) {
        verdict.state = e_state::met;
    }
    return verdict;
}

QString e_verdict_state_text(const e_verdict& verdict) {
    switch (verdict.state) {
    case e_state::met:
        return context::tr("splněno");
    case e_state::failed:
        return context::tr("nesplněno");
    case e_state::too_few:
        break;
    }
    return context::tr("nelze posoudit");
}

QString e_verdict_reason_text(const e_verdict& verdict) {
    if (verdict.state == e_state::too_few) {
        // The 30 is part of the text and does not follow e_rules_minimum_count: change both
        // together.
        return context::tr("méně než 30 balení");
    }
    QStringList reasons;
    if (verdict.mean_below_qn) {
        reasons << context::tr("průměr pod Qn");
    }
    if (verdict.share_under_t1_too_high) {
        reasons << context::tr("podíl pod T1 nad 2,5 %");
    }
    if (verdict.package_under_t2) {
        reasons << context::tr("balení pod T2");
    }
    return reasons.join(QStringLiteral(", "));
}

std::uint32_t e_verdict_rgb(const e_verdict& verdict) {
    switch (verdict.state) {
    case e_state::met:
        return 0x008000;
    case e_state::failed:
        return 0xD00000;
    case e_state::too_few:
        break;
    }
    return 0xCC7A00;
}

QString e_verdict_text(const e_verdict& verdict) {
    const QString state = e_verdict_state_text(verdict);
    switch (verdict.state) {
    case e_state::met:
        return context::tr("℮ %1").arg(state);
    case e_state::failed:
        // One arg call fills both places in a single pass, so the per cent sign in a reason is not
        // read as a place marker.
        return context::tr("℮ %1: %2").arg(state, e_verdict_reason_text(verdict));
    case e_state::too_few:
        break;
    }
    return context::tr("℮ %1 (%2)").arg(state, e_verdict_reason_text(verdict));
}

} // namespace quilm
