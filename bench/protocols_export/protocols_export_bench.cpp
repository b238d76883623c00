// SPDX-License-Identifier: GPL-3.0-or-later
// One "TISK" of a session with 10,000 continuous weighings: the part on the UI thread (the
// graph drawn in memory as the protocol's PNG) and the export thread's part (the
// template filled, the picture added, the protocol saved).
//
// Run with QT_QPA_PLATFORM=offscreen.
#include "graphs/trend_chart.h"
#include "protocols/acceptance_evaluation.h"
#include "protocols/protocol_export.h"
#include "protocols/protocol_export_template.h"
#include "protocols/weighing_statistics.h"
#include "stations/acceptance_plan.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace quilm {
namespace {

constexpr int continuous_weighings = 10'000;

struct session {
    protocol_evaluation evaluation;
    weighing_rows rows;
};

// Built once, on the first call, and then shared by both benchmarks, so making the rows falls
// outside the timed loops. The fixed seed repeats the same weights from run to run.
const session& big_session() {
    static const session s = [] {
        session made;
        vaha& v = made.evaluation.evaluated_session;
        v.product_name = QStringLiteral("Mouka hladká 1 kg");
        v.reference = QStringLiteral("A17");
        v.qn = 500;
        v.pzo = 15;
        // The lot and the hourly output are both 300, and they must be set before the plan is
        // derived from the station.
        v.acceptance_lot = v.max_hourly_output = 300;
        set_acceptance_plan(v);
        std::mt19937 random(7);
        std::normal_distribution<double> net(502, 3);
        // Times rise by 1/86,400 a row, so the last is 45,000 + 9,999/86,400, about 45,000.116,
        // still before the 45,001 of the first samples.
        for (int i = 0; i < continuous_weighings; ++i)
            made.rows.push_back({.type = type_continuous,
                                 .net = net(random),
                                 .time = 45'000 + i / 86'400.0,
                                 .regulation = 0});
        // These draw from the same generator after the continuous rows; swapping the two loops
        // would change every weight.
        for (int i = 0; i < 30; ++i)
            made.rows.push_back({.type = type_first_sample, .net = net(random), .time = 45'001});
        compute_weighing_statistics(made.evaluation, made.rows);
        evaluate_acceptance(made.evaluation, made.rows);
        return made;
    }();
    return s;
}

// The protocol graph as the window draws it: weights, the Qn line and the running average.
void draw(trend_chart& chart, const session& s) {
    // The points below address the series by index 0 to 2, so all three are added first.
    for (int i = 0; i < 3; ++i)
        chart.add_series();
    const double qn = s.evaluation.evaluated_session.qn;
    chart.add_point(1, 0, qn);
    chart.add_point(1, continuous_weighings, qn);
    double sum = 0;
    int i = 0;
    for (const stored_weighing& row : s.rows) {
        if (row.type != type_continuous)
            continue;
        chart.add_point(0, i, row.net);
        // The average covers only the rows before this one, since the sum grows afterwards. Nets
        // of 501 and 505 give 500 (Qn), 501, then 503 at the third point; the first case also
        // avoids 0/0.
        chart.add_point(2, i, i == 0 ? qn : sum / i);
        sum += row.net;
        ++i;
    }
    chart.set_visible_area(protocol_graph_range(s.evaluation));
}

// The chart is filled once before the loop, so only the rendering to PNG is timed.
void BM_tisk_graph_pictures(benchmark::State& state) {
    trend_chart chart;
    chart.resize(1209, 193);
    draw(chart, big_session());
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart.render_png(graph_picture_pixels));
    }
}
BENCHMARK(BM_tisk_graph_pictures)->Unit(benchmark::kMillisecond);

// Template, chart and picture are prepared once; each iteration repeats the export from the same
// request, inside a temporary folder deleted at the end.
void BM_export_thread(benchmark::State& state) {
    QTemporaryDir folder;
    const QString ini_folder = folder.filePath(QStringLiteral("XLS_INI/"));
    QDir().mkpath(ini_folder);
    install_protocol_template(ini_folder);
    trend_chart chart;
    chart.resize(1209, 193);
    draw(chart, big_session());
    const protocol_export_request request =
        make_export_request(big_session().evaluation, true, true, ini_folder, folder.path() + u'/',
                            chart.render_png(graph_picture_pixels));
    for (auto _ : state)
        export_protokol_xls(request);
}
BENCHMARK(BM_export_thread)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Set before any benchmark runs, because only default-constructed QLocale objects made
    // afterwards pick it up.
    QLocale::setDefault(QLocale(QLocale::Czech));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
