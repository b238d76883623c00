// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/production_line.h"

#include <algorithm>

namespace quilm {
namespace {

// Looks up stations of the line and reports the result as an index, with -1 for none, or as a
// pointer, with null for none. Both searches by number share first_index, which stops at the first
// match, so of two stations with the same number the earlier one wins. Both forms of selected()
// check the index first, which also covers a line without stations.
template <typename Matches>
std::int32_t first_index(const std::vector<vaha>& stations, Matches matches) {
    const auto found = std::find_if(stations.begin(), stations.end(), matches);
    return found == stations.end() ? -1 : static_cast<std::int32_t>(found - stations.begin());
}

} // namespace

bool production_line::is_station_index(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < stations.size();
}

vaha* production_line::selected() {
    // The pointer leads into the vector, so it holds only as long as stations is not resized.
    return is_station_index(selected_station) ? &stations[selected_station] : nullptr;
}

const vaha* production_line::selected() const {
    return is_station_index(selected_station) ? &stations[selected_station] : nullptr;
}

std::int32_t production_line::find_station_by_can_id(std::int32_t can_id) const {
    return first_index(stations, [can_id](const vaha& s) { return s.can_id == can_id; });
}

std::int32_t production_line::find_station_by_scale_number(std::int32_t scale_number) const {
    return first_index(stations,
                       [scale_number](const vaha& s) { return s.scale_number == scale_number; });
}

bool production_line::any_running() const {
    return std::any_of(stations.begin(), stations.end(), [](const vaha& s) { return s.running; });
}

} // namespace quilm
