// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol graph: net weights, the Qn line and the average trend of the evaluated session.

#include "db/data_modul.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_trend.h"
#include "protocols/protocol_window.h"

namespace quilm {

weighing_rows TProtokol::read_graph_rows() {
    const vaha& s = evaluation_.evaluated_session;
    query_dataset& rows = data_.Dotaz_Graf_2;
    rows.set_sql(QStringLiteral("SELECT * FROM vazeni WHERE reference = :reference AND "
                                "Typ_vazeni = 0") +
                 data_.insertion_order());
    rows.bind(QStringLiteral(":reference"), s.reference);
    rows.open();
    const int net = rows.column(QStringLiteral("netto"));
    const int mean = rows.column(QStringLiteral("Prumer_vazeni"));
    weighing_rows continuous;
    for (rows.first(); !rows.eof(); rows.next()) {
        continuous.push_back({.type = type_continuous,
                              .net = rows.value(net).toDouble(),
                              .running_mean = rows.value(mean).toDouble()});
    }
    rows.close();
    return continuous;
}

void TProtokol::update_graf(TProtokol& window) {
    const vaha& s = evaluation_.evaluated_session;
    graph_area_->clear();
    graph_area_->draw(make_protocol_trend(s.qn, s.mean_net, read_graph_rows()));
    // The range edits of the calling window, as vypocet_vazeni filled them.
    protocol_graph().set_visible_area(window.graph_area_->shown_area());
}

} // namespace quilm
