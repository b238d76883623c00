// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/weighing_statistics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quilm;

namespace {

// Qn 500 g and PZO 15 g: a package under 485 g is nonconforming.
protocol_evaluation session_500() {
    // Only the nominal weight and the tolerance are set here. The rest keeps its defaults, so the
    // figures a test finds afterwards come from the rows it passed to compute_weighing_statistics.
    protocol_evaluation evaluation;
    evaluation.evaluated_session.qn = 500;
    evaluation.evaluated_session.pzo = 15;
    return evaluation;
}

constexpr double day = 46'000; // some day, as a day count
// Times are day counts, so a minute is 1/1440. Sums such as day + 20 * minute may be rounded,
// which is why times are compared with EXPECT_DOUBLE_EQ.
constexpr double minute = 1.0 / (24 * 60);

// Rows that give no time all fall on the same instant, so a case built from them expects
// first_time and last_time both equal to day and an elapsed time of zero.
stored_weighing continuous(double net, double time = day, std::int32_t regulation = 0) {
    return {type_continuous, net, time, regulation};
}

// Type 1 is counted in samples[0] and type 2 in samples[1]; a row of type 3 must change no figure.
// The regulation mark stays 0, so these rows never stand for a correction.
stored_weighing of_type(std::int32_t type, double net, double time = day) {
    return {type, net, time, 0};
}

// The defaults are what a run without rows must give. A case therefore names only the figures that
// differ from them, and the case "no rows give zeros" compares against the untouched struct.
struct expected_figures {
    std::int32_t count = 0;
    std::int32_t under = 0;
    // None for a session without continuous weighings.
    std::optional<double> mean = {};
    // Both extremes are empty exactly when the mean is. A zero here would claim a weighed package
    // of 0 g.
    std::optional<double> min = {};
    std::optional<double> max = {};
    std::int32_t plus = 0;
    std::int32_t minus = 0;
    // Day counts like the rows' own times; the test derives the expected elapsed time from these
    // two.
    double first_time = 0;
    double last_time = 0;
    acceptance_sample first = {};  // taken and defects only
    acceptance_sample second = {}; // likewise
};

// The name also becomes the test's name, so two cases must still differ once their blanks and
// punctuation have turned into underscores.
struct statistics_case {
    std::string name;
    weighing_rows rows;
    expected_figures expected;
};

// The time cases are the subtle ones. With a sample row first at minute 10, continuous rows at 20
// and 30, and later sample rows at 90 and 0, the span is 10 to 30: the first row opens it whatever
// its type, and after that only continuous rows widen it. Rows out of time order still give the
// earliest and the latest time, not the first and last stored.
std::vector<statistics_case> statistics_cases() {
    return {
        {"three weighings around Qn",
         {continuous(500.0), continuous(501.0), continuous(499.0)},
         {.count = 3, .mean = 500, .min = 499, .max = 501, .first_time = day, .last_time = day}},
        {"all above Qn: the minimum is the lightest package",
         {continuous(502), continuous(504)},
         {.count = 2, .mean = 503, .min = 502, .max = 504, .first_time = day, .last_time = day}},
        {"all below Qn: the maximum is the heaviest package",
         {continuous(496), continuous(490)},
         {.count = 2, .mean = 493, .min = 490, .max = 496, .first_time = day, .last_time = day}},
        {"one package is both extremes",
         {of_type(1, 470), continuous(504.78), of_type(2, 530)},
         {.count = 1,
          .mean = 504.78,
          .min = 504.78,
          .max = 504.78,
          .first_time = day,
          .last_time = day,
          .first = {.taken = 1, .defects = 1},
          .second = {.taken = 1}}},
        {"exactly Qn - PZO is not below it",
         {continuous(485), continuous(484.99)},
         {.count = 2,
          .under = 1,
          .mean = 484.995,
          .min = 484.99,
          .max = 485,
          .first_time = day,
          .last_time = day}},
        {"only the marks 1 and -1 are corrections",
         {continuous(500, day, 1), continuous(500, day, -1), continuous(500, day, 0),
          continuous(500, day, 2), continuous(500, day, 1)},
         {.count = 5,
          .mean = 500,
          .min = 500,
          .max = 500,
          .plus = 2,
          .minus = 1,
          .first_time = day,
          .last_time = day}},
        {"samples are counted apart, other types ignored",
         {continuous(500), of_type(1, 480), of_type(1, 500), of_type(2, 484), of_type(2, 490),
          of_type(2, 470), of_type(3, 100)},
         {.count = 1,
          .mean = 500,
          .min = 500,
          .max = 500,
          .first_time = day,
          .last_time = day,
          .first = {.taken = 2, .defects = 1},
          .second = {.taken = 3, .defects = 2}}},
        {"acceptance rows move no time except as the first row",
         {of_type(1, 500, day + 10 * minute), continuous(500, day + 20 * minute),
          of_type(2, 500, day + 90 * minute), of_type(1, 500, day),
          continuous(500, day + 30 * minute)},
         {.count = 2,
          .mean = 500,
          .min = 500,
          .max = 500,
          .first_time = day + 10 * minute,
          .last_time = day + 30 * minute,
          .first = {.taken = 2},
          .second = {.taken = 1}}},
        {"continuous rows stored out of time order",
         {continuous(500, day + 5 * minute), continuous(500, day + 2 * minute),
          continuous(500, day + 9 * minute)},
         {.count = 3,
          .mean = 500,
          .min = 500,
          .max = 500,
          .first_time = day + 2 * minute,
          .last_time = day + 9 * minute}},
        {"only acceptance rows have no average",
         {of_type(1, 480, day), of_type(1, 501, day + minute)},
         {.count = 0, .first_time = day, .last_time = day, .first = {.taken = 2, .defects = 1}}},
        {"no rows give zeros", {}, {}},
    };
}

class weighing_statistics : public testing::TestWithParam<statistics_case> {};

TEST_P(weighing_statistics, figures_from_stored_rows) {
    const statistics_case& c = GetParam();
    const expected_figures& e = c.expected;
    protocol_evaluation evaluation = session_500();
    compute_weighing_statistics(evaluation, c.rows);

    const vaha& s = evaluation.evaluated_session;
    const protocol_results& r = evaluation.results;
    EXPECT_EQ(s.statistics.cont_count, e.count);
    EXPECT_EQ(s.statistics.cont_under, e.under);
    // Compared without tolerance: 485 and 484.99 must average to the very double written as
    // 484.995. An empty optional equals only another empty one, so a missing mean cannot pass for
    // 0.
    EXPECT_EQ(s.statistics.mean_net(), e.mean);
    // The argument 500 is the Qn that session_500 sets. A session without a mean must have no
    // deviation either, rather than -500.
    EXPECT_EQ(s.statistics.mean_dev(500), e.mean ? std::optional(*e.mean - 500) : std::nullopt);
    EXPECT_EQ(s.statistics.min_net(), e.min);
    EXPECT_EQ(s.statistics.max_net(), e.max);
    EXPECT_EQ(r.plus_corrections, e.plus);
    EXPECT_EQ(r.minus_corrections, e.minus);
    EXPECT_DOUBLE_EQ(r.first_time, e.first_time);
    EXPECT_DOUBLE_EQ(r.last_time, e.last_time);
    // The span depends on the earliest and latest time, so the rows stored at minutes 5, 2 and 9
    // give 7 minutes.
    EXPECT_DOUBLE_EQ(s.elapsed, e.last_time - e.first_time);
    EXPECT_EQ(s.samples[0].taken, e.first.taken);
    EXPECT_EQ(s.samples[0].defects, e.first.defects);
    EXPECT_EQ(s.samples[1].taken, e.second.taken);
    EXPECT_EQ(s.samples[1].defects, e.second.defects);
}

INSTANTIATE_TEST_SUITE_P(cases, weighing_statistics, testing::ValuesIn(statistics_cases()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "exactly Qn - PZO is not below it" becomes
                             // "exactly_Qn___PZO_is_not_below_it".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for a negative
                                 // char, which a byte outside ASCII can be.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(weighing_statistics_shown, values_and_graph_range_of_three_weighings) {
    protocol_evaluation evaluation = session_500();
    compute_weighing_statistics(evaluation,
                                {continuous(500.0), continuous(501.0), continuous(499.0)});
    EXPECT_EQ(shown_mean_net(evaluation.evaluated_session), QStringLiteral("500,00g"));
    EXPECT_EQ(shown_mean_dev(evaluation.evaluated_session), QStringLiteral("0,00g"));
    // The x axis spans the three weighings. The y axis reaches past both extremes: 4.99 g under
    // the lightest (499) and 5.01 g over the heaviest (501).
    const chart_area range = protocol_graph_range(evaluation);
    EXPECT_DOUBLE_EQ(range.x_from, 0);
    EXPECT_DOUBLE_EQ(range.x_to, 3);
    EXPECT_DOUBLE_EQ(range.y_from, 494.01);
    EXPECT_DOUBLE_EQ(range.y_to, 506.01);
}

TEST(weighing_statistics_shown, session_without_continuous_weighing_shows_no_figures) {
    protocol_evaluation evaluation = session_500();
    // A single first-sample row of 498 g: if it leaked into the continuous figures, the texts
    // below would show a weight instead of the placeholder.
    compute_weighing_statistics(evaluation, {of_type(1, 498)});
    const vaha& s = evaluation.evaluated_session;
    for (const QString& shown :
         {shown_mean_net(s), shown_mean_dev(s), shown_min_net(s), shown_max_net(s)})
        EXPECT_EQ(shown, no_value_text);
    // The graph still shows Qn.
    const chart_area range = protocol_graph_range(evaluation);
    // Without continuous weighings the range is 5 g either side of Qn 500; the sample's 498 g does
    // not shift it.
    EXPECT_DOUBLE_EQ(range.y_from, 495);
    EXPECT_DOUBLE_EQ(range.y_to, 505);
}

// The copy enters its second run with the figures of the first. Counters that were not reset would
// give four continuous weighings instead of two, and doubled corrections and samples.
TEST(weighing_statistics_runs, nothing_accumulates_across_runs) {
    const weighing_rows rows{continuous(500, day, 1), continuous(470, day + minute, -1),
                             of_type(1, 480), of_type(2, 480)};
    protocol_evaluation once = session_500();
    compute_weighing_statistics(once, rows);
    protocol_evaluation twice = once;
    compute_weighing_statistics(twice, rows);
    EXPECT_EQ(once, twice);
}

// The first run leaves a count, a maximum of 520, a plus correction and a defective sample (480 is
// under 485). An empty run must clear them all, not return early because there is nothing to
// count.
TEST(weighing_statistics_runs, session_without_rows_drops_the_previous_figures) {
    protocol_evaluation evaluation = session_500();
    compute_weighing_statistics(evaluation, {continuous(520, day, 1), of_type(1, 480)});
    compute_weighing_statistics(evaluation, {});
    // The fresh evaluation goes through an empty run as well, so the two sides differ only in what
    // was counted before it.
    protocol_evaluation fresh = session_500();
    compute_weighing_statistics(fresh, {});
    EXPECT_EQ(evaluation, fresh);
    EXPECT_EQ(evaluation.evaluated_session.statistics.cont_count, 0);
    EXPECT_EQ(evaluation.evaluated_session.statistics.max_net(), std::nullopt);
}

} // namespace
