// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_graph_picture.h"

#include "protocols/protocol_export.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/session_reading.h"
#include "protocols/weighing_statistics.h"

namespace quilm {

QByteArray protocol_graph_png(const session_reading& reading) {
    protocol_graph_area area;
    area.add_series();
    area.show_range(protocol_graph_range(reading.evaluation));
    area.draw(reading.trend);
    area.chart().set_visible_area(area.shown_area());
    return area.chart().render_png(graph_picture_pixels);
}

} // namespace quilm
