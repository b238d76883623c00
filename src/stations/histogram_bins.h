// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quilm {

// A histogram of net weights in bins of equal width. Bin i holds the weights w with
// first_edge + i * width <= w < first_edge + (i + 1) * width, all in hundredths of a gram.
struct histogram_bins {
    std::int64_t first_edge = 0;
    std::int64_t width = 0; // 0 when there is no weight
    std::vector<std::int64_t> counts;

    double first_edge_grams() const { return static_cast<double>(first_edge) / 100; }
    double width_grams() const { return static_cast<double>(width) / 100; }
    bool operator==(const histogram_bins&) const = default;
};

// At most this many bins: a range wider than 40 hundredths is grouped.
inline constexpr std::int64_t histogram_most_bins = 40;

// Bins the net weights, given in hundredths of a gram (the scale's resolution). The width is
// the smallest of 0.01, 0.02, 0.04, 0.05 g, then 1, 2, 2.5, 4 and 5 times each power of ten
// from 0.1 g, that covers the weights' range in at most 40 bins; a range of more than 40
// hundredths thus gets 20 to 40 bins. The edges are whole multiples of the width, so the same
// weights always give the same bins, whatever their order.
histogram_bins bin_net_weights(std::span<const std::int64_t> hundredths);

} // namespace quilm
