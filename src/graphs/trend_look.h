// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both trend graphs share: the meaning and colour of their series, the axis captions and
// the legend beside the chart.

#include <QColor>
#include <QWidget>

namespace quilm {

class trend_chart;

// Series of a trend chart, by index.
inline constexpr int net_series = 0;   // net weight of each continuous weighing
inline constexpr int qn_series = 1;    // the nominal quantity as a horizontal line
inline constexpr int trend_series = 2; // running average net weight

inline const QColor net_colour{255, 0, 0};
inline const QColor qn_colour{0, 0, 255};
inline const QColor trend_colour{0, 128, 0};

// Adds the three series with their colours and sets the axis captions "počet vážení" and "gramy".
void prepare_trend_chart(trend_chart& chart);

// The legend: "------ Qn" (navy), "----- hmotnost vzorku" (red), "----- trend průměrné
// hmotnosti" (green), one under another.
class trend_legend : public QWidget {
    Q_OBJECT
public:
    explicit trend_legend(QWidget* parent = nullptr);
};

} // namespace quilm
