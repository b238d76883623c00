// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the trend of a long session: the net weights of 100,000 and 1,000,000 weighings in
// the main graph's look (joined points), drawn whole at the main window's graph size, as the
// window thread draws it after a scale switch. The time of one drawing; three runs, the medians
// are the figures to quote.

#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"

#include <QApplication>
#include <QLocale>
#include <QPointF>

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace quilm {
namespace {

// The main window's trend graph at 1180 x 743.
const QSize graph_size{760, 330};

std::vector<QPointF> session_of(int weighings) {
    std::mt19937 random(7);
    std::normal_distribution<double> net(505, 3);
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(weighings));
    for (int i = 1; i <= weighings; ++i)
        points.emplace_back(i, net(random));
    return points;
}

void BM_drawing_a_long_trend(benchmark::State& state) {
    const int weighings = static_cast<int>(state.range(0));
    trend_chart chart;
    chart.resize(graph_size);
    const int series = chart.add_series();
    chart.set_series_style(series, Qt::blue, series_style::joined_points);
    chart.set_points(series, session_of(weighings));
    chart.set_visible_area({0, static_cast<double>(weighings), 490, 520});
    chart.render_image(graph_size).save(QStringLiteral("/tmp/trend_%1.png").arg(weighings));
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.render_image(graph_size));
    state.counters["points"] = weighings;
}
BENCHMARK(BM_drawing_a_long_trend)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
