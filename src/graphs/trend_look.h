// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both trend graphs share: the meaning and colour of their series and limit lines, the
// axis captions and the legend beside the chart.

#include "graphs/weight_mark.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace quilm {

class trend_chart;

// Series of a trend chart, by index.
inline constexpr int net_series = 0;   // net weight of each continuous weighing
inline constexpr int qn_series = 1;    // the nominal quantity as a horizontal line
inline constexpr int trend_series = 2; // running average net weight

inline const QColor net_colour{255, 0, 0};
inline const QColor qn_colour{0, 0, 255};
inline const QColor trend_colour{0, 128, 0};
inline const QColor t1_colour{230, 120, 0}; // orange
inline const QColor t2_colour{128, 0, 128}; // purple

// Adds the three series with their colours, the net weights with a dot at every weighing, and
// sets the axis captions "počet vážení" and "gramy".
void prepare_trend_chart(trend_chart& chart);

// The lower limits of a session: T1 = Qn - PZO (dashed) and T2 = Qn - 2 PZO (dash-dotted).
std::vector<weight_mark> lower_limit_marks(double qn, double pzo);
// Qn, T1 and T2, as the histogram marks them.
std::vector<weight_mark> session_marks(double qn, double pzo);

// Draws the session's lower limits across the trend chart.
void show_lower_limits(trend_chart& chart, double qn, double pzo);

// The legend: "------ Qn" (navy), "----- hmotnost vzorku" (red), "----- trend průměrné
// hmotnosti" (green) one under another, and beside them "- - - T1 = Qn - PZO" (orange) and
// "-·-·- T2 = Qn - 2·PZO" (purple).
class trend_legend : public QWidget {
    Q_OBJECT
public:
    explicit trend_legend(QWidget* parent = nullptr);
};

} // namespace quilm
