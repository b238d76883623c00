// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_graph_area.h"

#include "graphs/graph_range_edits.h"
#include "graphs/histogram_chart.h"
#include "graphs/trend_look.h"
#include "protocols/protocol_trend.h"
#include "protocols/protocol_widgets.h"
#include "stations/histogram_bins.h"
#include "stations/running_statistics.h"
#include "widgets/dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilm {
namespace {

// Builds the frame with the protocol graph and the histogram and passes them the points, limits
// and range it is given. The window and the picture maker both call add_series first, because
// clear and draw address the trend series by number. draw fills only the graph lines;
// show_distribution adds the limit lines and the histogram from the same trend, so a new session
// needs both calls. The visible range travels separately, through show_range or the edits.
constexpr int graph_height = 193;
constexpr int histogram_width = 330;
// Series of the protocol graph beyond the three trend series; nothing fills it.
const QColor spare_series_colour{255, 0, 0};
// The range edits stand left of the legend, the weighing numbers first.
const graph_range_setup range_row{
    .names = {.x_from = QStringLiteral("PBNumEdit2"),
              .x_to = QStringLiteral("PBNumEdit3"),
              .y_from = QStringLiteral("PBNumEdit4"),
              .y_to = QStringLiteral("PBNumEdit5"),
              .apply = QStringLiteral("Button2")},
    .order = graph_range_order::x_first,
};

} // namespace

protocol_graph_area::protocol_graph_area(QWidget* parent)
    : QGroupBox(parent) {
    setObjectName(QStringLiteral("GroupBox6"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* controls = new QHBoxLayout;
    graph_range_ = new graph_range_edits(range_row, this);
    controls->addWidget(graph_range_);
    controls->addStretch(1);
    controls->addWidget(new trend_legend(this));
    layout->addLayout(controls);

    auto* charts = new QHBoxLayout;
    Graf_2 = named(new trend_chart(this), "Graf_2");
    Graf_2->setFixedHeight(graph_height);
    // The graph takes the width left over; the histogram keeps its fixed size.
    charts->addWidget(Graf_2, 1);
    Histogram = named(new histogram_chart(this), "Histogram");
    Histogram->setFixedSize(histogram_width, graph_height);
    charts->addWidget(Histogram);
    layout->addLayout(charts);
    // guarded keeps an exception from the handler from leaving the Qt event.
    connect(graph_range_->apply_button(), &QPushButton::clicked, this,
            [this] { guarded([this] { Button2Click(); }); });
}

// To be called once for a graph area: each further call would append another spare series.
void protocol_graph_area::add_series() {
    prepare_trend_chart(*Graf_2);
    Graf_2->set_series_style(Graf_2->add_series(), spare_series_colour);
}

void protocol_graph_area::clear() {
    for (int series : {net_series, qn_series, trend_series}) {
        Graf_2->clear_series(series);
    }
    Graf_2->set_limit_lines({});
    // No width and no counts stand for an empty histogram, as for an empty trend in
    // show_distribution.
    Histogram->show_bins(0, 0, {});
    Histogram->set_marks({});
}

void protocol_graph_area::show_range(const chart_area& range) {
    graph_range_->show_area(range);
    // The chart gets the range as given, not read back from the edits, so the two can differ by
    // the rounding of the edits.
    Graf_2->set_visible_area(range);
}

void protocol_graph_area::draw(const protocol_trend& trend) {
    Graf_2->set_points(net_series, trend.net);
    Graf_2->set_points(qn_series, trend.qn);
    Graf_2->set_points(trend_series, trend.mean);
}

void protocol_graph_area::show_distribution(const protocol_trend& trend, double qn, double pzo) {
    if (trend.net.empty()) {
        Graf_2->set_limit_lines({});
        Histogram->show_bins(0, 0, {});
        Histogram->set_marks({});
        return;
    }
    show_lower_limits(*Graf_2, qn, pzo);
    // The bins are computed on integers, so the net weights, held as the points' Y, are converted
    // first; the edges and widths come back in grams.
    std::vector<std::int64_t> nets;
    nets.reserve(trend.net.size());
    for (const QPointF& point : trend.net)
        nets.push_back(net_in_cents(point.y()));
    const histogram_bins bins = bin_net_weights(nets);
    Histogram->show_bins(bins.first_edge_grams(), bins.width_grams(), bins.counts);
    Histogram->set_marks(session_marks(qn, pzo));
}

chart_area protocol_graph_area::shown_area() const {
    return graph_range_->shown_area();
}

// Moves only the graph's view; the points, the limit lines and the histogram stay as they are.
void protocol_graph_area::Button2Click() {
    Graf_2->set_visible_area(graph_range_->chosen_area());
}

} // namespace quilm
