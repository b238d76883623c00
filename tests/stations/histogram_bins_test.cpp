// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/histogram_bins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace quilm {

std::ostream& operator<<(std::ostream& out, const histogram_bins& bins) {
    out << "{from " << bins.first_edge << " by " << bins.width << ":";
    for (const auto count : bins.counts)
        out << ' ' << count;
    return out << '}';
}

namespace {

// Net weights in hundredths of a gram and the bins worked out by hand.
struct bins_case {
    const char* name;
    std::vector<std::int64_t> weights;
    std::int64_t first_edge;
    std::int64_t width;
    std::vector<std::int64_t> counts; // only the bins that hold a weight, by index
    std::vector<std::size_t> filled;
    std::size_t bin_count;
};

std::ostream& operator<<(std::ostream& out, const bins_case& c) {
    return out << c.name;
}

class HistogramBins : public testing::TestWithParam<bins_case> {};

TEST_P(HistogramBins, EdgesWidthAndCounts) {
    const bins_case& c = GetParam();
    const histogram_bins bins = bin_net_weights(c.weights);
    EXPECT_EQ(bins.first_edge, c.first_edge) << bins;
    EXPECT_EQ(bins.width, c.width) << bins;
    ASSERT_EQ(bins.counts.size(), c.bin_count) << bins;
    std::vector<std::int64_t> expected(c.bin_count, 0);
    for (std::size_t i = 0; i < c.filled.size(); ++i)
        expected[c.filled[i]] = c.counts[i];
    EXPECT_EQ(bins.counts, expected) << bins;

    // The same weights in another order give the same bins.
    std::vector<std::int64_t> reversed(c.weights.rbegin(), c.weights.rend());
    EXPECT_EQ(bin_net_weights(reversed), bins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistogramBins,
    testing::Values(
        bins_case{"no_weight", {}, 0, 0, {}, {}, 0},
        bins_case{"one_weight", {50000}, 50000, 1, {1}, {0}, 1},
        bins_case{"equal_weights", {50000, 50000, 50000}, 50000, 1, {3}, {0}, 1},
        // 500.00 to 500.39 g: forty hundredths, one bin each.
        bins_case{
            "forty_hundredths", {50000, 50039, 50001, 50039}, 50000, 1, {1, 1, 2}, {0, 1, 39}, 40},
        // One hundredth more needs 41: bins of 0.02 g, and 500.40 g on an edge opens the last.
        bins_case{"forty_one_hundredths", {50000, 50001, 50040}, 50000, 2, {2, 1}, {0, 20}, 21},
        // 490 to 510 g: 0.5 g would need 41 bins, 1 g needs 21.
        bins_case{
            "twenty_grams", {49000, 50000, 50099, 51000}, 49000, 100, {1, 2, 1}, {0, 10, 20}, 21},
        // Edges stay whole multiples of the width below zero: -0.04 is the first edge.
        bins_case{"around_zero", {-3, 80}, -4, 4, {1, 1}, {0, 21}, 22},
        // 12.3 kg packages spread over 30 g: bins of 1 g from 12 290 g.
        bins_case{"heavy_packages", {1229050, 1232049}, 1229000, 100, {1, 1}, {0, 30}, 31}),
    [](const testing::TestParamInfo<bins_case>& info) { return std::string(info.param.name); });

// Whatever the range, a grouped histogram keeps about 20 to 40 bins and holds every weight.
TEST(HistogramBins, GroupedRangesKeepTwentyToFortyBins) {
    for (std::int64_t range = 40; range <= 200'000; range += range < 2'000 ? 1 : 997) {
        for (const std::int64_t low : {std::int64_t{0}, std::int64_t{49'973}, std::int64_t{-7}}) {
            const std::vector<std::int64_t> weights{low, low + range};
            const histogram_bins bins = bin_net_weights(weights);
            ASSERT_LE(bins.counts.size(), 40u) << "range " << range << " from " << low;
            ASSERT_GE(bins.counts.size(), 20u) << "range " << range << " from " << low;
            ASSERT_LE(bins.first_edge, low);
            ASSERT_GT(bins.first_edge + bins.width * std::ssize(bins.counts), low + range);
            ASSERT_EQ(bins.counts.front() + bins.counts.back(), 2);
        }
    }
}

} // namespace
} // namespace quilm
