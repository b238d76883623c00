// SPDX-License-Identifier: GPL-3.0-or-later
// Line load: fourteen automatic terminals of quilm-sim read at rising rates, up to what the
// 256000 baud wire carries (the simulator holds both directions to it: a command costs its bytes
// to the adapter and its status reply's back, and the next command waits for that reply), while
// the console's window and station logic run fourteen weighing sessions on a SQLite file. Per
// rate it reports the messages lost, packages put against weighings kept, the time from a
// package's first reading reaching the PC to that terminal's beep command reaching the adapter,
// the longest and the 99th-percentile stall of the window's thread (a 1 ms timer's lateness),
// each direction's share of the wire and bytes per package, the console's CPU share and its
// resident memory. A second benchmark measures the console with no packages put, its fourteen
// stations stopped or running: how often its threads wake up and how much of a core it takes.
//
// Then the line at 160 readings/s while the windows read long sessions: the protocols window
// evaluates a session of a million weighings again and again, and the main window switches from
// scale to scale, each of whose running sessions holds a million weighings and whose graph is
// read again at each switch, and the weighing type of the selected one is switched back and
// forth, each switch counting its session's figures again in a worker; and how long that count
// would hold the window's thread. Every case runs three times; the medians are the figures to
// quote. BM_line_load_in_step is the line load with all fourteen terminals' packages in the same
// moment. Also the line at 640 readings/s while another program holds the SQLite file for 5 s.

#include "console_fixture.h"
#include "line_run.h"
#include "long_line.h"
#include "own_test_server.h"
#include "tcp_relay.h"

#include "db/data_modul.h"
#include "protocols/protocol_window.h"
#include "stations/weighing_records.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

#include <QTest>

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

constexpr double reads_load = 160;

void BM_line_load(benchmark::State& state) {
    for (auto _ : state) {
        line_activity nothing;
        run_line(state,
                 {.readings_per_second = static_cast<double>(state.range(0)),
                  .database = std::nullopt,
                  .reference_of = [](int node) { return QStringLiteral("ZATEZ-%1").arg(node); }},
                 nothing);
    }
}
// The line at 640 readings/s while another program holds the SQLite file for 5 s of the 10 s
// (from the 2nd to the 7th second): the writer cannot store, the journal grows, and then it
// drains while the line weighs on. Reading → beep and the window's stalls cover the fault and
// the drain; compare them with BM_line_load/640.
class database_locked final : public line_activity {
public:
    void begin(console_fixture& console) override {
        file_ = console.path(QStringLiteral("XLS_INI/quilm.db"));
        began_ = std::chrono::steady_clock::now();
    }
    void step(console_fixture&) override {
        const auto now = std::chrono::steady_clock::now() - began_;
        if (!locked_ && !released_ && now >= 2s) {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            other.setDatabaseName(file_);
            locked_ = other.open() && QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            ++actions_;
        } else if (locked_ && now >= 7s) {
            release();
        }
    }
    void end() override { release(); }
    int actions() const override { return actions_; }

private:
    void release() {
        if (!locked_)
            return;
        {
            auto other = QSqlDatabase::database(connection_);
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(connection_);
        locked_ = false;
        released_ = true;
    }

    const QString connection_ = QStringLiteral("another_program");
    QString file_;
    std::chrono::steady_clock::time_point began_;
    bool locked_ = false;
    bool released_ = false;
    int actions_ = 0;
};

void BM_line_load_database_locked(benchmark::State& state) {
    for (auto _ : state) {
        database_locked fault;
        run_line(state,
                 {.readings_per_second = 640,
                  .database = std::nullopt,
                  .reference_of = [](int node) { return QStringLiteral("ZAMEK-%1").arg(node); }},
                 fault);
    }
}
BENCHMARK(BM_line_load_database_locked)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// The line at 640 readings/s on a PostgreSQL server (a cluster of its own) reached through a TCP
// relay that stops forwarding for 30 s, from the 5th second of the 50: every connection of the
// console (the window's and the writer's) waits on a frozen path, the journal grows, then it
// drains while the line weighs on. Besides the line's figures: the backlog when the path came
// back, and how fast the writer drained it (rows stored from then until the spool was empty,
// per second).
class server_frozen final : public line_activity {
public:
    explicit server_frozen(test::tcp_relay& relay)
        : relay_(relay) {}
    void begin(console_fixture&) override { began_ = std::chrono::steady_clock::now(); }
    void step(console_fixture& console) override {
        const auto now = std::chrono::steady_clock::now();
        const weighing_spool& spool = *console.data().spool();
        if (!frozen_ && !thawed_ && now - began_ >= 5s) {
            relay_.stall(true);
            frozen_ = true;
        } else if (frozen_ && now - began_ >= 35s) {
            relay_.stall(false);
            frozen_ = false;
            thawed_ = true;
            thawed_at_ = now;
            backlog_ = static_cast<double>(spool.size());
        } else if (thawed_ && !drained_ && spool.size() < 14) {
            drained_ = true;
            drain_seconds_ = std::chrono::duration<double>(now - thawed_at_).count();
        }
    }
    void end() override { relay_.stall(false); }
    double backlog() const { return backlog_; }
    double drain_rate() const { return drained_ ? backlog_ / drain_seconds_ : 0; }

private:
    test::tcp_relay& relay_;
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point thawed_at_;
    bool frozen_ = false;
    bool thawed_ = false;
    bool drained_ = false;
    double backlog_ = 0;
    double drain_seconds_ = 0;
};

// The cluster and the relay to it, with the line's scales, product and worker stored.
struct frozen_path {
    frozen_path()
        : relay(QStringLiteral("%1/.s.PGSQL.%2")
                    .arg(server.location().server)
                    .arg(server.location().port)) {
        through = server.location();
        through.server = QStringLiteral("127.0.0.1");
        through.port = relay.port();
        console_fixture seed(server.location());
        for (int node = 1; node <= terminal_count; ++node)
            seed.add_scale(node, node);
        seed.add_product(QStringLiteral("Mouka"));
        seed.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    }
    test::own_test_server server;
    test::tcp_relay relay;
    database_location through;
};

void line_on_postgres(benchmark::State& state, bool freeze) {
    for (auto _ : state) {
        std::optional<frozen_path> path;
        try {
            path.emplace();
        } catch (const std::runtime_error& error) {
            state.SkipWithError(error.what());
            return;
        }
        server_frozen fault(path->relay);
        line_activity nothing;
        run_line(state,
                 {.readings_per_second = 640,
                  .database = path->through,
                  .reference_of = [](int node) { return QStringLiteral("MRAZ-%1").arg(node); },
                  .measured_time = 50s},
                 freeze ? static_cast<line_activity&>(fault) : nothing);
        state.counters["backlog_at_thaw"] = fault.backlog();
        state.counters["drain_rows_per_s"] = fault.drain_rate();
    }
}
void BM_line_load_postgres(benchmark::State& state) {
    line_on_postgres(state, false);
}
void BM_line_load_postgres_frozen(benchmark::State& state) {
    line_on_postgres(state, true);
}
BENCHMARK(BM_line_load_postgres)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_line_load_postgres_frozen)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

BENCHMARK(BM_line_load)
    ->Arg(160)
    ->Arg(320)
    ->Arg(480)
    ->Arg(640)
    ->Arg(800)
    ->Arg(960)
    ->Arg(1040)
    ->Arg(1120)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

// The same with every terminal's packages in the same moment: the answers of one moment's
// fourteen packages wait for the wire together.
void BM_line_load_in_step(benchmark::State& state) {
    for (auto _ : state) {
        line_activity nothing;
        run_line(state,
                 {.readings_per_second = static_cast<double>(state.range(0)),
                  .database = std::nullopt,
                  .reference_of = [](int node) { return QStringLiteral("ZATEZ-%1").arg(node); },
                  .in_step = true},
                 nothing);
    }
}
BENCHMARK(BM_line_load_in_step)
    ->Arg(160)
    ->Arg(320)
    ->Arg(640)
    ->Arg(960)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

// The console with no package put: the terminals report their empty scales at the default rate
// of five readings a second each (second argument 0), or next to never (1: once in 20 s), and
// the console polls and refreshes them. First argument 0: the fourteen stations are stopped; 1:
// each runs a session. Counted are the wake-ups of all the console's threads and of the window's
// alone.
void BM_console_without_packages(benchmark::State& state) {
    constexpr auto idle_time = 10s;
    const double readings_per_terminal = state.range(1) == 1 ? 0.05 : 5.0;
    for (auto _ : state) {
        line_of_fourteen line(readings_per_terminal * terminal_count);
        if (state.range(0) == 1)
            line.start_sessions([](int node) { return QStringLiteral("ZATEZ-%1").arg(node); });
        line.wait_for_empty_transmit_rings();
        QTest::qWait(3000); // the refresh has settled: every text was sent once
        const process_usage before = process_usage::now();
        const auto wall_start = std::chrono::steady_clock::now();
        // The window's own event loop, as in production (QTest::qWait would look every 10 ms).
        QEventLoop idle;
        QTimer::singleShot(idle_time, &idle, &QEventLoop::quit);
        idle.exec();
        const process_usage after = process_usage::now();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        state.counters["running"] = static_cast<double>(state.range(0));
        state.counters["wakeups_per_s"] =
            static_cast<double>(after.wakeups - before.wakeups) / seconds;
        state.counters["window_wakeups_per_s"] =
            static_cast<double>(after.window_wakeups - before.window_wakeups) / seconds;
        state.counters["readings_per_s"] = readings_per_terminal * terminal_count;
        state.counters["console_cpu"] = (after.cpu_seconds - before.cpu_seconds) / seconds;
        line.sim.finish();
    }
}

BENCHMARK(BM_console_without_packages)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

// "Výpočet" of a stored million-weighing session pressed again each time the evaluation ends.
class evaluating final : public line_activity {
public:
    void begin(console_fixture& console) override {
        window_ = std::make_unique<TProtokol>(console.data());
        window_->show();
        window_->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(long_reference(1));
    }
    void step(console_fixture&) override {
        if (window_->reading())
            return;
        window_->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
        ++presses_;
    }
    void end() override { window_.reset(); }
    int actions() const override { return presses_; }

private:
    std::unique_ptr<TProtokol> window_;
    int presses_ = 0;
};

// The stations weigh to new sessions while the evaluated one is one of the long ones.
void BM_line_load_during_evaluation(benchmark::State& state) {
    static int run = 0;
    for (auto _ : state) {
        ++run;
        evaluating activity;
        run_line(state,
                 {.readings_per_second = reads_load,
                  .database = long_line(),
                  .reference_of =
                      [](int node) { return QStringLiteral("VYPOCET-%1-%2").arg(run).arg(node); }},
                 activity);
    }
}
BENCHMARK(BM_line_load_during_evaluation)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// The scale buttons clicked in turn: the next one once the graph of the last has been drawn
// and shown for a moment, as the operator looks at it.
class switching_scales final : public line_activity {
public:
    void step(console_fixture& console) override {
        if (console.form().reading()) {
            drawn_.invalidate();
            return;
        }
        if (!drawn_.isValid())
            drawn_.start();
        if (drawn_.elapsed() < looked_at_ms)
            return;
        next_ = next_ % terminal_count + 1;
        console.control<QToolButton>(QStringLiteral("Vaha%1").arg(next_).toLatin1().constData())
            ->click();
        drawn_.invalidate();
        ++switches_;
    }
    int actions() const override { return switches_; }

private:
    static constexpr qint64 looked_at_ms = 200;
    QElapsedTimer drawn_;
    int next_ = 0;
    int switches_ = 0;
};

// Every station continues its long session.
void BM_line_load_switching_scales(benchmark::State& state) {
    for (auto _ : state) {
        switching_scales activity;
        run_line(state,
                 {.readings_per_second = reads_load,
                  .database = long_line(),
                  .reference_of = long_reference},
                 activity);
    }
}
BENCHMARK(BM_line_load_switching_scales)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// The weighing-type buttons of the selected station clicked in turn, the next as soon as the
// session's figures are counted again.
class switching_weighing_type final : public line_activity {
public:
    void step(console_fixture& console) override {
        if (console.form().reading())
            return;
        acceptance_ = !acceptance_;
        console.control<QRadioButton>(acceptance_ ? "RadioButton2" : "RadioButton1")->click();
        ++switches_;
    }
    int actions() const override { return switches_; }

private:
    bool acceptance_ = false;
    int switches_ = 0;
};

// Every station continues its long session; the last one started is the selected one.
void BM_line_load_switching_weighing_type(benchmark::State& state) {
    for (auto _ : state) {
        switching_weighing_type activity;
        run_line(state,
                 {.readings_per_second = reads_load,
                  .database = long_line(),
                  .reference_of = long_reference},
                 activity);
    }
}
BENCHMARK(BM_line_load_switching_weighing_type)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

// What a switch of the weighing type would hold the window's thread for if the session's figures
// were counted there: reload_statistics of a running 1,000,000-row session, as the switch once
// called it.
void BM_session_figures_on_the_window_thread(benchmark::State& state) {
    TData_modul data(long_line(), test_program);
    vaha station;
    station.reference = long_reference(1);
    station.qn = test_qn;
    station.pzo = test_pzo;
    for (auto _ : state)
        reload_statistics(data, station);
    state.counters["rows"] = station.statistics.cont_count;
}
BENCHMARK(BM_session_figures_on_the_window_thread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);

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
