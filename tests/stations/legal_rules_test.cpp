// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/legal_rules.h"

#include "stations/running_statistics.h"
#include "stations/vaha.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace quilm {
namespace {

// T2 = Qn - 2 PZO judged exactly, also where PZO has three or four decimals.
struct t2_case {
    double qn;
    double pzo;
    double net;
    bool under;
};

std::ostream& operator<<(std::ostream& out, const t2_case& c) {
    return out << "Qn " << c.qn << " PZO " << c.pzo << " net " << c.net;
}

class UnderT2 : public testing::TestWithParam<t2_case> {};

TEST_P(UnderT2, StrictlyBelowQnLessTwicePzo) {
    const t2_case& c = GetParam();
    EXPECT_EQ(is_under_t2(c.net, c.qn, c.pzo), c.under);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnderT2,
    testing::Values(t2_case{500, 15, 470.00, false}, t2_case{500, 15, 469.99, true},
                    // 100.07 - 0.3 is 99.77, although the binary subtraction lands below it.
                    t2_case{100.07, 0.15, 99.77, false}, t2_case{100.07, 0.15, 99.76, true},
                    // T2 159.25, 40.918 and 27.3006: between hundredths or on one.
                    t2_case{175, 7.875, 159.25, false}, t2_case{175, 7.875, 159.24, true},
                    t2_case{49.9, 4.491, 40.92, false}, t2_case{49.9, 4.491, 40.91, true},
                    t2_case{33.3, 2.9997, 27.31, false}, t2_case{33.3, 2.9997, 27.30, true}));

// A session of continuous weighings as groups of equal net weights, with its figures worked out
// by hand for Qn 500 g and PZO 15 g (T1 485 g, T2 470 g).
struct weights {
    int count;
    double net;
};

struct session_case {
    const char* name;
    std::vector<weights> groups;
    std::int64_t under_t1;
    std::int64_t under_t2;
    std::optional<double> s;
    std::optional<double> cpk;
    e_verdict verdict;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const session_case& c) {
    return out << c.name;
}

constexpr double qn = 500;
constexpr double pzo = 15;

const e_verdict met{e_state::met};
const e_verdict too_few{e_state::too_few};
const e_verdict mean_fails{e_state::failed, true, false, false};
const e_verdict share_fails{e_state::failed, false, true, false};
const e_verdict t2_fails{e_state::failed, false, false, true};

class ERules : public testing::TestWithParam<session_case> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Czech)); }
};

// Counted as the station counts, one weighing after another.
TEST_P(ERules, FiguresAndVerdictFromIntegerSums) {
    const session_case& c = GetParam();
    running_statistics figures;
    for (const weights& group : c.groups) {
        for (int i = 0; i < group.count; ++i)
            figures.count(net_in_cents(group.net), under_limits_of(group.net, qn, pzo));
    }
    EXPECT_EQ(figures.cont_under, c.under_t1);
    EXPECT_EQ(figures.cont_under_t2, c.under_t2);

    const auto s = sample_standard_deviation(figures);
    ASSERT_EQ(s.has_value(), c.s.has_value());
    if (s) {
        // Equal weights: exactly 0, not a rounding residue.
        if (*c.s == 0) {
            EXPECT_EQ(*s, 0.0);
        }
        EXPECT_NEAR(*s, *c.s, 1e-12);
    }
    const auto cpk = cpk_against_t1(figures, qn, pzo);
    ASSERT_EQ(cpk.has_value(), c.cpk.has_value());
    if (cpk) {
        EXPECT_NEAR(*cpk, *c.cpk, 1e-9);
    }

    const e_verdict verdict = judge_e_rules(figures, qn);
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(e_verdict_text(verdict), QString::fromUtf8(c.text));
}

// Weighings counted many at a time, as the rebuild counts equal stored nets, give the figures
// of the same weighings counted one by one.
TEST(ERules, CountingManyAtOnceEqualsOneByOne) {
    running_statistics one_by_one;
    running_statistics grouped;
    for (const auto& [net, times] : {std::pair{501.0, 39}, {469.99, 2}, {484.5, 7}}) {
        for (int i = 0; i < times; ++i)
            one_by_one.count(net_in_cents(net), under_limits_of(net, qn, pzo));
        grouped.count(net_in_cents(net), under_limits_of(net, qn, pzo), times);
    }
    EXPECT_EQ(grouped, one_by_one);
    EXPECT_EQ(grouped.cont_under_t2, 2);
    EXPECT_EQ(grouped.cont_under, 9);
}

// s = sqrt((n * sum of x^2 - (sum of x)^2) / (n (n - 1))), Cpk = (mean - 485) / 3s.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ERules,
    testing::Values(
        session_case{"equal_weights", {{30, 500}}, 0, 0, 0.0, std::nullopt, met, "℮ splněno"},
        // 39 x 501 + 469.99: mean 500.22475; one under T1 in 40 is exactly 2.5 %, so only the
        // package under T2 fails.
        session_case{"one_under_t2",
                     {{39, 501}, {1, 469.99}},
                     1,
                     1,
                     4.903111512091072,
                     1.0350400259410627,
                     t2_fails,
                     "℮ nesplněno: balení pod T2"},
        session_case{"exactly_at_t2",
                     {{39, 501}, {1, 470.00}},
                     1,
                     0,
                     4.901530373260988,
                     1.0353909113131952,
                     met,
                     "℮ splněno"},
        // 2 of 80 under T1 is exactly 2.5 %: 40 x 2 <= 80. Mean 500.59975.
        session_case{"share_exactly_2_5_percent",
                     {{78, 501}, {2, 484.99}},
                     2,
                     0,
                     2.5153307027712673,
                     2.0672894665252783,
                     met,
                     "℮ splněno"},
        // 1 of 39: 40 > 39. Mean (38 x 501 + 484.99) / 39 = 500.58949.
        session_case{"share_above_2_5_percent",
                     {{38, 501}, {1, 484.99}},
                     1,
                     0,
                     2.563651742419445,
                     2.026989719590983,
                     share_fails,
                     "℮ nesplněno: podíl pod T1 nad 2,5 %"},
        // 15 x 499 + 15 x 501: mean exactly 500, sum of squared deviations 30, s = sqrt(30/29).
        session_case{"mean_exactly_qn",
                     {{15, 499}, {15, 501}},
                     0,
                     0,
                     1.0170952554312156,
                     4.915960401250875,
                     met,
                     "℮ splněno"},
        // One hundredth less in the sum: 14999.99 < 30 x 500.
        session_case{"mean_a_hundredth_below_qn",
                     {{15, 499}, {14, 501}, {1, 500.99}},
                     0,
                     0,
                     1.016757806353907,
                     4.917482666613092,
                     mean_fails,
                     "℮ nesplněno: průměr pod Qn"},
        // Every rule at once: mean 484.01633, all under T1, one under T2; Cpk below 0.
        session_case{"all_three_fail",
                     {{29, 484.5}, {1, 469.99}},
                     30,
                     1,
                     2.6491514364666534,
                     -0.12377128931753926,
                     {e_state::failed, true, true, true},
                     "℮ nesplněno: průměr pod Qn, podíl pod T1 nad 2,5 %, balení pod T2"},
        // Below 30 the mean and the share wait; a package under T2 does not.
        session_case{"fewer_than_30",
                     {{28, 500}, {1, 480}},
                     1,
                     0,
                     3.713906763541037,
                     1.2843927557246087,
                     too_few,
                     "℮ nelze posoudit (méně než 30 balení)"},
        session_case{"fewer_than_30_one_under_t2",
                     {{28, 500}, {1, 469.99}},
                     1,
                     1,
                     5.572717098693326,
                     0.8353299456661583,
                     t2_fails,
                     "℮ nesplněno: balení pod T2"},
        // Two weighings 499 and 501: s = sqrt(2).
        session_case{"two_weighings",
                     {{1, 499}, {1, 501}},
                     0,
                     0,
                     1.4142135623730951,
                     3.5355339059327378,
                     too_few,
                     "℮ nelze posoudit (méně než 30 balení)"},
        session_case{"one_weighing",
                     {{1, 500}},
                     0,
                     0,
                     std::nullopt,
                     std::nullopt,
                     too_few,
                     "℮ nelze posoudit (méně než 30 balení)"},
        session_case{"no_weighing",
                     {},
                     0,
                     0,
                     std::nullopt,
                     std::nullopt,
                     too_few,
                     "℮ nelze posoudit (méně než 30 balení)"}),
    [](const testing::TestParamInfo<session_case>& info) { return std::string(info.param.name); });

// Large sums stay exact: a million packages of 15 kg, all equal, have no spread.
TEST(ERules, SpreadOfHeavyPackagesIsExact) {
    running_statistics figures;
    figures.count(net_in_cents(15000.01), {}, 1'000'000);
    EXPECT_EQ(sample_standard_deviation(figures), 0.0);
    EXPECT_EQ(cpk_against_t1(figures, 15000, 150), std::nullopt);
}

TEST(ERules, ShareUnderT1InPercent) {
    running_statistics figures;
    figures.count(48499, {.t1 = true}, 2);
    figures.count(50100, {}, 78);
    EXPECT_EQ(share_under_t1_percent(figures), 2.5);
    EXPECT_EQ(share_under_t1_percent(running_statistics{}), 0.0);
}

} // namespace
} // namespace quilm
