// SPDX-License-Identifier: GPL-3.0-or-later
// The trend graph of the selected station: redrawn from the stored weighings with the session's
// lower limits, extended live, and moved by the range edits.

#include "console/main_graph_rows.h"
#include "console/main_window.h"
#include "console/station_panel.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "widgets/dialogs.h"

namespace quilm {
namespace {

// The weight axis leaves a margin of one percent below the lightest and above the heaviest
// weight.
constexpr double lower_margin = 0.99;
constexpr double upper_margin = 1.01;

} // namespace

void TForm1::update_graf_z_DB() {
    const vaha* station = line_.selected();
    if (!station)
        return;
    trend_chart& Graf_1 = GroupBox1->graph();
    for (int series : {net_series, qn_series, trend_series})
        Graf_1.clear_series(series);
    pending_live_.clear();
    if (!station->running) {
        Graf_1.set_limit_lines({});
        graph_reader_->cancel();
        return;
    }
    // The limits follow from the session's product; only the weighings are read.
    show_lower_limits(Graf_1, station->qn, station->pzo);
    // While the server cannot be reached there is nothing to read; the graph then shows the
    // weighings as they come.
    if (data_.server_unreachable()) {
        graph_reader_->cancel();
        return;
    }
    const std::int32_t index = line_.selected_station;
    graph_reader_->start(
        [reference = station->reference, qn = station->qn](reader_connection& reader,
                                                           const cancel_flag& cancelled) {
            return read_main_graph(reader, reference, qn, cancelled);
        },
        [this, index](main_graph_rows&& rows) { guarded([&] { draw_stored_graph(index, rows); }); },
        [this](const QString& text) { show_error(text); });
}

// The stored weighings as the redraw places them (X = 0 .. N-1), then the weighings drawn live
// since the read began that it did not find stored (X = their count, above N).
void TForm1::draw_stored_graph(std::int32_t station_index, const main_graph_rows& rows) {
    vaha* selected = line_.selected();
    if (!selected || line_.selected_station != station_index || !selected->running)
        return;
    vaha& station = *selected;
    trend_chart& Graf_1 = GroupBox1->graph();
    const auto count = static_cast<double>(rows.net.size());
    if (!rows.net.empty()) {
        Graf_1.set_points(qn_series, {{0, station.qn}, {count, station.qn}});
        Graf_1.set_points(net_series, rows.net);
        Graf_1.set_points(trend_series, rows.mean);
    }
    const double lowest = rows.lowest * lower_margin;
    const double highest = rows.highest * upper_margin;
    show_graph_range({0, count, lowest, highest});
    station.graph_min = lowest;
    station.graph_max = highest;
    for (const live_point& point : pending_live_) {
        if (point.n > count)
            extend_graph(station, point.n, point.net, point.mean);
    }
    pending_live_.clear();
}

void TForm1::update_graf_bez_DB() {
    vaha* selected = line_.selected();
    if (!selected)
        return;
    vaha& station = *selected;
    if (!station.running || station.weigh_type != type_continuous)
        return;
    const double n = station.statistics.cont_count;
    const double mean = station.statistics.mean_net().value_or(station.qn);
    if (graph_reader_->busy())
        pending_live_.push_back({.n = n, .net = station.net, .mean = mean});
    else
        extend_graph(station, n, station.net, mean);
}

void TForm1::extend_graph(vaha& station, double n, double net, double mean) {
    trend_chart& Graf_1 = GroupBox1->graph();
    Graf_1.add_point(qn_series, n, station.qn);
    Graf_1.add_point(trend_series, n, mean);
    station.graph_max = std::max(station.graph_max, net);
    station.graph_min = std::min(station.graph_min, net);
    Graf_1.add_point(net_series, n, net);
    show_graph_range({0, n, station.graph_min * lower_margin, station.graph_max * upper_margin});
}

// The graph shows X as the edits read it, in whole weighings, and Y exactly as computed, not
// rounded to the two decimals the edits show.
void TForm1::show_graph_range(const chart_area& area) {
    graph_range_edits& range = GroupBox1->graph_range();
    range.show_area(area);
    const chart_area shown = range.shown_area();
    // Before the first weighing the X range is empty; the weights still follow the session.
    const double x_to = shown.x_to > shown.x_from ? shown.x_to : shown.x_from + 1;
    GroupBox1->graph().set_visible_area({shown.x_from, x_to, area.y_from, area.y_to});
}

void TForm1::show_graph_range_of_selection() {
    const vaha* station = line_.selected();
    if (!station || station->qn <= 0)
        return;
    show_graph_range({0, static_cast<double>(station->statistics.cont_count),
                      station->qn * lower_margin, station->qn * upper_margin});
}

void TForm1::Button2Click() {
    GroupBox1->graph().set_visible_area(GroupBox1->graph_range().chosen_area());
}

} // namespace quilm
