// SPDX-License-Identifier: GPL-3.0-or-later
// The trend graph of the selected station: redrawn from the stored weighings, extended live,
// and moved by the range edits.

#include "console/main_window.h"
#include "console/station_panel.h"
#include "db/data_modul.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"

namespace quilm {
namespace {

// The weight axis leaves a margin of one percent below the lightest and above the heaviest
// weight.
constexpr double lower_margin = 0.99;
constexpr double upper_margin = 1.01;

} // namespace

void TForm1::update_graf_z_DB() {
    vaha* selected = line_.selected();
    if (!selected)
        return;
    vaha& station = *selected;
    trend_chart& Graf_1 = GroupBox1->graph();
    double lowest = station.qn;
    double highest = station.qn;
    for (int series : {net_series, qn_series, trend_series})
        Graf_1.clear_series(series);
    if (!station.running)
        return;

    auto& rows = data_.Dotaz_Graf_1;
    rows.set_sql(data_.stored_rows(QStringLiteral("*"),
                                   QStringLiteral("reference=:reference and Typ_vazeni=0")));
    rows.bind(QStringLiteral("reference"), station.reference);
    rows.open();
    const int count = rows.record_count();
    if (count > 0) {
        Graf_1.add_point(qn_series, 0, station.qn);
        Graf_1.add_point(qn_series, count, station.qn);
        const int net = rows.column(QStringLiteral("netto"));
        const int mean = rows.column(QStringLiteral("Prumer_vazeni"));
        for (rows.first(); !rows.eof(); rows.next()) {
            const double weight = rows.value(net).toDouble();
            highest = std::max(highest, weight);
            lowest = std::min(lowest, weight);
            Graf_1.add_point(net_series, rows.row(), weight);
            Graf_1.add_point(trend_series, rows.row(), rows.value(mean).toDouble());
        }
    }
    lowest *= lower_margin;
    highest *= upper_margin;
    show_graph_range({0, static_cast<double>(count), lowest, highest});
    rows.close();
    station.graph_min = lowest;
    station.graph_max = highest;
}

void TForm1::update_graf_bez_DB() {
    vaha* selected = line_.selected();
    if (!selected)
        return;
    vaha& station = *selected;
    if (!station.running || station.weigh_type != type_continuous)
        return;
    trend_chart& Graf_1 = GroupBox1->graph();
    const double n = station.statistics.cont_count;
    Graf_1.add_point(qn_series, n, station.qn);
    Graf_1.add_point(trend_series, n, station.statistics.mean_net);
    station.graph_max = std::max(station.graph_max, station.net);
    station.graph_min = std::min(station.graph_min, station.net);
    Graf_1.add_point(net_series, n, station.net);
    show_graph_range({0, n, station.graph_min * lower_margin, station.graph_max * upper_margin});
}

// The graph shows X as the edits read it, in whole weighings, and Y exactly as computed, not
// rounded to the two decimals the edits show.
void TForm1::show_graph_range(const chart_area& area) {
    graph_range_edits& range = GroupBox1->graph_range();
    range.show_area(area);
    const chart_area shown = range.shown_area();
    GroupBox1->graph().set_visible_area({shown.x_from, shown.x_to, area.y_from, area.y_to});
}

void TForm1::Button2Click() {
    GroupBox1->graph().set_visible_area(GroupBox1->graph_range().chosen_area());
}

} // namespace quilm
