// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

// The part of the plane a chart shows.
struct chart_area {
    double x_from = 0;
    double x_to = 0;
    double y_from = 0;
    double y_to = 0;
    bool operator==(const chart_area&) const = default;
};

} // namespace quilm
