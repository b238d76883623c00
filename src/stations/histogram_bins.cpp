// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/histogram_bins.h"

#include <algorithm>
#include <array>

namespace quilm {
namespace {

// Rounded down to a whole multiple of width, also for a negative weight.
std::int64_t edge_below(std::int64_t value, std::int64_t width) {
    const std::int64_t quotient = value / width;
    return (value % width < 0 ? quotient - 1 : quotient) * width;
}

std::int64_t bins_needed(std::int64_t lowest, std::int64_t highest, std::int64_t width) {
    return (edge_below(highest, width) - edge_below(lowest, width)) / width + 1;
}

// The widths tried, in hundredths of a gram: 1, 2, 4, 5, then 10, 20, 25, 40, 50, 100 … Each is
// at most twice the one before, which keeps a grouped histogram above about 20 bins.
std::int64_t bin_width(std::int64_t lowest, std::int64_t highest) {
    constexpr std::array first_widths{1, 2, 4, 5};
    for (const std::int64_t width : first_widths) {
        if (bins_needed(lowest, highest, width) <= histogram_most_bins) {
            return width;
        }
    }
    constexpr std::array tenths_per_decade{10, 20, 25, 40, 50};
    for (std::int64_t decade = 1;; decade *= 10) {
        for (const std::int64_t tenths : tenths_per_decade) {
            const std::int64_t width = tenths * decade;
            if (bins_needed(lowest, highest, width) <= histogram_most_bins) {
                return width;
            }
        }
    }
}

} // namespace

histogram_bins bin_net_weights(std::span<const std::int64_t> hundredths) {
    histogram_bins bins;
    if (hundredths.empty()) {
        return bins;
    }
    const auto [lowest, highest] = std::minmax_element(hundredths.begin(), hundredths.end());
    bins.width = bin_width(*lowest, *highest);
    bins.first_edge = edge_below(*lowest, bins.width);
    bins.counts.assign(static_cast<std::size_t>(bins_needed(*lowest, *highest, bins.width)), 0);
    for (const std::int64_t weight : hundredths) {
        ++bins.counts[static_cast<std::size_t>((weight - bins.first_edge) / bins.width)];
    }
    return bins;
}

} // namespace quilm
