// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart control of the trend graphs: numbered point series drawn as joined lines, horizontal
// limit lines, a visible area set by the program or moved by the user (right-button drag pans,
// the wheel zooms, with Shift held a hint shows the value under the mouse), and the picture
// saved or rendered.

#include "core/chart_area.h"

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include "graphs/weight_mark.h"

#include <vector>

class QCPItemStraightLine;
class QCPItemText;
class QCPRange;
class QCustomPlot;
class QMouseEvent;

namespace quilm {

enum class series_style {
    joined_lines,
    // Joined lines with a dot at every point, so that a single point shows; where the dots
    // crowd, only those that can be seen are drawn.
    joined_points,
};

class trend_chart : public QFrame {
    Q_OBJECT
public:
    explicit trend_chart(QWidget* parent = nullptr);

    // Appends a series at the next index and returns that index.
    int add_series();
    int series_count() const;
    void set_series_style(int series, const QColor& colour,
                          series_style style = series_style::joined_lines);
    // Removes every point of the series.
    void clear_series(int series);
    // Points stay sorted by X; a point whose X equals an existing point's X replaces its Y.
    void add_point(int series, double x, double y);
    // Replaces every point of the series by `points`, which are sorted by X with distinct X (the
    // points a run of add_point would leave), in one step however many there are.
    void set_points(int series, const std::vector<QPointF>& points);
    // The series' points in X order.
    std::vector<QPointF> points(int series) const;

    // Replaces the limit lines: a line across the whole chart at each mark's weight, named by
    // a tag at the right edge ("T1 485,00 g"). While a line lies outside the visible weights,
    // its tag stays at the nearer edge with an arrow towards it, so a limit is never out of
    // sight. An empty list removes them.
    void set_limit_lines(const std::vector<weight_mark>& lines);
    const std::vector<weight_mark>& limit_lines() const { return limits_; }
    // The tag of each limit line as drawn now, for instance "T1 485,00 g ▼".
    std::vector<QString> limit_tags() const;
    // Where each tag stands on the chart, in pixels.
    std::vector<QRectF> limit_tag_areas() const;

    // Shows the area and repaints. Bounds given in reverse order are swapped; a request whose X
    // bounds or Y bounds are equal is ignored and the previous area stays.
    void set_visible_area(const chart_area& area);
    chart_area visible_area() const;

    void set_axis_captions(const QString& x_caption, const QString& y_caption);

    // Writes the chart as currently drawn, at the widget's size, to a Windows bitmap file.
    // Throws std::runtime_error with a Czech message when the file cannot be written.
    void save_picture(const QString& file_name);
    // The chart drawn at the given pixel size, e.g. for a picture embedded in a protocol.
    QImage render_image(QSize size);
    QByteArray render_png(QSize size);

private:
    void on_mouse_press(QMouseEvent* event);
    void on_mouse_move(QMouseEvent* event);
    void on_mouse_release(QMouseEvent* event);
    void show_value_hint(QMouseEvent* event);
    void place_limit_tags(const QCPRange& weights);
    // Lays the chart out in `viewport` and places the tags for it.
    void lay_out_at(const QRect& viewport);

    QCustomPlot* plot_;
    std::vector<weight_mark> limits_;
    std::vector<QCPItemStraightLine*> limit_items_;
    std::vector<QCPItemText*> limit_tag_items_;
    bool panning_ = false;
    QPointF pan_start_;
    chart_area pan_start_area_;
};

} // namespace quilm
