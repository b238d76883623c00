// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol graph: net weights, the Qn line, the lower limits and the average trend of the
// evaluated session.

#include "graphs/trend_look.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_window.h"

namespace quilm {

void TProtokol::update_graf(TProtokol& window) {
    graph_area_->draw(evaluated_trend_);
    // A session with continuous weighings shows its lower limits beside Qn.
    const vaha& s = evaluation_.evaluated_session;
    if (evaluated_trend_.net.empty())
        protocol_graph().set_limit_lines({});
    else
        show_lower_limits(protocol_graph(), s.qn, s.pzo);
    // The range edits of the calling window, as vypocet_vazeni filled them.
    protocol_graph().set_visible_area(window.graph_area_->shown_area());
}

} // namespace quilm
