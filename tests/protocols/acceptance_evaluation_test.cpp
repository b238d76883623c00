// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/acceptance_evaluation.h"

#include "protocols/session_verdict.h"
#include "protocols/weighing_statistics.h"
#include "stations/acceptance_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quilm;

namespace {

// Checks how a weighing session is accepted or rejected by sampling, on rows built in memory
// without a database. sample_rows and joined make the rows, evaluated takes them through
// set_acceptance_plan, compute_weighing_statistics and evaluate_acceptance in that order, and the
// tests compare the flags, the text and the mean figures of the results. Tests that change Qn or
// evaluate twice in one object call these steps themselves. Row type 0 is a continuous weighing, 1
// a first-sample and 2 a second-sample weighing; weights are in grams.
constexpr double good = 500;   // conforming at Qn 500 g, PZO 15 g
constexpr double defect = 480; // under Qn - PZO = 485 g
// These are lot sizes, not plan numbers: 300 lies inside the first plan's range of 100 to 500,
// while 501 and 3201 are the lowest lots of the second and the third plan.
constexpr std::int32_t plan_1 = 300;
constexpr std::int32_t plan_2 = 501;
constexpr std::int32_t plan_3 = 3201;

// Rows of one sample: `count` weighings of `type`, the first `defects` of them nonconforming.
weighing_rows sample_rows(std::int32_t type, int count, int defects, double weight = good) {
    weighing_rows rows;
    // The nonconforming rows come first, which matters because the mean test takes rows in stored
    // order. `weight` applies to the conforming rows alone: sample_rows(1, 30, 2, 498) gives two
    // rows of 480 g, then 28 of 498 g.
    for (int i = 0; i < count; ++i) {
        rows.push_back({type, i < defects ? defect : weight, 46'000, 0});
    }
    return rows;
}

weighing_rows joined(std::initializer_list<weighing_rows> parts) {
    weighing_rows rows;
    // The order of the parts is kept and stands for the stored order of the weighings.
    for (const weighing_rows& part : parts) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

// A session of Qn 500 g and PZO 15 g with the plan of `lot`, evaluated as the window does:
// statistics first, then the acceptance.
protocol_evaluation evaluated(std::int32_t lot, const weighing_rows& rows) {
    protocol_evaluation evaluation;
    vaha& session = evaluation.evaluated_session;
    session.qn = 500;
    session.pzo = 15;
    session.acceptance_lot = lot;
    // The plan follows from acceptance_lot, so the lot must be set before this call, and both must
    // stand before the rows are judged.
    set_acceptance_plan(session);
    compute_weighing_statistics(evaluation, rows);
    evaluate_acceptance(evaluation, rows);
    return evaluation;
}

// The defaults describe a session without an acceptance: no flag set and no text. A case names
// just the members that differ from that.
struct decision {
    bool accepted_by_count = false;
    bool second_sample_needed = false;
    bool rejected_first = false;
    bool rejected_second = false;
    bool mean_ok = false;
    QString text;
};

struct acceptance_case {
    // Becomes the test's name once the characters other than letters and digits are replaced, so
    // two cases must not differ in punctuation alone.
    std::string name;
    std::int32_t lot = plan_1;
    weighing_rows rows;
    decision expected;
};

// The comma in 0,503 is the Czech decimal sign; the main of these tests makes Czech the default
// locale before GoogleTest starts.
const QString mean_failed_plan_1 =
    QStringLiteral("Podmínka přejímky X >= Qn - 0,503s   není splněna !!!");

// In plan 1 a first sample of 30 passes with 1 defect and fails with 3; 2 defects call for a
// second 30, and then the defects of both samples count together: 2 + 2 = 4 passes, 2 + 3 = 5
// fails. An accepted count still has to pass the mean test: 30 packages of 498 g have no defect,
// but with s = 0 the limit is 500 g and 498 is under it.
std::vector<acceptance_case> acceptance_cases() {
    return {
        {"plan 1 accepts 30 with 1 defect",
         plan_1,
         joined({sample_rows(1, 30, 1), sample_rows(0, 3, 3)}),
         {.accepted_by_count = true, .mean_ok = true, .text = mean_criterion_met_text()}},
        {"plan 1 second sample is not looked at once the first accepts",
         plan_1,
         joined({sample_rows(1, 30, 0), sample_rows(2, 7, 7)}),
         {.accepted_by_count = true, .mean_ok = true, .text = mean_criterion_met_text()}},
        {"plan 1 with 2 defects needs the second sample",
         plan_1,
         sample_rows(1, 30, 2),
         {.second_sample_needed = true, .text = second_sample_wrong_count_text()}},
        {"plan 1 accepts 2 plus 2 defects",
         plan_1,
         joined({sample_rows(1, 30, 2), sample_rows(2, 30, 2)}),
         {.accepted_by_count = true,
          .second_sample_needed = true,
          .mean_ok = true,
          .text = mean_criterion_met_text()}},
        {"plan 1 rejects 2 plus 3 defects",
         plan_1,
         joined({sample_rows(1, 30, 2), sample_rows(2, 30, 3)}),
         {.second_sample_needed = true,
          .rejected_second = true,
          .text = second_sample_rejected_text()}},
        {"plan 1 second sample of 29",
         plan_1,
         joined({sample_rows(1, 30, 2), sample_rows(2, 29, 0)}),
         {.second_sample_needed = true, .text = second_sample_wrong_count_text()}},
        {"plan 1 rejects 3 defects on the first sample",
         plan_1,
         sample_rows(1, 30, 3),
         {.rejected_first = true, .text = first_sample_rejected_text()}},
        {"plan 1 first sample of 29",
         plan_1,
         sample_rows(1, 29, 0),
         {.text = first_sample_wrong_count_text()}},
        {"plan 1 first sample of 31",
         plan_1,
         sample_rows(1, 31, 0),
         {.text = first_sample_wrong_count_text()}},
        // No acceptance was made: nothing is decided and nothing explained.
        {"only continuous weighings", plan_1, sample_rows(0, 40, 0), {}},
        {"no sample and no plan", 99, sample_rows(0, 40, 0), {}},
        {"only a second sample",
         plan_1,
         sample_rows(2, 30, 0),
         {.text = first_sample_wrong_count_text()}},
        {"plan 2 rejects 50 with 5",
         plan_2,
         sample_rows(1, 50, 5),
         {.rejected_first = true, .text = first_sample_rejected_text()}},
        {"plan 2 accepts 50 with 2",
         plan_2,
         sample_rows(1, 50, 2),
         {.accepted_by_count = true, .mean_ok = true, .text = mean_criterion_met_text()}},
        {"plan 3 accepts 80 with 3",
         plan_3,
         sample_rows(1, 80, 3),
         {.accepted_by_count = true, .mean_ok = true, .text = mean_criterion_met_text()}},
        {"mean under the limit fails the verdict",
         plan_1,
         sample_rows(1, 30, 0, 498),
         {.accepted_by_count = true, .text = mean_failed_plan_1}},
        {"lot size outside every plan",
         99,
         sample_rows(1, 30, 0),
         {.text = no_acceptance_plan_text(99)}},
    };
}

class acceptance : public testing::TestWithParam<acceptance_case> {};

TEST_P(acceptance, decides_by_plan_and_mean) {
    const acceptance_case& c = GetParam();
    const protocol_results r = evaluated(c.lot, c.rows).results;
    EXPECT_EQ(r.accepted_by_count, c.expected.accepted_by_count);
    EXPECT_EQ(r.second_sample_needed, c.expected.second_sample_needed);
    EXPECT_EQ(r.rejected_first, c.expected.rejected_first);
    EXPECT_EQ(r.rejected_second, c.expected.rejected_second);
    EXPECT_EQ(r.mean_ok, c.expected.mean_ok);
    // The mean is the last condition, so in these cases the whole acceptance holds exactly when
    // mean_ok does.
    EXPECT_EQ(r.acceptance_ok, c.expected.mean_ok);
    EXPECT_EQ(r.result_text, c.expected.text);
    // Also covers the cases that take no mean, where a division by a zero count would show as NaN
    // or infinity.
    EXPECT_TRUE(std::isfinite(r.sample_std_dev) && std::isfinite(r.mean_limit) &&
                std::isfinite(r.sample_mean));
}

INSTANTIATE_TEST_SUITE_P(cases, acceptance, testing::ValuesIn(acceptance_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // GoogleTest takes letters, digits and underscores in a parameter
                                 // name. The cast is needed because std::isalnum is undefined for
                                 // a negative char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// One verdict for every view: changed records first, then whether any sample was weighed.
TEST(session_verdicts, records_then_samples_then_the_acceptance) {
    const weighing_rows accepted = sample_rows(1, 30, 0);
    const weighing_rows short_sample = sample_rows(1, 29, 0);
    const weighing_rows continuous = sample_rows(0, 30, 0);
    // The cases point to the three row sets above, which therefore have to stay alive for the
    // whole loop.
    const struct {
        const weighing_rows* rows;
        chain_state records;
        session_verdict verdict;
        const char* text;
    } cases[] = {
        {&accepted, chain_state::clean, session_verdict::accepted, "OK"},
        {&accepted, chain_state::unsealed, session_verdict::accepted, "OK"},
        {&short_sample, chain_state::clean, session_verdict::rejected, "NOK"},
        {&continuous, chain_state::clean, session_verdict::not_done,
         "Statistická přejímka neprovedena"},
        {&accepted, chain_state::broken, session_verdict::records_changed,
         "NEPLATNÉ – záznamy byly změněny"},
        {&short_sample, chain_state::broken, session_verdict::records_changed,
         "NEPLATNÉ – záznamy byly změněny"},
        {&continuous, chain_state::broken, session_verdict::records_changed,
         "NEPLATNÉ – záznamy byly změněny"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        protocol_evaluation evaluation = evaluated(plan_1, *c.rows);
        // No seals are read in this test, so the outcome of the records check is put in by hand
        // before verdict_of combines it with the acceptance.
        evaluation.records.state = records_check::status::done;
        evaluation.records.verdict.state = c.records;
        EXPECT_EQ(verdict_of(evaluation), c.verdict);
        EXPECT_EQ(session_verdict_text(verdict_of(evaluation)), QString::fromUtf8(c.text));
    }
}

// Each plan's lowest and highest lot size asks for its own first-sample size.
TEST(acceptance_plans, boundaries_select_the_sample_size) {
    const struct {
        std::int32_t lot;
        int first_size;
    } cases[] = {{100, 30}, {500, 30}, {501, 50}, {3200, 50}, {3201, 80}, {100000, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lot);
        // Equal rows of 500 g give s = 0 and a mean right on the limit of 500 g, so the sample
        // size alone decides here. One row fewer, such as 49 for lot 501, must be told as a wrong
        // count.
        EXPECT_TRUE(evaluated(c.lot, sample_rows(1, c.first_size, 0)).results.acceptance_ok);
        EXPECT_EQ(evaluated(c.lot, sample_rows(1, c.first_size - 1, 0)).results.result_text,
                  first_sample_wrong_count_text());
    }
    for (std::int32_t lot : {99, 100001, 0, -1}) {
        SCOPED_TRACE(lot);
        const protocol_results r = evaluated(lot, sample_rows(1, 30, 0)).results;
        EXPECT_FALSE(r.accepted_by_count);
        EXPECT_FALSE(r.acceptance_ok);
        EXPECT_EQ(r.result_text, no_acceptance_plan_text(lot));
    }
}

// 29 packages of 500 g and one of 480 g: mean 499.333 g, s = sqrt(400/29 - ...) = 3.6515 g,
// limit 500 - 0.503 s = 498.1633 g.
TEST(acceptance_mean, sample_figures_of_plan_1) {
    const protocol_results r = evaluated(plan_1, sample_rows(1, 30, 1)).results;
    EXPECT_NEAR(r.sample_mean, 499.333333, 1e-6);
    // The spread divides by n - 1: the squared deviations 29 * 0.6667^2 + 19.3333^2 add up to
    // 386.667, over 29 that is 13.333, and its root is 3.6515. Dividing by 30 would give 3.5901.
    EXPECT_NEAR(r.sample_std_dev, 3.651484, 1e-6);
    EXPECT_NEAR(r.mean_limit, 498.163304, 1e-6);
    EXPECT_TRUE(r.mean_ok);
}

// Equal weights have no spread, also where plain sums of squares would leave a residue (a
// negative one for 500.1 g, a positive one for 499.9 g).
TEST(acceptance_mean, equal_weights_have_no_spread) {
    const struct {
        double weight;
        bool met;
    } cases[] = {{500.1, true}, {500, true}, {499.9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        const protocol_results r = evaluated(plan_1, sample_rows(1, 30, 0, c.weight)).results;
        // Compared exactly on purpose: a tolerance would hide the small residue this test is
        // about.
        EXPECT_EQ(r.sample_std_dev, 0.0);
        EXPECT_EQ(r.mean_limit, 500.0);
        EXPECT_EQ(r.mean_ok, c.met);
        EXPECT_EQ(r.acceptance_ok, c.met);
    }
}

// A sample mean exactly on Qn - k*s meets the criterion. Qn is chosen so that the limit the
// evaluation computes equals the mean it computes, bit for bit.
TEST(acceptance_mean, mean_exactly_on_the_limit_is_met) {
    weighing_rows rows = sample_rows(1, 30, 0);
    // Fifteen rows of 497 g and fifteen of 500 g give a mean of 498.5 g and s of about 1.5256 g,
    // so the Qn looked for is near 499.267 g. The spread does not depend on Qn and can be taken
    // from a session of 500 g.
    for (int i = 0; i < 30; i += 2) {
        rows[i].net = 497;
    }
    const protocol_results spread = evaluated(plan_1, rows).results;
    ASSERT_GT(spread.sample_std_dev, 0);
    const double k_s = 0.503 * spread.sample_std_dev;
    double qn = spread.sample_mean + k_s;
    // Adding k*s and taking it away again may miss the mean by a rounding step. Qn is moved one
    // representable double at a time, up or down, until the subtraction gives the mean itself.
    for (int step = 0; step < 8 && qn - k_s != spread.sample_mean; ++step) {
        qn = std::nextafter(qn, qn - k_s < spread.sample_mean ? 1e9 : 0.0);
    }
    ASSERT_EQ(qn - k_s, spread.sample_mean);

    protocol_evaluation evaluation;
    vaha& session = evaluation.evaluated_session;
    // Built by hand because evaluated() fixes Qn at 500 g.
    session.qn = qn;
    session.pzo = 15;
    session.acceptance_lot = plan_1;
    set_acceptance_plan(session);
    compute_weighing_statistics(evaluation, rows);
    evaluate_acceptance(evaluation, rows);
    EXPECT_EQ(evaluation.results.mean_limit, evaluation.results.sample_mean);
    EXPECT_TRUE(evaluation.results.mean_ok);
    EXPECT_EQ(evaluation.results.result_text, mean_criterion_met_text());

    session.qn = std::nextafter(qn, 1e9); // one step more and the mean is under the limit
    // The rows have not changed and 497 g stays far above Qn - PZO, so the statistics can stand.
    // Qn and the mean both lie between 256 and 512, where doubles have equal spacing, so one step
    // of Qn moves the limit by one step.
    evaluate_acceptance(evaluation, rows);
    EXPECT_FALSE(evaluation.results.mean_ok);
}

// An evaluation that does not reach the mean test shows no s, limit or mean, not those of the
// session evaluated before it in the same window.
TEST(acceptance_mean, figures_of_the_previous_session_do_not_stay) {
    const struct {
        const char* name;
        std::int32_t lot;
        weighing_rows rows;
    } cases[] = {
        {"first sample of 29", plan_1, sample_rows(1, 29, 0)},
        {"rejected on the first sample", plan_1, sample_rows(1, 30, 3)},
        {"second sample missing", plan_1, sample_rows(1, 30, 2)},
        {"no weighing at all", plan_1, {}},
        {"lot size outside every plan", 99, sample_rows(1, 30, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same object is evaluated twice, as in a window that stays open; the first pass
        // leaves a spread above zero that could remain.
        protocol_evaluation evaluation = evaluated(plan_1, sample_rows(1, 30, 1));
        ASSERT_GT(evaluation.results.sample_std_dev, 0);
        vaha& session = evaluation.evaluated_session;
        session.acceptance_lot = c.lot;
        set_acceptance_plan(session);
        compute_weighing_statistics(evaluation, c.rows);
        evaluate_acceptance(evaluation, c.rows);
        EXPECT_FALSE(evaluation.results.acceptance_ok);
        EXPECT_EQ(evaluation.results.sample_std_dev, 0.0);
        EXPECT_EQ(evaluation.results.mean_limit, 0.0);
        EXPECT_EQ(evaluation.results.sample_mean, 0.0);
    }
}

// The mean test takes the first n acceptance rows in stored order, whichever sample they
// belong to: 10 first-sample rows, 5 second-sample rows of 520 g, then 20 first-sample rows.
TEST(acceptance_mean, second_sample_rows_before_the_nth_enter_the_mean) {
    const weighing_rows rows =
        joined({sample_rows(1, 10, 0), sample_rows(2, 5, 0, 520), sample_rows(1, 20, 0)});
    const protocol_results r = evaluated(plan_1, rows).results;
    EXPECT_TRUE(r.accepted_by_count);
    EXPECT_FALSE(r.second_sample_needed);
    // The first 30 rows are 10 + 15 of 500 g and 5 of 520 g, which gives 503.333 g. Leaving out
    // the second sample would give 500 g.
    EXPECT_NEAR(r.sample_mean, (25 * 500.0 + 5 * 520.0) / 30, 1e-9);
}

// Plan 3 weighs 80 packages, but only the first 50 enter the mean test.
TEST(acceptance_mean, plan_3_tests_the_first_50) {
    // The rows are arranged so that the cut at 50 decides: over all 80 the mean would be 502.5 g
    // and pass, over the first 50 it is 498 g against a limit of 500 g, since s is 0.
    const weighing_rows rows = joined({sample_rows(1, 50, 0, 498), sample_rows(1, 30, 0, 510)});
    const protocol_results r = evaluated(plan_3, rows).results;
    EXPECT_TRUE(r.accepted_by_count);
    EXPECT_DOUBLE_EQ(r.sample_mean, 498);
    EXPECT_FALSE(r.mean_ok);
    EXPECT_EQ(r.result_text,
              QStringLiteral("Podmínka přejímky X >= Qn - 0,379s   není splněna !!!"));
}

} // namespace
