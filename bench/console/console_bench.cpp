// SPDX-License-Identifier: GPL-3.0-or-later
// The line overview's refresh on a full line of fourteen stations, as the panel's refresh runs
// it after every weighing on any station and at the 2 s tick: with nothing changed (the tick)
// and with one station's figures changed (a weighing). It runs on the window's thread, between
// two receive ticks, so its time is what a weighing's handling costs on top.
//
// Run with QT_QPA_PLATFORM=offscreen.
#include "console/line_overview.h"
#include "stations/vaha.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace quilm {
namespace {

std::vector<vaha> full_line() {
    std::vector<vaha> line(14);
    for (std::size_t i = 0; i < line.size(); ++i) {
        vaha& s = line[i];
        s.scale_number = static_cast<std::int32_t>(i + 1);
        s.running = i % 3 != 2;
        s.terminal_ok = i != 5;
        s.product_name = QStringLiteral("Cukr krupice 500 g");
        s.qn = 500;
        s.pzo = 15;
        s.weigh_type = i % 4 == 1 ? type_first_sample : type_continuous;
        s.acceptance_lot = 300;
        s.samples[0] = {
            .taken = 7, .defects = 0, .size = 30, .accept_number = 1, .reject_number = 3};
    }
    return line;
}

void overview_refresh(benchmark::State& state) {
    const bool weighed = state.range(0) != 0;
    std::vector<vaha> line = full_line();
    line_overview overview(1172);
    overview.show();
    overview.show_line(line, true, 0);
    std::int64_t net = 50'000;
    for (auto _ : state) {
        if (weighed) {
            // One package on station 1: count, mean and the verdict's inputs move.
            line[0].statistics.count(++net % 1'000 + 49'500, under_limits{});
        }
        overview.show_line(line, true, 0);
    }
}
BENCHMARK(overview_refresh)
    ->ArgName("one_station_weighed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
