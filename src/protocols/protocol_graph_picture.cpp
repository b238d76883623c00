// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_graph_picture.h"

#include "graphs/histogram_chart.h"
#include "protocols/protocol_export.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/session_reading.h"
#include "protocols/weighing_statistics.h"

namespace quilm {

// Fills a temporary graph area in the order series, range, points, limits, then renders both
// charts before that area is destroyed.
protocol_pictures protocol_pictures_of(const session_reading& reading) {
    const vaha& s = reading.evaluation.evaluated_session;
    protocol_graph_area area;
    area.add_series();
    area.show_range(protocol_graph_range(reading.evaluation));
    area.draw(reading.trend);
    area.show_distribution(reading.trend, s.qn, s.pzo);
    // Takes the range back from the edits, so the picture has the range they display rather than
    // the unrounded one.
    area.chart().set_visible_area(area.shown_area());
    return {.graph = area.chart().render_png(graph_picture_pixels),
            .histogram = area.histogram().render_png(graph_picture_pixels)};
}

} // namespace quilm
