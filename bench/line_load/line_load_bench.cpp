// SPDX-License-Identifier: GPL-3.0-or-later
// Line load: fourteen automatic terminals of quilm-sim read at rising rates, up to what the
// 256000 baud wire carries (the simulator paces itself to it), while the console's window and
// station logic run fourteen weighing sessions on a SQLite file. Per rate it reports the
// messages lost, packages put against weighings stored, the time from a package's first reading
// leaving the simulator to that terminal's beep arriving, the console's CPU share and its
// resident memory.

#include "console_fixture.h"
#include "sim_process.h"

#include "link/message_queue.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

constexpr int terminal_count = 14;
constexpr auto measured_time = 10s;
// After the terminals stop putting packages, the console gets this long to answer the last ones.
constexpr auto drain_time = 2s;

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double resident_megabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

std::string sim_answer(sim_process& sim, const std::string& command) {
    sim.command(command);
    while (true) {
        if (auto line = sim.read_line(0ms))
            return *line;
        QTest::qWait(2);
    }
}

// Milliseconds from each package's first reading leaving the simulator to the next beep command
// for that terminal arriving there, from the simulator's log.
std::vector<double> beep_latencies(const QString& log_path) {
    QFile log(log_path);
    log.open(QIODevice::ReadOnly);
    std::map<int, double> package_leaves; // node -> time of a package's first reading
    std::map<int, bool> was_empty;
    std::vector<double> latencies;
    while (!log.atEnd()) {
        const auto event = QJsonDocument::fromJson(log.readLine()).object();
        if (event[QStringLiteral("type")].toInt() != 1)
            continue;
        const double t = event[QStringLiteral("t")].toDouble();
        const int std_id = event[QStringLiteral("std_id")].toInt();
        const int ext_id = event[QStringLiteral("ext_id")].toInt();
        if (event[QStringLiteral("dir")] == QStringLiteral("out") && std_id == 127 &&
            (ext_id & 0x7FF) == 11) {
            const int node = ext_id >> 11;
            const QByteArray text =
                QByteArray::fromHex(event[QStringLiteral("data")].toString().toLatin1());
            const bool loaded = text.trimmed().toDouble() > 50;
            if (loaded && was_empty[node])
                package_leaves[node] = t;
            was_empty[node] = !loaded;
        } else if (event[QStringLiteral("dir")] == QStringLiteral("in") && ext_id == 2) {
            const auto waiting = package_leaves.find(std_id);
            if (waiting != package_leaves.end()) {
                latencies.push_back((t - waiting->second) * 1000);
                package_leaves.erase(waiting);
            }
        }
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
}

void BM_line_load(benchmark::State& state) {
    const double frames_per_second = static_cast<double>(state.range(0));
    for (auto _ : state) {
        console_fixture console;
        const QString log_path = console.path(QStringLiteral("sim.jsonl"));
        const QString link = console.path(QStringLiteral("adapter"));
        // A package every eight readings: four on the scale, four empty.
        std::vector<std::string> args{"--link",
                                      link.toStdString(),
                                      "--log",
                                      log_path.toStdString(),
                                      "--defaults",
                                      "mean=505,sd=3,tare=20,hold=4,gap=4,noise=0.3,rate=" +
                                          std::to_string(frames_per_second / terminal_count)};
        for (int node = 1; node <= terminal_count; ++node)
            args.insert(args.end(), {"--terminal", std::to_string(node)});
        sim_process sim(args);

        console.set_program_setting(QStringLiteral("COM_Port"), link);
        for (int node = 1; node <= terminal_count; ++node)
            console.add_scale(node, node);
        console.add_product(QStringLiteral("Mouka"));
        console.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
        console.start_quietly();
        console.control<QTimer>("Timer1")->start();
        console.control<QTimer>("Timer2")->start();
        for (int node = 1; node <= terminal_count; ++node) {
            console.click_scale_button(node);
            console.start_session(QStringLiteral("ZATEZ-%1").arg(node));
        }
        const message_rings& rings = console.rings();
        const auto rx_lost_before = rings.rx_queue.refused();
        const auto tx_lost_before = rings.tx_queue.refused();

        sim_answer(sim, "auto all on\nprint 1");
        const double cpu_start = cpu_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        QTest::qWait(static_cast<int>(std::chrono::milliseconds(measured_time).count()));
        const double cpu_share =
            (cpu_seconds() - cpu_start) /
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        const double rss = resident_megabytes();
        sim.command("auto all off");
        QTest::qWait(static_cast<int>(std::chrono::milliseconds(drain_time).count()));

        int packages = 0;
        sim.command("print all");
        for (int node = 1; node <= terminal_count; ++node) {
            const auto answer =
                QJsonDocument::fromJson(QByteArray::fromStdString(sim.read_line().value_or("{}")));
            packages += answer.object()[QStringLiteral("packages")].toInt();
        }
        const int stored = console.count_rows(QStringLiteral("vazeni"));
        sim.finish();

        // Frames the simulated adapter dropped because the wire could not carry them, and how
        // much of the wire's 25,600 bytes a second the frames to the console used.
        int dropped_by_adapter = 0;
        double wire_bytes = 0;
        double last_t = 0;
        QFile log(log_path);
        log.open(QIODevice::ReadOnly);
        while (!log.atEnd()) {
            const QByteArray line = log.readLine();
            dropped_by_adapter += line.contains("\"event\":\"dropped\"");
            if (line.contains("\"dir\":\"out\""))
                wire_bytes += line.contains("\"type\":127") ? 8 : 20;
            last_t = std::max(
                last_t, QJsonDocument::fromJson(line).object()[QStringLiteral("t")].toDouble());
        }
        const auto latencies = beep_latencies(log_path);

        state.counters["frames_per_s"] = frames_per_second;
        state.counters["lost_rx"] = static_cast<double>(rings.rx_queue.refused() - rx_lost_before);
        state.counters["lost_tx"] = static_cast<double>(rings.tx_queue.refused() - tx_lost_before);
        state.counters["lost_adapter"] = dropped_by_adapter;
        state.counters["wire_use"] = last_t > 0 ? wire_bytes / last_t / 25'600 : 0;
        state.counters["packages"] = packages;
        state.counters["stored"] = stored;
        state.counters["latency_p50_ms"] = percentile(latencies, 0.5);
        state.counters["latency_p99_ms"] = percentile(latencies, 0.99);
        state.counters["console_cpu"] = cpu_share;
        state.counters["rss_mb"] = rss;
    }
}

BENCHMARK(BM_line_load)
    ->Arg(160)
    ->Arg(320)
    ->Arg(640)
    ->Arg(960)
    ->Arg(1120)
    ->Arg(1280)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace quilm::testing

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
