// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_run.h"

#include "stall_meter.h"

#include "db/weighing_spool.h"
#include "link/message_queue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

// After the terminals stop putting packages, the console gets this long to answer the last ones.
constexpr auto drain_time = 2s;
// 256000 baud, 8N1, each way.
constexpr double wire_bytes_per_second = 25'600;

double cpu_seconds() {
    return process_usage::now().cpu_seconds;
}

// Scans /proc/self/status word by word: the first word of a line is its key, and VmRSS is given in
// kilobytes, so 51200 comes back as 50. Without a VmRSS line the result is 0.
double resident_megabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        // Drops the rest of the line, so that the next word read is a key again and not a value.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The simulator's next line of output; the console keeps running meanwhile.
std::string next_line(sim_process& sim) {
    // read_line(0ms) only polls. The pause is a qWait because that processes Qt events, so the
    // console's timers go on firing while the answer is awaited.
    while (true) {
        if (auto line = sim.read_line(0ms))
            return *line;
        QTest::qWait(2);
    }
}

// Takes the next line of output as the answer, so output of earlier commands must have been read
// completely before this is called.
std::string sim_answer(sim_process& sim, const std::string& command) {
    sim.command(command);
    return next_line(sim);
}

// What the line has carried so far: the wire clock, the bytes each way and the packages put.
struct line_totals {
    double clock = 0;
    double bytes_from_pc = 0;
    double bytes_to_pc = 0;
    int packages = 0;
};

// The figures are running totals, so a caller that wants a period subtracts two readings.
line_totals read_totals(sim_process& sim) {
    line_totals totals;
    const auto wire =
        QJsonDocument::fromJson(QByteArray::fromStdString(sim_answer(sim, "wire"))).object();
    totals.clock = wire[QStringLiteral("clock")].toDouble();
    totals.bytes_from_pc = wire[QStringLiteral("bytes_from_pc")].toDouble();
    totals.bytes_to_pc = wire[QStringLiteral("bytes_to_pc")].toDouble();
    sim.command("print all");
    // "print all" is answered with one line per terminal. Exactly that many are read here, as a
    // line left over would be taken for the answer to the next command.
    for (int node = 1; node <= terminal_count; ++node) {
        const auto answer = QJsonDocument::fromJson(QByteArray::fromStdString(next_line(sim)));
        totals.packages += answer.object()[QStringLiteral("packages")].toInt();
    }
    return totals;
}

// Milliseconds from each package's first reading reaching the PC to the next beep command
// for that terminal reaching the adapter, from the simulator's log (its times are the wire's).
std::vector<double> beep_latencies(const QString& log_path) {
    // Walks the log once in time order and keeps, per node, whether the scale was last seen empty
    // and which package still waits for its beep.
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
            // The extended id holds the node above its low 11 bits: 2059 is 1 * 2048 + 11, so it
            // is message 11 from node 1.
            const int node = ext_id >> 11;
            const QByteArray text =
                QByteArray::fromHex(event[QStringLiteral("data")].toString().toLatin1());
            // Text that is no number converts to 0 and so counts as an empty scale.
            const bool loaded = text.trimmed().toDouble() > 50;
            // Only the change from empty to loaded starts a package; its further readings leave
            // the time alone. A node not seen before counts as not empty, so a package already
            // lying there at the first reading is not timed.
            if (loaded && was_empty[node])
                package_leaves[node] = t;
            was_empty[node] = !loaded;
        } else if (event[QStringLiteral("dir")] == QStringLiteral("in") && ext_id == 2) {
            // Here the node is the standard id. Erasing the entry lets only the first beep after a
            // package count: a package at 12.300 s and beeps at 12.345 s and 12.400 s give one
            // latency of 45 ms.
            const auto waiting = package_leaves.find(std_id);
            if (waiting != package_leaves.end()) {
                latencies.push_back((t - waiting->second) * 1000);
                package_leaves.erase(waiting);
            }
        }
    }
    // percentile() picks by position and needs ascending order.
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

// Takes the element at p times the size, rounded down: of 5 values, 0.5 picks index 2, the middle
// one. The cap keeps p = 1 inside the vector, and an empty vector gives 0.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
}

// Frames the simulated adapter dropped because the wire to the PC could not carry them.
int dropped_by_adapter(const QString& log_path) {
    int dropped = 0;
    QFile log(log_path);
    log.open(QIODevice::ReadOnly);
    while (!log.atEnd())
        dropped += log.readLine().contains("\"event\":\"dropped\"");
    return dropped;
}

// Gives the number of rows in vazeni, not the id of the newest one. The difference of two calls is
// what was stored in between.
qint64 last_row(console_fixture& console) {
    QSqlQuery last(console.data().database());
    last.exec(QStringLiteral("select count(*) from vazeni"));
    last.next();
    return last.value(0).toLongLong();
}

// The weighings kept since `before` rows were stored: stored, or waiting in the spool.
int weighings_kept(console_fixture& console, qint64 before) {
    // A weighing still in the spool is not in the table yet, so the two are added: 1000 rows
    // before, 1060 now and 3 in the spool make 63. With no spool attached only the table counts.
    const weighing_spool* spool = console.data().spool();
    return static_cast<int>(last_row(console) - before) +
           (spool ? static_cast<int>(spool->rows().size()) : 0);
}

} // namespace

process_usage process_usage::now() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    rusage window{};
    ::getrusage(RUSAGE_THREAD, &window);
    return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_nvcsw, window.ru_nvcsw};
}

// Members are initialised in the order the struct declares them. The console must come first
// because it supplies the paths, and sim last because its arguments are built from log_path and
// link.
line_of_fourteen::line_of_fourteen(double readings_per_second,
                                   const std::optional<database_location>& database, bool in_step)
    : console(database)
    , log_path(console.path(QStringLiteral("sim.jsonl")))
    , link(console.path(QStringLiteral("adapter")))
    , sim(simulator_arguments(readings_per_second, in_step)) {
    console.set_program_setting(QStringLiteral("COM_Port"), link);
    // A database passed in already holds the scales, the product and the worker, so only a new one
    // is filled. Scale numbers equal node numbers.
    if (!database) {
        for (int node = 1; node <= terminal_count; ++node)
            console.add_scale(node, node);
        console.add_product(QStringLiteral("Mouka"));
        console.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    }
    console.attach_spool();
    console.start_quietly();
    console.control<QTimer>("Timer1")->start();
    console.control<QTimer>("Timer2")->start();
    console.control<QTimer>("Timer3")->start();
}

// Runs while the constructor is still initialising, before sim exists, so it may use only link and
// log_path. The rate is split among the terminals: 160 readings a second give each about 11.43,
// and with 4 readings loaded and 4 empty that is about 1.43 packages a second each, 20 for the
// line.
std::vector<std::string> line_of_fourteen::simulator_arguments(double readings_per_second,
                                                               bool in_step) const {
    std::vector<std::string> args{"--link",
                                  link.toStdString(),
                                  "--log",
                                  log_path.toStdString(),
                                  "--defaults",
                                  "mean=505,sd=3,tare=20,hold=4,gap=4,noise=0.3,rate=" +
                                      std::to_string(readings_per_second / terminal_count) +
                                      (in_step ? ",step=on" : "")};
    for (int node = 1; node <= terminal_count; ++node)
        args.insert(args.end(), {"--terminal", std::to_string(node)});
    return args;
}

// start_session() is given no node, so the click on the scale's button has to come first. An empty
// reference_of throws std::bad_function_call.
void line_of_fourteen::start_sessions(const std::function<QString(int node)>& reference_of) {
    for (int node = 1; node <= terminal_count; ++node) {
        console.click_scale_button(node);
        console.start_session(reference_of(node));
    }
}

void line_of_fourteen::wait_for_empty_transmit_rings() {
    const message_rings& rings = console.rings();
    while (rings.transmit_backlog() > 0)
        QTest::qWait(10);
}

void run_line(benchmark::State& state, const line_setup& setup, line_activity& activity) {
    line_of_fourteen line(setup.readings_per_second, setup.database, setup.in_step);
    console_fixture& console = line.console;
    sim_process& sim = line.sim;
    const QString& log_path = line.log_path;
    const message_rings& rings = console.rings();
    // The rings' refusal counts are compared with these starting values at the end, so losses
    // while the sessions start are included.
    const auto rx_lost_before = rings.rx_queue.refused();
    const auto tx_lost_before = rings.tx_queue.refused();
    const auto urgent_lost_before = rings.tx_beep_queue.refused() + rings.tx_urgent_queue.refused();
    line.start_sessions(setup.reference_of);
    // Each START refreshed the terminals; packages start once those commands are out.
    line.wait_for_empty_transmit_rings();
    // Taken before the first package, since a prepared database already has rows of its own.
    const qint64 rows_before = last_row(console);

    sim.command("auto all on");
    // Read after the terminals are switched on, and its counterpart before they are switched off,
    // so the wire figures cover only time in which packages were being put.
    const line_totals at_start = read_totals(sim);
    // Comes before the stall meter and the CPU reading, which leaves the cost of opening the
    // activity's windows out of both.
    activity.begin(console);
    const bench::stall_meter stalls;
    const double cpu_start = cpu_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - wall_start < setup.measured_time) {
        activity.step(console);
        QTest::qWait(2);
    }
    // Divides by the time that really passed, as the last step can overrun measured_time. 3 CPU
    // seconds in 10 s give 0.3; several busy threads can take it above 1.
    const double cpu_share =
        (cpu_seconds() - cpu_start) /
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    // The stall figures are fetched before the simulator is queried and the line drained, so those
    // waits do not enter them.
    const double stall_max = stalls.longest_ms();
    const double stall_p99 = stalls.p99_ms();
    const double rss = resident_megabytes();
    const line_totals at_end = read_totals(sim);
    sim.command("auto all off");
    QTest::qWait(static_cast<int>(std::chrono::milliseconds(drain_time).count()));
    activity.end();

    // Counted after the drain and from the start of the run, so it also includes packages put
    // outside the measured window, as the kept weighings do.
    const int packages = read_totals(sim).packages;
    const int kept = weighings_kept(console, rows_before);
    // The simulator has to answer the last totals before it is finished, and the log is read only
    // afterwards, when its final events are written.
    sim.finish();

    const auto latencies = beep_latencies(log_path);
    // Each direction's share of its 25,600 bytes a second, and its bytes per package put,
    // while the terminals were putting packages.
    const double seconds = at_end.clock - at_start.clock;
    // At least 1, so a run without packages does not divide by zero.
    const double packages_measured = std::max(1, at_end.packages - at_start.packages);
    const double from_pc = at_end.bytes_from_pc - at_start.bytes_from_pc;
    const double to_pc = at_end.bytes_to_pc - at_start.bytes_to_pc;

    state.counters["frames_per_s"] = setup.readings_per_second;
    state.counters["lost_rx"] = static_cast<double>(rings.rx_queue.refused() - rx_lost_before);
    state.counters["lost_tx"] = static_cast<double>(rings.tx_queue.refused() - tx_lost_before);
    state.counters["lost_tx_urgent"] = static_cast<double>(
        rings.tx_beep_queue.refused() + rings.tx_urgent_queue.refused() - urgent_lost_before);
    state.counters["lost_adapter"] = dropped_by_adapter(log_path);
    // 128,000 bytes in 10 s are 12,800 a second, a share of 0.5.
    state.counters["wire_to_pc"] = to_pc / seconds / wire_bytes_per_second;
    state.counters["wire_from_pc"] = from_pc / seconds / wire_bytes_per_second;
    state.counters["bytes_to_pc_per_package"] = to_pc / packages_measured;
    state.counters["bytes_from_pc_per_package"] = from_pc / packages_measured;
    state.counters["packages"] = packages;
    state.counters["stored"] = kept;
    // 200 packages with 198 kept give 2; a negative value means more weighings were kept than
    // packages put.
    state.counters["weighings_lost"] = packages - kept;
    state.counters["latency_p50_ms"] = percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = percentile(latencies, 0.99);
    state.counters["stall_max_ms"] = stall_max;
    state.counters["stall_p99_ms"] = stall_p99;
    state.counters["actions"] = activity.actions();
    state.counters["console_cpu"] = cpu_share;
    state.counters["rss_mb"] = rss;
}

} // namespace quilm::testing
