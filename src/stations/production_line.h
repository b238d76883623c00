// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <cstdint>
#include <vector>

namespace quilm {

// The scale stations of the line this PC serves and the one the main window's panel shows.
// The main window owns it from start-up to the end of the run and lends it by reference to the
// station logic; it is used on the UI thread only, and the link threads never touch it.
struct production_line {
    // In the order of the settings rows; filled once at start-up, never resized afterwards.
    std::vector<vaha> stations;
    // Index of the station shown in the panel: 0 at start, -1 while a scale button's choice is
    // looked up and when it matched no station.
    std::int32_t selected_station = 0;
    // The scale number of the scale button chosen last.
    std::int32_t selected_scale_number = 0;

    // True when `index` names one of the stations.
    bool is_station_index(std::int32_t index) const;
    // The station the panel shows; null while the selection names none.
    vaha* selected();
    const vaha* selected() const;
    bool is_selected(std::int32_t index) const { return index == selected_station; }

    // Index of the first station, in array order, whose terminal number is `can_id`; -1 if none.
    std::int32_t find_station_by_can_id(std::int32_t can_id) const;
    // Index of the first station, in array order, with this scale number; -1 if none.
    std::int32_t find_station_by_scale_number(std::int32_t scale_number) const;

    // True while any station weighs.
    bool any_running() const;
};

} // namespace quilm
