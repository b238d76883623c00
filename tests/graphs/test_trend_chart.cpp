// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/trend_chart.h"

#include "chart_area_text.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <qcustomplot.h>

#include <cmath>
#include <stdexcept>

using namespace quilm;

namespace {

using point_list = std::vector<QPointF>;

} // namespace

// QTest::addColumn and QFETCH pass table values through Qt's meta-type system, so both table types
// are declared here, at global scope as the macro requires.
Q_DECLARE_METATYPE(point_list)
Q_DECLARE_METATYPE(quilm::chart_area)

class test_trend_chart : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first to fill a table, then runs the slot of the same
    // name without the suffix once per row. A renamed test must be renamed in both places.
    void add_point_keeps_x_order_and_replaces_equal_x_data();
    void add_point_keeps_x_order_and_replaces_equal_x();
    void series_are_numbered_and_cleared_independently();
    void set_visible_area_data();
    void set_visible_area();
    void weighing_axis_ticks_are_whole_numbers_data();
    void weighing_axis_ticks_are_whole_numbers();
    void right_drag_pans_and_wheel_zooms();
    void shift_shows_value_under_mouse();
    void save_picture_writes_bitmap_of_chart_size();
    void save_picture_to_unwritable_place_throws();
    void render_png_has_requested_size();
    void limit_tags_follow_the_visible_weights_data();
    void limit_tags_follow_the_visible_weights();
    void limit_tags_never_cover_each_other_data();
    void limit_tags_never_cover_each_other();
    void limit_line_runs_across_the_plot();
    void single_weighing_shows_as_a_dot_data();
    void single_weighing_shows_as_a_dot();
    void extreme_weighings_keep_their_dots_however_long_the_session_data();
    void extreme_weighings_keep_their_dots_however_long_the_session();
};

namespace {

// Pixels of the picture in the hue of a colour: an antialiased line of one pixel is drawn as
// two lighter rows of the same hue.
int pixels_near(const QImage& picture, const QColor& colour, int row_from = 0, int row_to = -1) {
    // A negative row_to stands for the last row, so the defaults cover the whole picture. Both
    // ends are included: equal values count a single row.
    if (row_to < 0)
        row_to = picture.height() - 1;
    int count = 0;
    for (int y = row_from; y <= row_to; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Hue is a circle of 360 degrees, so the shorter way round counts: hues 355 and 5
            // differ by 350 directly but by 10 across zero, and match. Black, grey and white have
            // hue -1, which would pass as close to red's 0; the saturation test keeps them out.
            const int hue_apart = std::abs(c.hsvHue() - colour.hsvHue());
            if (c.hsvSaturation() > 80 && std::min(hue_apart, 360 - hue_apart) < 12)
                ++count;
        }
    }
    return count;
}

const QColor orange{230, 120, 0};
const QColor purple{128, 0, 128};

} // namespace

void test_trend_chart::add_point_keeps_x_order_and_replaces_equal_x_data() {
    QTest::addColumn<point_list>("added");
    QTest::addColumn<point_list>("expected");
    QTest::newRow("appended in order")
        << point_list{{0, 500}, {1, 501}, {2, 499}} << point_list{{0, 500}, {1, 501}, {2, 499}};
    // Each insertion lands somewhere else: 1 goes before 3, 2 between them, and 0 in front of all.
    QTest::newRow("out of order inserted by x")
        << point_list{{3, 3}, {1, 1}, {2, 2}, {0, 0}} << point_list{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    QTest::newRow("equal x at the end replaces")
        << point_list{{0, 500}, {5, 500}, {5, 510}} << point_list{{0, 500}, {5, 510}};
    // The second point with x 1 overwrites the y of the first, 2 with 9, and the count stays at
    // three.
    QTest::newRow("equal x in the middle replaces")
        << point_list{{0, 1}, {1, 2}, {2, 3}, {1, 9}} << point_list{{0, 1}, {1, 9}, {2, 3}};
    QTest::newRow("equal x at the start replaces")
        << point_list{{0, 1}, {1, 2}, {0, 7}} << point_list{{0, 7}, {1, 2}};
    // The protocol graph adds (0, A) first and then row 0 of the session, which replaces it.
    QTest::newRow("qn and average line then stored rows")
        << point_list{{0, 500}, {3, 500.5}, {0, 500}, {1, 501}, {2, 500.5}}
        << point_list{{0, 500}, {1, 501}, {2, 500.5}, {3, 500.5}};
    // 0.5 and 0.25 are exact in binary, so the second 0.5 equals the first and replaces its y of 1
    // with 4; -1 sorts before both.
    QTest::newRow("fractional and negative x") << point_list{{0.5, 1}, {-1, 2}, {0.25, 3}, {0.5, 4}}
                                               << point_list{{-1, 2}, {0.25, 3}, {0.5, 4}};
}

void test_trend_chart::add_point_keeps_x_order_and_replaces_equal_x() {
    QFETCH(point_list, added);
    QFETCH(point_list, expected);
    trend_chart chart;
    const int series = chart.add_series();
    for (const auto& point : added)
        chart.add_point(series, point.x(), point.y());
    // Comparing the whole list checks the count and the order along with the values, so a
    // duplicate left behind fails too.
    QCOMPARE(chart.points(series), expected);
}

void test_trend_chart::series_are_numbered_and_cleared_independently() {
    trend_chart chart;
    QCOMPARE(chart.add_series(), 0);
    QCOMPARE(chart.add_series(), 1);
    QCOMPARE(chart.add_series(), 2);
    QCOMPARE(chart.series_count(), 3);
    // The series get different points, (0, 0), (1, 10) and (2, 20), so clearing the wrong one
    // would show in the checks below.
    for (int series = 0; series < 3; ++series)
        chart.add_point(series, series, 10.0 * series);

    // The middle series is cleared so that a neighbour on each side can be checked. Clearing keeps
    // the number valid; it does not renumber series 2.
    chart.clear_series(1);
    QVERIFY(chart.points(1).empty());
    QCOMPARE(chart.points(0), (point_list{{0, 0}}));
    QCOMPARE(chart.points(2), (point_list{{2, 20}}));

    // A cleared series takes points again.
    chart.add_point(1, 4, 40);
    QCOMPARE(chart.points(1), (point_list{{4, 40}}));
}

void test_trend_chart::set_visible_area_data() {
    QTest::addColumn<chart_area>("request");
    QTest::addColumn<chart_area>("expected");
    // This must stay equal to the area that set_visible_area() applies before each request,
    // because the ignored rows expect to find it unchanged.
    const chart_area before{0, 10, 490, 510};
    QTest::newRow("in order") << chart_area{0, 2, 494.01, 506.01}
                              << chart_area{0, 2, 494.01, 506.01};
    QTest::newRow("x reversed") << chart_area{5, 1, 494, 506} << chart_area{1, 5, 494, 506};
    QTest::newRow("y reversed") << chart_area{1, 5, 506, 494} << chart_area{1, 5, 494, 506};
    QTest::newRow("both reversed") << chart_area{5, 1, 506, 494} << chart_area{1, 5, 494, 506};
    // A session without weighings asks for X 0 to 0: the previous area stays.
    QTest::newRow("equal x ignored") << chart_area{0, 0, 495, 505} << before;
    // An empty span in one direction rejects the whole request: the usable X of 0 to 3 is not
    // taken either, and X stays 0 to 10.
    QTest::newRow("equal y ignored") << chart_area{0, 3, 500, 500} << before;
    QTest::newRow("equal x and y ignored") << chart_area{2, 2, 500, 500} << before;
}

void test_trend_chart::set_visible_area() {
    QFETCH(chart_area, request);
    QFETCH(chart_area, expected);
    trend_chart chart;
    // A known area is set first, so that an ignored request can be told from one that was carried
    // out.
    chart.set_visible_area({0, 10, 490, 510});
    chart.set_visible_area(request);
    QCOMPARE(chart.visible_area(), expected);
}

void test_trend_chart::weighing_axis_ticks_are_whole_numbers_data() {
    QTest::addColumn<double>("last_weighing");
    QTest::newRow("a few") << 5.0;
    // Halving this range would put a tick at 8.5, which is no weighing.
    QTest::newRow("odd count") << 17.0;
    QTest::newRow("a long session") << 1234.0;
}

void test_trend_chart::weighing_axis_ticks_are_whole_numbers() {
    QFETCH(double, last_weighing);
    trend_chart chart;
    // At this width, a range of five weighings leaves ample room for ticks at fractions, the case
    // where whole numbers are hardest to keep.
    chart.resize(1145, 177);
    chart.set_visible_area({0, last_weighing, 490, 510});
    auto* plot = chart.findChild<QCustomPlot*>();
    QVERIFY(plot);
    // QCustomPlot works out its ticks during a replot, so the vector is read after one.
    plot->replot();
    const QVector<double> ticks = plot->xAxis->tickVector();
    // With no ticks at all the loop below would check nothing and pass.
    QVERIFY(!ticks.isEmpty());
    for (double tick : ticks)
        QVERIFY2(tick == std::round(tick), qPrintable(QString::number(tick)));
}

void test_trend_chart::right_drag_pans_and_wheel_zooms() {
    trend_chart chart;
    chart.resize(600, 200);
    chart.show();
    // The layout of the plot follows the size of the shown window, and the mouse positions below
    // are taken from that layout.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    auto* plot = chart.findChild<QCustomPlot*>();
    QVERIFY(plot);
    chart.set_visible_area({0, 100, 400, 600});
    // The replot lays out the axes for the new range before the centre and the width of the axis
    // rectangle are read.
    plot->replot();

    // Dragging with the left button does not move the area.
    const QPoint start = plot->axisRect()->center();
    QTest::mousePress(plot, Qt::LeftButton, {}, start);
    QTest::mouseMove(plot, start + QPoint(50, 0));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, start + QPoint(50, 0));
    QCOMPARE(chart.visible_area(), (chart_area{0, 100, 400, 600}));

    // Dragging with the right button to the right moves the area to lower X by the same span.
    const double x_per_pixel = 100.0 / plot->axisRect()->width();
    // With a plot 500 pixels wide, for example, a pixel would be 0.2 weighings and the drag of 50
    // pixels 10, so the area would become -10 to 90. The left drag before it left the area at 0 to
    // 100, which the expected values start from.
    QTest::mousePress(plot, Qt::RightButton, {}, start);
    QTest::mouseMove(plot, start + QPoint(50, 0));
    QTest::mouseRelease(plot, Qt::RightButton, {}, start + QPoint(50, 0));
    const chart_area panned = chart.visible_area();
    QCOMPARE(panned.x_from, -50 * x_per_pixel);
    QCOMPARE(panned.x_to, 100 - 50 * x_per_pixel);
    // The drag is purely horizontal, so the weights must stay exactly as they were.
    QCOMPARE(panned.y_from, 400.0);
    QCOMPARE(panned.y_to, 600.0);

    // A wheel step forward zooms in around the mouse.
    QWheelEvent wheel(QPointF(start), QPointF(plot->mapToGlobal(start)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of 120 is one notch of a usual wheel. sendEvent delivers the event before it
    // returns and does not take ownership, so the event can live on the stack and the new area can
    // be read at once.
    QApplication::sendEvent(plot, &wheel);
    const chart_area zoomed = chart.visible_area();
    QVERIFY(zoomed.x_to - zoomed.x_from < panned.x_to - panned.x_from);
    // The mouse is inside the area, so zooming in around it pulls both ends inwards. A zoom
    // anchored at one end would leave that end in place and fail here.
    QVERIFY(zoomed.x_from > panned.x_from && zoomed.x_to < panned.x_to);
}

void test_trend_chart::shift_shows_value_under_mouse() {
    // The hint is expected with a decimal comma. The default locale belongs to the whole process,
    // which is why the last line sets it back to the system's.
    QLocale::setDefault(QLocale(QLocale::Czech));
    trend_chart chart;
    chart.resize(600, 200);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    auto* plot = chart.findChild<QCustomPlot*>();
    chart.set_visible_area({0, 100, 400, 600});
    plot->replot();
    const QPoint centre = plot->axisRect()->center();

    // A plain move comes first, to show that the tool tip seen later is due to Shift.
    QTest::mouseMove(plot, centre);
    QVERIFY(!QToolTip::isVisible());

    // Moving with Shift held shows the weighing number and the grams at the mouse.
    QMouseEvent moved(QEvent::MouseMove, QPointF(centre), QPointF(plot->mapToGlobal(centre)),
                      Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    // QTest::mouseMove takes no keyboard modifiers, so the move with Shift is built by hand and
    // sent directly.
    QApplication::sendEvent(plot, &moved);
    QVERIFY(QToolTip::isVisible());
    // The centre of the area is X 50 and Y 500. The plot has at most 200 pixels for 200 g, so one
    // pixel is 1 g or more and the centre pixel may read slightly under 500, such as 499,33. X is
    // shown as a whole number.
    const QRegularExpression hint(QStringLiteral("^X: 50\\nY: (499|500),\\d\\d g$"));
    QVERIFY2(hint.match(QToolTip::text()).hasMatch(), qPrintable(QToolTip::text()));

    // Without Shift the hint goes away.
    QTest::mouseMove(plot, centre + QPoint(5, 0));
    // A tool tip may be hidden with a delay, so the check is repeated while events are processed.
    QTRY_VERIFY(!QToolTip::isVisible());
    QLocale::setDefault(QLocale::system());
}

void test_trend_chart::save_picture_writes_bitmap_of_chart_size() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    trend_chart chart;
    // Width and height differ, so a picture with the two swapped would not pass the size check.
    chart.resize(1209, 193);
    const int series = chart.add_series();
    chart.set_series_style(series, Qt::red);
    chart.add_point(series, 0, 499);
    chart.add_point(series, 1, 501);
    chart.set_visible_area({0, 1, 494, 506});

    const QString file = folder.filePath(QStringLiteral("graf.bmp"));
    chart.save_picture(file);

    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage picture = reader.read();
    QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(picture.size(), QSize(1209, 193));
    // The red series is drawn somewhere in the picture.
    bool has_red = false;
    // The flag is part of both loop conditions, so the first red pixel ends the search. The match
    // is exact, unlike in pixels_near: a lighter shade at the edge of the line does not count.
    for (int y = 0; y < picture.height() && !has_red; ++y)
        for (int x = 0; x < picture.width() && !has_red; ++x)
            has_red = picture.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY(has_red);
}

void test_trend_chart::save_picture_to_unwritable_place_throws() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    trend_chart chart;
    chart.resize(300, 100);
    // The temporary folder is new and empty, so the subfolder in this path does not exist and the
    // file cannot be created.
    const QString file = folder.filePath(QStringLiteral("chybi/graf.bmp"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, chart.save_picture(file));
    // A failed save must not leave a file behind.
    QVERIFY(!QFile::exists(file));
}

void test_trend_chart::render_png_has_requested_size() {
    trend_chart chart;
    chart.resize(1145, 177);
    // The requested shape differs from the chart's own, so neither the chart's size nor a scaled
    // copy with its proportions would pass.
    const QByteArray png = chart.render_png(QSize(455, 220));
    // The hex escape ends after 89 because P is not a hex digit; a letter from A to F there would
    // have been read as part of it.
    QVERIFY(png.startsWith("\x89PNG"));
    QImage picture;
    QVERIFY(picture.loadFromData(png, "PNG"));
    QCOMPARE(picture.size(), QSize(455, 220));
    // Rendering at another size leaves the chart's own size alone.
    QCOMPARE(chart.size(), QSize(1145, 177));
    QCOMPARE(chart.render_image(QSize(300, 120)).size(), QSize(300, 120));
}

void test_trend_chart::limit_tags_follow_the_visible_weights_data() {
    QTest::addColumn<chart_area>("area");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("both in view") << chart_area{0, 3, 460, 506}
                                  << QStringList{"T1 485,00 g", "T2 470,00 g"};
    // The usual range of a session close to Qn leaves both limits below it.
    QTest::newRow("both below") << chart_area{0, 3, 494.01, 506.01}
                                << QStringList{"T1 485,00 g ▼", "T2 470,00 g ▼"};
    // The view starts at 480, which lies between the limits: 485 is inside and gets no arrow,
    // while 470 is held at the lower edge with one.
    QTest::newRow("only T2 below")
        << chart_area{0, 3, 480, 506} << QStringList{"T1 485,00 g", "T2 470,00 g ▼"};
    QTest::newRow("both above") << chart_area{0, 3, 100, 200}
                                << QStringList{"T1 485,00 g ▲", "T2 470,00 g ▲"};
}

// A limit outside the visible weights still names itself at the nearer edge, and the tag moves
// with the area.
void test_trend_chart::limit_tags_follow_the_visible_weights() {
    QFETCH(chart_area, area);
    QFETCH(QStringList, tags);
    QLocale::setDefault(QLocale(QLocale::Czech));
    trend_chart chart;
    const std::vector<weight_mark> limits{{QStringLiteral("T1"), 485, orange, Qt::DashLine},
                                          {QStringLiteral("T2"), 470, purple, Qt::DashDotLine}};
    chart.set_limit_lines(limits);
    QCOMPARE(chart.limit_lines(), limits);
    // The chart is neither shown nor rendered in this test, so the tags have to be right as soon
    // as the area is set.
    chart.set_visible_area(area);
    const std::vector<QString> shown = chart.limit_tags();
    // The tags are compared in order: they come in the order in which the limits were given, not
    // sorted by weight.
    QCOMPARE(QStringList(shown.begin(), shown.end()), tags);

    // An empty list removes the lines together with their tags.
    chart.set_limit_lines({});
    QVERIFY(chart.limit_lines().empty());
    QVERIFY(chart.limit_tags().empty());
    QLocale::setDefault(QLocale::system());
}

void test_trend_chart::limit_tags_never_cover_each_other_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<chart_area>("area");
    // Three sizes with three areas each make nine rows; the width goes into the row names to keep
    // them apart.
    for (const QSize size : {QSize(1145, 177), QSize(800, 150), QSize(500, 120)}) {
        const QString at = QStringLiteral("%1 px, ").arg(size.width());
        QTest::newRow(qPrintable(at + "both held below"))
            << size << chart_area{0, 3, 494.01, 506.01};
        QTest::newRow(qPrintable(at + "both held above")) << size << chart_area{0, 3, 100, 200};
        // 15 g apart on a scale of 300 g: the lines a few pixels apart.
        QTest::newRow(qPrintable(at + "lines close together"))
            << size << chart_area{0, 3, 300, 600};
    }
}

// However narrow the chart and however close the lines, every tag can be read.
void test_trend_chart::limit_tags_never_cover_each_other() {
    QFETCH(QSize, size);
    QFETCH(chart_area, area);
    trend_chart chart;
    chart.resize(size);
    chart.set_limit_lines({{QStringLiteral("Qn"), 500, Qt::blue, Qt::SolidLine},
                           {QStringLiteral("T1"), 485, orange, Qt::DashLine},
                           {QStringLiteral("T2"), 470, purple, Qt::DashDotLine}});
    chart.set_visible_area(area);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const auto apart = [&] {
        const std::vector<QRectF> tags = chart.limit_tag_areas();
        // Starting j after i compares each pair once. An empty QRectF intersects nothing, so
        // without the width test a tag of no width would pass as being apart from those after it.
        for (std::size_t i = 0; i < tags.size(); ++i)
            for (std::size_t j = i + 1; j < tags.size(); ++j)
                if (tags[i].intersects(tags[j]) || tags[i].width() <= 0)
                    return false;
        return true;
    };
    // The tags may get their places with a later layout or paint, so the condition is retried
    // while events are processed.
    QTRY_VERIFY(apart());
    // A picture of another size (the protocol's) leaves them apart on the chart.
    chart.render_png(QSize(607, 293));
    // There is no retry here: the tags must already fit the chart's own size when render_png
    // returns.
    QVERIFY(apart());
}

void test_trend_chart::limit_line_runs_across_the_plot() {
    trend_chart chart;
    chart.resize(600, 200);
    chart.set_visible_area({0, 10, 490, 510});
    const QImage without = chart.render_image(chart.size());
    // A solid line at 500 lies halfway between 490 and 510. Dashes would leave gaps and lower the
    // count of coloured pixels.
    chart.set_limit_lines({{QStringLiteral("T1"), 500, orange, Qt::SolidLine}});
    const QImage with = chart.render_image(chart.size());
    // The line crosses the middle of the plot: most of the picture's width in a few rows.
    const int middle = with.height() / 2;
    // Without the limit nothing in the picture has its hue, so the pixels counted next come from
    // the limit.
    QCOMPARE(pixels_near(without, orange), 0);
    // The axis labels take room, so the middle of the plot is not exactly that of the picture. For
    // a height of 200, rows 85 to 115 are searched, and more than 300 of the 600 pixels across are
    // required.
    QVERIFY2(pixels_near(with, orange, middle - 15, middle + 15) > with.width() / 2,
             qPrintable(QString::number(pixels_near(with, orange, middle - 15, middle + 15))));
}

void test_trend_chart::single_weighing_shows_as_a_dot_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("visible");
    // The style travels through the table as an int, so the enum needs no meta-type declaration;
    // the test casts it back.
    QTest::newRow("joined lines only") << int(series_style::joined_lines) << false;
    QTest::newRow("joined points") << int(series_style::joined_points) << true;
}

// The first weighing of a session is one point: lines alone draw nothing for it.
void test_trend_chart::single_weighing_shows_as_a_dot() {
    QFETCH(int, style);
    QFETCH(bool, visible);
    trend_chart chart;
    chart.resize(600, 200);
    const int series = chart.add_series();
    chart.set_series_style(series, Qt::red, static_cast<series_style>(style));
    chart.add_point(series, 1, 500);
    // The point (1, 500) is in the centre of this area, where a dot cannot be cut off by an edge.
    chart.set_visible_area({0, 2, 490, 510});
    QCOMPARE(pixels_near(chart.render_image(chart.size()), Qt::red) > 0, visible);
}

namespace {

// The first and last row of the picture with a pixel in the hue of `colour`.
std::pair<int, int> rows_reached(const QImage& picture, const QColor& colour) {
    // The start values lie outside the picture, so if no row matches, the result is the height and
    // -1, with first greater than last.
    int first = picture.height();
    int last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        if (pixels_near(picture, colour, y, y) > 0) {
            first = std::min(first, y);
            last = y;
        }
    }
    return {first, last};
}

} // namespace

void test_trend_chart::extreme_weighings_keep_their_dots_however_long_the_session_data() {
    QTest::addColumn<int>("weighings");
    QTest::newRow("short session") << 60;
    // At 600 pixels wide, more than 166 weighings fall on each pixel column, so separate dots for
    // all of them cannot be told apart.
    QTest::newRow("long session, dots crowded") << 100'000;
}

// However many weighings share a pixel column, the highest and the lowest still end in a dot,
// which reaches beyond the tip of the lines that join them.
void test_trend_chart::extreme_weighings_keep_their_dots_however_long_the_session() {
    QFETCH(int, weighings);
    std::vector<QPointF> points;
    // Even weighings are 501 and odd ones 499, a narrow band from which the two extremes stand out
    // by 14 g.
    for (int i = 1; i <= weighings; ++i)
        points.emplace_back(i, 500 + (i % 2 == 0 ? 1 : -1));
    // For 60 weighings these are indexes 30 and 20. Numbering starts at 1, so they are weighings
    // 31 and 21, well away from both ends and from each other.
    points[static_cast<std::size_t>(weighings / 2)].setY(515);
    points[static_cast<std::size_t>(weighings / 3)].setY(485);
    const auto drawn = [&](series_style style) {
        trend_chart chart;
        chart.resize(600, 300);
        const int series = chart.add_series();
        chart.set_series_style(series, Qt::red, style);
        chart.set_points(series, points);
        // One weighing of margin on each side and 15 g above and below the extremes keep every dot
        // clear of the edges, where clipping would hide its reach.
        chart.set_visible_area({0, weighings + 1.0, 470, 530});
        return rows_reached(chart.render_image(chart.size()), Qt::red);
    };
    // The same points are drawn in a new chart for each style, so the style is the one difference
    // between the two results.
    const auto [line_top, line_bottom] = drawn(series_style::joined_lines);
    const auto [dot_top, dot_bottom] = drawn(series_style::joined_points);
    // Rows count downwards, so a dot reaching higher has the smaller number: with the line's tip
    // at row 75, the dot must start at row 73 or above.
    QVERIFY2(dot_top <= line_top - 2,
             qPrintable(QStringLiteral("%1 %2").arg(dot_top).arg(line_top)));
    QVERIFY2(dot_bottom >= line_bottom + 2,
             qPrintable(QStringLiteral("%1 %2").arg(dot_bottom).arg(line_bottom)));
}

// The macro supplies main with the application object that widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(test_trend_chart)
#include "test_trend_chart.moc"
