// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace quilm {

class reader_connection;

// The stored continuous weighings of the selected station's session as its trend graph shows
// them, read in a worker and handed to the window whole.
struct main_graph_rows {
    std::vector<QPointF> net;  // (i, Netto) of the i-th stored continuous weighing
    std::vector<QPointF> mean; // (i, Prumer_vazeni): the average before that weighing
    double lowest = 0;         // the lightest net weight, or Qn if lighter
    double highest = 0;        // the heaviest net weight, or Qn if heavier
};

// Reads Netto and Prumer_vazeni of the continuous rows of `reference`, in stored order, once.
main_graph_rows read_main_graph(reader_connection& reader, const QString& reference, double qn,
                                const cancel_flag& cancelled);

} // namespace quilm
