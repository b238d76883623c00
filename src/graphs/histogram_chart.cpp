// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/histogram_chart.h"

#include "graphs/plot_picture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(histogram_chart)
};

const QColor bar_colour{255, 0, 0}; // the net weights' colour of the trend graphs
const QColor grid_colour{128, 128, 0};

// Room left and right of the outermost bar or mark, as a share of the shown weights, and above
// the highest bar for the marks' names.
constexpr double side_margin = 0.04;
constexpr double top_margin = 1.25;
// Names of marks held at one side stand this share of the plot's height apart.
constexpr double tag_step = 0.12;
// Names stay legible over bars and grid lines.
const QColor tag_background{255, 255, 255, 200};

} // namespace

// The bars are built on the plot's axes, so plot_ has to stay declared before bars_. The plot owns
// the bars and, later, the mark items.
histogram_chart::histogram_chart(QWidget* parent)
    : QFrame(parent)
    , plot_(new QCustomPlot(this))
    , bars_(new QCPBars(plot_->xAxis, plot_->yAxis)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->addWidget(plot_);
    bars_->setPen(QPen(bar_colour.darker(130)));
    bars_->setBrush(bar_colour.lighter(150));
    // The width is given in grams, so bars as wide as a bin touch each other at any size of the
    // chart.
    bars_->setWidthType(QCPBars::wtPlotCoords);
    for (auto* axis : {plot_->xAxis, plot_->yAxis})
        axis->grid()->setPen(QPen(grid_colour, 0, Qt::DotLine));
    plot_->xAxis->setLabel(context::tr("gramy"));
    plot_->yAxis->setLabel(context::tr("počet vážení"));
    // Counts are whole numbers.
    auto count_ticks = QSharedPointer<QCPAxisTickerFixed>::create();
    count_ticks->setTickStep(1.0);
    // The step grows only by whole multiples of 1, so a high axis gets fewer labels and never a
    // fraction.
    count_ticks->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    plot_->yAxis->setTicker(count_ticks);
    // With neither bins nor marks this shows 0 to 1 gram and counts up to 1.25.
    fit_view();
}

void histogram_chart::show_bins(double first_edge, double width,
                                const std::vector<std::int64_t>& counts) {
    // The bins are kept as given, because bars() and fit_view() work from them and not from the
    // plot's data.
    first_edge_ = first_edge;
    width_ = width;
    counts_ = counts;
    QVector<double> centres;
    QVector<double> heights;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // A bar is centred on its key, hence the half: with first_edge 490 and width 2, bin 0
        // stands at 491 and covers 490 to 492, bin 3 stands at 497.
        centres.push_back(first_edge + (static_cast<double>(i) + 0.5) * width);
        heights.push_back(static_cast<double>(counts[i]));
    }
    bars_->setWidth(width);
    // The last argument says the centres are already sorted, which holds for a positive width.
    bars_->setData(centres, heights, true);
    fit_view();
}

std::vector<histogram_chart::bar> histogram_chart::bars() const {
    std::vector<bar> result;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        // Each edge is worked out from its index instead of adding the width up, so rounding does
        // not pile up along the bins.
        const double from = first_edge_ + static_cast<double>(i) * width_;
        result.push_back({from, from + width_, counts_[i]});
    }
    return result;
}

void histogram_chart::set_marks(const std::vector<weight_mark>& marks) {
    // Deletes the plot's items, the old lines and names among them, so the pointers in mark_tags_
    // have to go too before anything reads them.
    plot_->clearItems();
    mark_tags_.clear();
    marks_ = marks;
    for (const weight_mark& mark : marks_) {
        auto* line = new QCPItemStraightLine(plot_);
        line->setPen(QPen(mark.colour, 1, mark.style));
        line->point1->setCoords(mark.value, 0);
        // Two points at the same weight make the line upright; it runs on past both, so the
        // heights 0 and 1 do not limit it.
        line->point2->setCoords(mark.value, 1);
        auto* tag = new QCPItemText(plot_);
        tag->setColor(mark.colour);
        tag->setBrush(tag_background);
        // Heights are shares of the plot's area, so a name keeps its place when the count axis
        // changes. Its text and its place across are set by place_mark_tags().
        tag->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        // One name per mark in the same order: place_mark_tags() pairs the two lists by index.
        mark_tags_.push_back(tag);
    }
    fit_view();
}

std::vector<QString> histogram_chart::mark_tags() const {
    std::vector<QString> tags;
    for (const auto* tag : mark_tags_)
        tags.push_back(tag->text());
    return tags;
}

double histogram_chart::weights_from() const {
    return plot_->xAxis->range().lower;
}

double histogram_chart::weights_to() const {
    return plot_->xAxis->range().upper;
}

double histogram_chart::counts_to() const {
    return plot_->yAxis->range().upper;
}

QImage histogram_chart::render_image(QSize size) {
    return plot_image(*plot_, size);
}

QByteArray histogram_chart::render_png(QSize size) {
    return plot_png(*plot_, size);
}

// Works out both ranges from the stored bins and marks, so show_bins() and set_marks() may come in
// either order, each ending here.
void histogram_chart::fit_view() {
    std::vector<double> weights;
    if (!counts_.empty()) {
        const double bars_from = first_edge_;
        const double bars_to = first_edge_ + width_ * static_cast<double>(counts_.size());
        const double reach = bars_to - bars_from;
        weights = {bars_from, bars_to};
        for (const weight_mark& mark : marks_) {
            // Bars from 490 to 510 reach 20 g, so marks from 470 to 530 widen the view and one at
            // 460 is left outside it.
            if (mark.value >= bars_from - reach && mark.value <= bars_to + reach)
                weights.push_back(mark.value);
        }
    } else {
        // Without bars there is no span to measure by, so every mark is taken in.
        for (const weight_mark& mark : marks_)
            weights.push_back(mark.value);
    }
    double from = 0;
    double to = 1;
    if (!weights.empty()) {
        const auto [lowest, highest] = std::minmax_element(weights.begin(), weights.end());
        // Weights from 490 to 510 get 0.8 g on each side. The least margin keeps the range open
        // when a single mark is all there is: 500 shows 499.99 to 500.01.
        const double margin = std::max((*highest - *lowest) * side_margin, 0.01);
        from = *lowest - margin;
        to = *highest + margin;
    }
    const std::int64_t highest_count =
        counts_.empty() ? 0 : *std::max_element(counts_.begin(), counts_.end());
    plot_->xAxis->setRange(from, to);
    // A highest count of 8 gives an axis up to 10. Counting at least 1 keeps the axis from
    // shrinking to nothing when all counts are zero.
    plot_->yAxis->setRange(0, std::max<double>(1, static_cast<double>(highest_count)) * top_margin);
    // Needs the final range, since it decides which marks lie outside the view.
    place_mark_tags(from, to);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

// Goes through the marks in their given order, with a separate count of the names held at each
// side, so that those at one side stand below each other.
void histogram_chart::place_mark_tags(double from, double to) {
    const QLocale locale;
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const weight_mark& mark = marks_[i];
        QCPItemText* tag = mark_tags_[i];
        const QString weight = locale.toString(mark.value, 'f', 2);
        if (mark.value < from) {
            tag->setText(QStringLiteral("◀ %1 %2 g").arg(mark.name, weight));
            tag->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The type is set before the coordinates, because changing it converts the coordinates
            // already there to keep the item in place.
            tag->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
            // The first name held at the left stands at height 0, the top, the second at 0.12 and
            // the third at 0.24.
            tag->position->setCoords(0, tag_step * left++);
        } else if (mark.value > to) {
            tag->setText(QStringLiteral("%1 %2 g ▶").arg(mark.name, weight));
            // Aligned by its right end, so the text runs inwards from the edge.
            tag->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
            tag->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
            tag->position->setCoords(1, tag_step * right++);
        } else {
            tag->setText(mark.name);
            tag->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Back to grams, as an earlier view may have held this name at a side.
            tag->position->setTypeX(QCPItemPosition::ptPlotCoords);
            tag->position->setCoords(mark.value, 0);
        }
    }
}

} // namespace quilm
