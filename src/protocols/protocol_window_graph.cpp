// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol graph: net weights, the Qn line, the lower limits and the average trend of the
// evaluated session.

#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_window.h"

namespace quilm {

void TProtokol::update_graf(TProtokol& window) {
    graph_area_->draw(evaluated_trend_);
    const vaha& s = evaluation_.evaluated_session;
    graph_area_->show_distribution(evaluated_trend_, s.qn, s.pzo);
    // The range edits of the calling window, as vypocet_vazeni filled them.
    protocol_graph().set_visible_area(window.graph_area_->shown_area());
}

} // namespace quilm
