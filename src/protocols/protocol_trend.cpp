// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_trend.h"

namespace quilm {

// Turns the stored rows into the three lines of the protocol graph in one pass, then closes the Qn
// and mean lines at the end.
protocol_trend make_protocol_trend(double qn, double final_mean, const weighing_rows& rows) {
    protocol_trend trend;
    for (const stored_weighing& row : rows) {
        if (row.type != type_continuous) {
            continue;
        }
        // Counts only continuous rows: with another type between two of them, they still get 0 and
        // 1.
        const auto x = static_cast<double>(trend.net.size());
        trend.net.emplace_back(x, row.net);
        trend.mean.emplace_back(x, row.running_mean);
    }
    if (!trend.net.empty()) {
        const auto count = static_cast<double>(trend.net.size());
        trend.qn = {{0, qn}, {count, qn}};
        trend.mean.emplace_back(count, final_mean);
    }
    return trend;
}

} // namespace quilm
