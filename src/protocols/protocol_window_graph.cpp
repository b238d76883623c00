// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol graph: net weights, the Qn line and the average trend of the evaluated session.

#include "db/data_modul.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "protocols/protocol_window.h"

namespace quilm {

void TProtokol::update_graf(TProtokol& window) {
    for (int series : {net_series, qn_series, trend_series}) {
        Graf_2->clear_series(series);
    }
    const vaha& s = evaluation_.evaluated_session;
    query_dataset& rows = data_.Dotaz_Graf_2;
    rows.set_sql(data_.stored_rows(QStringLiteral("*"),
                                   QStringLiteral("reference = :reference AND Typ_vazeni = 0")));
    rows.bind(QStringLiteral(":reference"), s.reference);
    rows.open();

    const int count = rows.record_count();
    if (count > 0) {
        Graf_2->add_point(qn_series, 0, s.qn);
        Graf_2->add_point(qn_series, count, s.qn);
        // The trend ends in the session's final average; its first stored point replaces the
        // one at 0, so it starts at Qn.
        Graf_2->add_point(trend_series, 0, s.statistics.mean_net);
        Graf_2->add_point(trend_series, count, s.statistics.mean_net);
        const int net = rows.column(QStringLiteral("netto"));
        const int mean = rows.column(QStringLiteral("Prumer_vazeni"));
        int i = 0;
        for (rows.first(); !rows.eof(); rows.next(), ++i) {
            Graf_2->add_point(net_series, i, rows.value(net).toDouble());
            Graf_2->add_point(trend_series, i, rows.value(mean).toDouble());
        }
    }
    Graf_2->set_visible_area(window.graph_range_->shown_area());
    rows.close();
}

void TProtokol::Button2Click() {
    Graf_2->set_visible_area(graph_range_->chosen_area());
}

} // namespace quilm
