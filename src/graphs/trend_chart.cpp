// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/trend_chart.h"

#include "graphs/plot_picture.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QToolTip>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(trend_chart)
};

const QColor grid_colour{128, 128, 0}; // olive

// The wheel changes the visible span by this factor per step.
constexpr double wheel_zoom_factor = 0.85;

// A point of a joined_points series: a dot a little wider than the line.
constexpr double point_size = 5;

// Pixels between two limit tags that would otherwise touch.
constexpr double tag_gap = 6;
// Tags stay legible over the series and the grid.
const QColor tag_background{255, 255, 255, 200};

// A pixel column holding more dots than this shows only its highest and its lowest: the joined
// lines fill everything between them, and the dots inside that band could not be told apart.
constexpr qsizetype dots_seen_in_a_column = 4;

// The dots of a series as they can be seen: all of them where they stand sparse, the highest
// and the lowest of each crowded pixel column. A long session so costs a few dots per column
// instead of an ellipse per weighing, and looks the same.
QVector<QPointF> visible_dots(const QVector<QPointF>& dots) {
    QVector<QPointF> seen;
    for (qsizetype first = 0; first < dots.size();) {
        const double column = std::floor(dots[first].x());
        qsizetype end = first + 1;
        while (end < dots.size() && std::floor(dots[end].x()) == column)
            ++end;
        if (end - first <= dots_seen_in_a_column) {
            for (qsizetype i = first; i < end; ++i)
                seen.append(dots[i]);
        } else {
            const auto [lowest, highest] = std::minmax_element(
                dots.begin() + first, dots.begin() + end,
                [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
            seen.append(*lowest);
            seen.append(*highest);
        }
        first = end;
    }
    return seen;
}

class trend_graph final : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override {
        QCPGraph::drawScatterPlot(painter, visible_dots(scatters), style);
    }
};

// The pens have width 0, which Qt draws one pixel wide at any scale. The zero line is solid to
// stand out from the dotted grid.
void style_axis(QCPAxis* axis) {
    QPen grid_pen(grid_colour, 0, Qt::DotLine);
    axis->grid()->setPen(grid_pen);
    axis->grid()->setZeroLinePen(QPen(grid_colour, 0, Qt::SolidLine));
}

// Accepts the bounds in either order: 506 and 494 give the range 494 to 506.
QCPRange ordered(double from, double to) {
    if (from > to)
        std::swap(from, to);
    return {from, to};
}

} // namespace

trend_chart::trend_chart(QWidget* parent)
    : QFrame(parent)
    , plot_(new QCustomPlot(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->addWidget(plot_);

    style_axis(plot_->xAxis);
    style_axis(plot_->yAxis);
    // The X axis counts weighings: its ticks are whole numbers, spaced by whole multiples.
    auto weighing_ticks = QSharedPointer<QCPAxisTickerFixed>::create();
    weighing_ticks->setTickStep(1.0);
    weighing_ticks->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    plot_->xAxis->setTicker(weighing_ticks);
    // The wheel zooms through QCustomPlot; panning is on the right button, which QCustomPlot's
    // own drag does not offer, so it is done here.
    plot_->setInteraction(QCP::iRangeZoom, true);
    plot_->axisRect()->setRangeZoomFactor(wheel_zoom_factor);
    plot_->setMouseTracking(true);
    connect(plot_, &QCustomPlot::mousePress, this, &trend_chart::on_mouse_press);
    connect(plot_, &QCustomPlot::mouseMove, this, &trend_chart::on_mouse_move);
    connect(plot_, &QCustomPlot::mouseRelease, this, &trend_chart::on_mouse_release);
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &trend_chart::place_limit_tags);
    // The tags are kept apart in pixels, which change with the chart's size.
    connect(plot_, &QCustomPlot::afterLayout, this,
            [this] { place_limit_tags(plot_->yAxis->range()); });
}

int trend_chart::add_series() {
    // Registers itself with the plot, which owns it.
    auto* graph = new trend_graph(plot_->xAxis, plot_->yAxis);
    graph->setLineStyle(QCPGraph::lsLine);
    return plot_->graphCount() - 1;
}

int trend_chart::series_count() const {
    return plot_->graphCount();
}

void trend_chart::set_series_style(int series, const QColor& colour, series_style style) {
    // The plot gives null for a number it does not know; such a call then changes nothing, here
    // and in the other series methods.
    auto* graph = plot_->graph(series);
    if (!graph)
        return;
    switch (style) {
    case series_style::joined_lines:
        graph->setLineStyle(QCPGraph::lsLine);
        // Set explicitly, so that dots from an earlier joined_points style disappear.
        graph->setScatterStyle(QCPScatterStyle::ssNone);
        break;
    case series_style::joined_points:
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, point_size));
        break;
    }
    graph->setPen(QPen(colour));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void trend_chart::clear_series(int series) {
    if (auto* graph = plot_->graph(series)) {
        // Only the points go; the graph, its style and its number remain.
        graph->data()->clear();
        plot_->replot(QCustomPlot::rpQueuedReplot);
    }
}

// Adds a point, or replaces the value when the series already has one at exactly this X. With
// points at 1, 2 and 3, adding X = 2 changes the second and adding X = 4 makes a fourth.
void trend_chart::add_point(int series, double x, double y) {
    auto* graph = plot_->graph(series);
    if (!graph)
        return;
    auto data = graph->data();
    // The binary search relies on the points being sorted by X, as the plot's container keeps
    // them. Overwriting a value leaves the key alone and so keeps that order.
    auto found =
        std::lower_bound(data->begin(), data->end(), x,
                         [](const QCPGraphData& point, double key) { return point.key < key; });
    if (found != data->end() && found->key == x)
        found->value = y;
    else
        data->add(QCPGraphData(x, y));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void trend_chart::set_points(int series, const std::vector<QPointF>& points) {
    auto* graph = plot_->graph(series);
    if (!graph)
        return;
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& point : points)
        data.append(QCPGraphData(point.x(), point.y()));
    // Replaces the whole series. The true skips sorting, so the points must come with ascending X;
    // otherwise drawing and the search in add_point go wrong. Points with equal X are not merged
    // here.
    graph->data()->set(data, true);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

std::vector<QPointF> trend_chart::points(int series) const {
    // Stays empty for an unknown series number.
    std::vector<QPointF> result;
    if (auto* graph = plot_->graph(series)) {
        result.reserve(graph->data()->size());
        for (const auto& point : *graph->data())
            result.emplace_back(point.key, point.value);
    }
    return result;
}

void trend_chart::set_limit_lines(const std::vector<weight_mark>& lines) {
    // removeItem deletes the item, so both lists of pointers are cleared before new ones are
    // added.
    for (auto* item : limit_items_)
        plot_->removeItem(item);
    for (auto* item : limit_tag_items_)
        plot_->removeItem(item);
    limit_items_.clear();
    limit_tag_items_.clear();
    limits_ = lines;
    for (const weight_mark& limit : limits_) {
        auto* line = new QCPItemStraightLine(plot_);
        line->setPen(QPen(limit.colour, 1, limit.style));
        // Two points at the same weight make a level line; it runs on without end, so X = 0 and 1
        // only give its direction.
        line->point1->setCoords(0, limit.value);
        line->point2->setCoords(1, limit.value);
        limit_items_.push_back(line);
        auto* tag = new QCPItemText(plot_);
        tag->setColor(limit.colour);
        tag->setPadding(QMargins(2, 0, 2, 0));
        tag->setBrush(tag_background);
        // Along the right edge of the plot, at the line's weight or the nearer edge.
        tag->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
        // Across, the tag sits at a share of the plot's width and ignores panning in X; upwards it
        // is tied to the weight axis.
        tag->position->setTypeY(QCPItemPosition::ptPlotCoords);
        limit_tag_items_.push_back(tag);
    }
    // New lines do not change the Y range, so the signal that normally places the tags does not
    // come and the call is made by hand.
    place_limit_tags(plot_->yAxis->range());
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

std::vector<QString> trend_chart::limit_tags() const {
    std::vector<QString> tags;
    for (const auto* tag : limit_tag_items_)
        tags.push_back(tag->text());
    return tags;
}

std::vector<QRectF> trend_chart::limit_tag_areas() const {
    std::vector<QRectF> areas;
    for (const auto* tag : limit_tag_items_)
        areas.emplace_back(tag->topLeft->pixelPosition(), tag->bottomRight->pixelPosition());
    return areas;
}

void trend_chart::place_limit_tags(const QCPRange& weights) {
    const QLocale locale;
    // Each tag stands at the right edge, moved leftwards past the tags before it that it would
    // cover: those held at the same edge, and those of lines close together.
    std::vector<QRectF> placed;
    const double plot_width = plot_->axisRect()->width();
    for (std::size_t i = 0; i < limits_.size(); ++i) {
        const weight_mark& limit = limits_[i];
        QCPItemText* tag = limit_tag_items_[i];
        QString text =
            QStringLiteral("%1 %2 g").arg(limit.name, locale.toString(limit.value, 'f', 2));
        double y = limit.value;
        double x = 1;
        Qt::Alignment vertical = Qt::AlignBottom; // just above its line
        if (limit.value < weights.lower) {
            text += QStringLiteral(" ▼");
            y = weights.lower;
        } else if (limit.value > weights.upper) {
            text += QStringLiteral(" ▲");
            y = weights.upper;
            vertical = Qt::AlignTop;
        }
        tag->setText(text);
        tag->setPositionAlignment(Qt::AlignRight | vertical);
        tag->position->setCoords(x, y);
        for (std::size_t tries = 0; plot_width > 0 && tries < placed.size(); ++tries) {
            const QRectF area(tag->topLeft->pixelPosition(), tag->bottomRight->pixelPosition());
            const auto covered = std::find_if(placed.begin(), placed.end(), [&](const QRectF& p) {
                return p.adjusted(-tag_gap / 2, 0, tag_gap / 2, 0).intersects(area);
            });
            if (covered == placed.end())
                break;
            x -= (area.right() - covered->left() + tag_gap) / plot_width;
            tag->position->setCoords(x, y);
        }
        placed.emplace_back(tag->topLeft->pixelPosition(), tag->bottomRight->pixelPosition());
    }
}

void trend_chart::set_visible_area(const chart_area& area) {
    // A range without any extent cannot be shown. If either axis has one, the call is ignored and
    // both axes keep their present ranges.
    if (area.x_from == area.x_to || area.y_from == area.y_to)
        return;
    plot_->xAxis->setRange(ordered(area.x_from, area.x_to));
    plot_->yAxis->setRange(ordered(area.y_from, area.y_to));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

chart_area trend_chart::visible_area() const {
    const auto x = plot_->xAxis->range();
    const auto y = plot_->yAxis->range();
    return {x.lower, x.upper, y.lower, y.upper};
}

void trend_chart::set_axis_captions(const QString& x_caption, const QString& y_caption) {
    plot_->xAxis->setLabel(x_caption);
    plot_->yAxis->setLabel(y_caption);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void trend_chart::save_picture(const QString& file_name) {
    // The picture has the widget's present size and is written as BMP whatever the file name ends
    // in. A failed save becomes an exception with the file's name.
    if (!render_image(size()).save(file_name, "BMP"))
        throw std::runtime_error(
            context::tr("Nelze uložit obrázek grafu do souboru %1").arg(file_name).toStdString());
}

void trend_chart::lay_out_at(const QRect& viewport) {
    plot_->setViewport(viewport);
    for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                             QCPLayoutElement::upLayout})
        plot_->plotLayout()->update(phase);
    place_limit_tags(plot_->yAxis->range());
}

QImage trend_chart::render_image(QSize size) {
    // The tags are kept apart at the picture's size while it is drawn, then again at the
    // chart's own.
    const QRect shown = plot_->viewport();
    lay_out_at(QRect(QPoint(0, 0), size));
    QImage image = plot_image(*plot_, size);
    lay_out_at(shown);
    return image;
}

QByteArray trend_chart::render_png(QSize size) {
    return png_of(render_image(size));
}

void trend_chart::on_mouse_press(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        return;
    panning_ = true;
    // Both the point and the area are remembered, because each move is worked out from the press
    // and not from the previous move; rounding therefore does not add up over a long drag.
    pan_start_ = event->position();
    pan_start_area_ = visible_area();
}

void trend_chart::on_mouse_move(QMouseEvent* event) {
    if (panning_) {
        // Move the area by the drag distance measured in the scale the drag started with.
        auto* x = plot_->xAxis;
        auto* y = plot_->yAxis;
        // The starting ranges are put back first so that both pixel positions are converted in the
        // same scale. A wheel zoom made during the drag is thereby undone at the next move.
        x->setRange(pan_start_area_.x_from, pan_start_area_.x_to);
        y->setRange(pan_start_area_.y_from, pan_start_area_.y_to);
        // Start minus present makes the contents follow the pointer. At 0.1 weighings per pixel, a
        // drag of 50 pixels to the right gives dx = -5, and an area from 10 to 60 becomes 5 to 55.
        const double dx = x->pixelToCoord(pan_start_.x()) - x->pixelToCoord(event->position().x());
        const double dy = y->pixelToCoord(pan_start_.y()) - y->pixelToCoord(event->position().y());
        x->setRange(pan_start_area_.x_from + dx, pan_start_area_.x_to + dx);
        y->setRange(pan_start_area_.y_from + dy, pan_start_area_.y_to + dy);
        plot_->replot(QCustomPlot::rpQueuedReplot);
    }
    // Checked on every move, also while panning, so the hint goes at the first move without Shift.
    if (event->modifiers() & Qt::ShiftModifier)
        show_value_hint(event);
    else
        QToolTip::hideText();
}

void trend_chart::on_mouse_release(QMouseEvent* event) {
    // Releasing another button during the drag does not end it.
    if (event->button() == Qt::RightButton)
        panning_ = false;
}

// Shows the position under the pointer, not a point of a series: Y is the weight at that height,
// whether or not a line passes there.
void trend_chart::show_value_hint(QMouseEvent* event) {
    const double x = plot_->xAxis->pixelToCoord(event->position().x());
    const double y = plot_->yAxis->pixelToCoord(event->position().y());
    // X counts weighings, so the hint names the nearest whole one.
    const QLocale locale;
    // An X of 12.4 is named as 12 and one of 12.6 as 13, while Y keeps two decimals in the user's
    // number format.
    const QString hint = QStringLiteral("X: %1\nY: %2 g")
                             .arg(locale.toString(qRound64(x)), locale.toString(y, 'f', 2));
    // Tooltips are placed in screen coordinates, whereas the axes above needed the position inside
    // the plot.
    QToolTip::showText(event->globalPosition().toPoint(), hint, plot_);
}

} // namespace quilm
