// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/stored_weighing.h"

#include <QPointF>

#include <vector>

namespace quilm {

// The points of the protocol graph, each series sorted by weighing number: a plain value, so
// that it can be made away from the window and handed to it whole.
struct protocol_trend {
    std::vector<QPointF> net;  // (i, Netto) of the i-th continuous weighing
    std::vector<QPointF> qn;   // Qn at both ends of the weighing numbers
    std::vector<QPointF> mean; // the stored running average of each continuous weighing, then
                               // the session's final average after the last one

    bool operator==(const protocol_trend&) const = default;
};

// The graph of a session's continuous rows (the rows of other types are passed over), in
// stored order, for its Qn and its final average. The trend starts at the first row's stored
// average (Qn for a session that started with it) and ends in the final average at X = N.
// A session without continuous rows has no points.
protocol_trend make_protocol_trend(double qn, double final_mean, const weighing_rows& rows);

} // namespace quilm
