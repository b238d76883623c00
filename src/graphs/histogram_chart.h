// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The histogram of a session's net weights: one bar per bin of equal width, with weights such
// as Qn, T1 and T2 marked by upright lines named at the top. The view takes in every bar and
// every mark no farther from the bars than their own span, so that a tight spread is not
// squeezed into a corner by a far limit; a farther mark is named with its weight at the nearer
// side ("◀ T2 470,00 g").

#include "graphs/weight_mark.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class QCPBars;
class QCPItemText;
class QCustomPlot;

namespace quilm {

class histogram_chart : public QFrame {
    Q_OBJECT
public:
    explicit histogram_chart(QWidget* parent = nullptr);

    struct bar {
        double from = 0; // grams, inclusive
        double to = 0;   // grams, exclusive
        std::int64_t count = 0;
        bool operator==(const bar&) const = default;
    };

    // Bar i stands from first_edge + i * width to the next edge, as high as counts[i]. Empty
    // counts leave the chart without bars.
    void show_bins(double first_edge, double width, const std::vector<std::int64_t>& counts);
    std::vector<bar> bars() const;

    // Replaces the marked weights; an empty list removes them.
    void set_marks(const std::vector<weight_mark>& marks);
    const std::vector<weight_mark>& marks() const { return marks_; }
    // The name of each mark as drawn now.
    std::vector<QString> mark_tags() const;

    // The weights shown, from left to right, and the highest count shown.
    double weights_from() const;
    double weights_to() const;
    double counts_to() const;

    QImage render_image(QSize size);
    QByteArray render_png(QSize size);

private:
    void fit_view();
    void place_mark_tags(double from, double to);

    QCustomPlot* plot_;
    QCPBars* bars_;
    double first_edge_ = 0;
    double width_ = 0;
    std::vector<std::int64_t> counts_;
    std::vector<weight_mark> marks_;
    std::vector<QCPItemText*> mark_tags_;
};

} // namespace quilm
