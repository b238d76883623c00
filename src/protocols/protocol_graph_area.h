// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/trend_chart.h"

#include <QGroupBox>

namespace quilm {

class graph_range_edits;
class histogram_chart;
struct protocol_trend;

// The frame under the protocols window's pages (GroupBox6): the protocol graph Graf_2, its four
// range edits PBNumEdit2 to PBNumEdit5 with "OK" (Button2) and the legend, and beside the graph
// the histogram of the net weights. It shows the points and the range it is given; "OK" applies
// the edits as the user set them.
class protocol_graph_area : public QGroupBox {
    Q_OBJECT
public:
    explicit protocol_graph_area(QWidget* parent = nullptr);

    // The net, Qn and trend series with their colours, and a fourth that nothing fills (the
    // protocols window's FormCreate).
    void add_series();

    trend_chart& chart() { return *Graf_2; }
    histogram_chart& histogram() { return *Histogram; }
    // Empties the net, Qn and trend series, the limit lines and the histogram.
    void clear();
    // Writes the range into the edits and shows it.
    void show_range(const chart_area& range);
    // Replaces the points of the net, Qn and trend series.
    void draw(const protocol_trend& trend);
    // The lower limits T1 and T2 across the graph and the histogram of the trend's net weights
    // with Qn, T1 and T2 marked; a trend without points shows neither.
    void show_distribution(const protocol_trend& trend, double qn, double pzo);
    // The range as the edits show it: X in whole weighings, Y as displayed.
    chart_area shown_area() const;

    // "OK": the four edits read as whole numbers.
    void Button2Click();

private:
    trend_chart* Graf_2 = nullptr;
    histogram_chart* Histogram = nullptr;
    graph_range_edits* graph_range_ = nullptr;
};

} // namespace quilm
