// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chart_area.h"
#include "protocols/protocol_results.h"
#include "protocols/stored_weighing.h"

namespace quilm {

// Recomputes the continuous-weighing figures of the evaluated session from its stored rows, the
// first stored first: count, average and its deviation from Qn, count below Qn - PZO, extremes,
// corrections, first and last time and the total time, and the taken and defects counts of both
// acceptance samples. Rows of other types take part in no figure. The continuous figures are
// those the station counted while weighing (running_statistics).
//
// Nothing accumulates across runs. A session without rows gets all these figures zero, so a
// newly loaded header never stands beside the figures of the session evaluated before it; the
// acceptance's results start over too, for evaluate_acceptance to decide after these figures.
void compute_weighing_statistics(protocol_evaluation& evaluation, const weighing_rows& rows);

// The protocol graph's range after the statistics: X from 0 to the number of continuous
// weighings, Y from 0.99 x the smaller of Qn and the minimum to 1.01 x the larger of Qn and the
// maximum.
chart_area protocol_graph_range(const protocol_evaluation& evaluation);

} // namespace quilm
