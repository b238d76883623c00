// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/histogram_chart.h"
#include "graphs/trend_look.h"

#include <QImage>
#include <QLocale>
#include <QTest>

using namespace quilm;

using bar_list = std::vector<histogram_chart::bar>;

// Checks a histogram widget through its readers and through a rendered picture. Bins go in through
// show_bins and reference marks through set_marks; the tests then read back the bars, the mark
// tags and the ends of the visible ranges. The view test runs once per data row, so one body
// covers bars with marks, bars alone and marks alone.
class test_histogram_chart : public QObject {
    Q_OBJECT
private slots:
    void bars_stand_on_their_bins();
    void view_takes_in_bars_and_marks_data();
    void view_takes_in_bars_and_marks();
    void picture_shows_the_bars();
};

void test_histogram_chart::bars_stand_on_their_bins() {
    histogram_chart chart;
    chart.show_bins(499.5, 0.5, {1, 0, 3});
    // Bar i starts at the first edge plus i times the width: with 499.5 and 0.5, bar 1 runs from
    // 500.0 to 500.5. Its count of 0 still yields a bar, so there stays one bar per bin.
    QCOMPARE(chart.bars(), (bar_list{{499.5, 500.0, 1}, {500.0, 500.5, 0}, {500.5, 501.0, 3}}));
    chart.show_bins(0, 0, {});
    QVERIFY(chart.bars().empty());
}

void test_histogram_chart::view_takes_in_bars_and_marks_data() {
    QTest::addColumn<double>("first_edge");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("bins");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<double>("lowest"); // weights that must be in view
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("left_of_view"); // weights that must lie left of it
    QTest::addColumn<QStringList>("tags");
    // Qn 500, PZO 15. Bars from 499 to 501 g reach 2 g either side: T1 and T2 lie farther,
    // and are named at the left side with their weights.
    QTest::newRow("far limits named at the side")
        << 499.0 << 0.1 << 20 << true << 499.0 << 501.0 << 485.0
        << QStringList{"Qn", "◀ T1 485,00 g", "◀ T2 470,00 g"};
    // A spread of 30 g from 472 g takes both limits in.
    QTest::newRow("limits within the spread")
        << 472.0 << 1.0 << 30 << true << 470.0 << 502.0 << 460.0 << QStringList{"Qn", "T1", "T2"};
    QTest::newRow("bars only") << 499.0 << 0.1 << 20 << false << 499.0 << 501.0 << 498.0
                               << QStringList{};
    // Zero bins at edge 0 must not pull the view down to 0 g: the marks alone set it, from T2 at
    // 470 g to Qn at 500 g.
    QTest::newRow("marks only") << 0.0 << 0.0 << 0 << true << 470.0 << 500.0 << 460.0
                                << QStringList{"Qn", "T1", "T2"};
}

void test_histogram_chart::view_takes_in_bars_and_marks() {
    QFETCH(double, first_edge);
    QFETCH(double, width);
    QFETCH(int, bins);
    QFETCH(bool, marked);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(double, left_of_view);
    QFETCH(QStringList, tags);
    // The expected tags hold a decimal comma, so the locale has to be in place before the chart
    // makes them.
    QLocale::setDefault(QLocale(QLocale::Czech));
    histogram_chart chart;
    std::vector<std::int64_t> counts(static_cast<std::size_t>(bins), 1);
    // The marks-only row has no bins, so there is no bin 3 to raise.
    if (!counts.empty())
        counts[3] = 9;
    chart.show_bins(first_edge, width, counts);
    if (marked)
        chart.set_marks(session_marks(500, 15));
    const std::vector<QString> shown = chart.mark_tags();
    QCOMPARE(QStringList(shown.begin(), shown.end()), tags);
    QVERIFY(chart.weights_from() < lowest);
    QVERIFY(chart.weights_from() > left_of_view);
    QVERIFY(chart.weights_to() > highest);
    // Room above the tallest bar for the marks' names.
    QVERIFY(chart.counts_to() > (bins > 0 ? 9 : 0));
    QLocale::setDefault(QLocale::system());
}

void test_histogram_chart::picture_shows_the_bars() {
    histogram_chart chart;
    chart.resize(400, 200);
    // Counts red and its blends with white: (255, 128, 128) passes, while white fails on green <
    // 200 and greys fail on the gap of 50.
    const auto red_pixels = [&] {
        const QImage picture = chart.render_image(chart.size());
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 200 && c.green() == c.blue() &&
                         c.red() > c.green() + 50;
            }
        return count;
    };
    // The empty chart must give 0, or axes and labels could pass for bars in the count below.
    QCOMPARE(red_pixels(), 0);
    chart.show_bins(499, 0.5, {2, 5, 3, 1});
    QVERIFY(red_pixels() > 1000);
}

QTEST_MAIN(test_histogram_chart)
#include "test_histogram_chart.moc"
