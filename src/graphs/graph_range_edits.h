// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/trend_chart.h"

#include <QString>
#include <QWidget>

class QPushButton;

namespace quilm {

class number_edit;

// The object names a window gives the four range edits and "OK".
struct graph_range_names {
    QString x_from;
    QString x_to;
    QString y_from;
    QString y_to;
    QString apply;
};

// Which pair of range edits stands first in the row.
enum class graph_range_order { y_first, x_first };

struct graph_range_setup {
    graph_range_names names;
    graph_range_order order = graph_range_order::x_first;
    int apply_width = 0; // fixed width of "OK"; 0 leaves it its natural width
};

// The row under a trend chart with which the user sets the chart's visible area by hand:
// "X OD:" and "X DO:" take whole weighing numbers, "Y OD:" and "Y DO:" grams with two
// decimals, and "OK" applies them.
class graph_range_edits : public QWidget {
    Q_OBJECT
public:
    explicit graph_range_edits(const graph_range_setup& setup, QWidget* parent = nullptr);

    // Writes the area into the edits, X as whole numbers, Y with two decimals.
    void show_area(const chart_area& area);
    // The area as the edits show it: X with its fraction cut off towards zero, Y as displayed.
    chart_area shown_area() const;
    // The area "OK" applies: all four bounds with their fractions cut off towards zero, so a
    // Y range shown as 494,01 to 506,01 becomes 494 to 506.
    chart_area chosen_area() const;

    number_edit* x_from_edit() const { return x_from_; }
    number_edit* x_to_edit() const { return x_to_; }
    QPushButton* apply_button() const { return apply_; }

private:
    number_edit* x_from_ = nullptr;
    number_edit* x_to_ = nullptr;
    number_edit* y_from_ = nullptr;
    number_edit* y_to_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace quilm
