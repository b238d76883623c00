// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol graph: net weights, the Qn line and the average trend of the evaluated session.

#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_window.h"

namespace quilm {

void TProtokol::update_graf(TProtokol& window) {
    graph_area_->draw(evaluated_trend_);
    // The range edits of the calling window, as vypocet_vazeni filled them.
    protocol_graph().set_visible_area(window.graph_area_->shown_area());
}

} // namespace quilm
