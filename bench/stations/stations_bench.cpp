// SPDX-License-Identifier: GPL-3.0-or-later
// The station logic's hot paths on real SQLite databases:
//   - one weighing from the received message to the stored row and the queued answer, on a
//     file with synchronous=FULL (the setting the program runs with), the same file with
//     synchronous=OFF (the difference is the cost of the sync) and an in-memory database;
//   - the receive tick's sustained throughput for a mix of terminal messages;
//   - the statistics rebuild of a long session in a table of a million rows.
// Run with --benchmark_repetitions=N to get medians.
#include "db/data_modul.h"
#include "link/message_queue.h"
#include "long_sessions.h"
#include "stations/acceptance_plan.h"
#include "stations/display_texts.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/receive_dispatch.h"
#include "stations/station_view.h"
#include "stations/terminal_outbox.h"
#include "stations/weighing_records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace quilm {
namespace {

class silent_view final : public station_view {
public:
    void update_hodnot_okna_vahy() override {}
    void update_okna_vahy() override {}
    void update_graf_bez_DB() override {}
    void show_scale_button(int, const QString&) override {}
    void set_status_text(int, const QString&) override {}
    void process_pending_events() override {}
    void show_message(const QString&, const QString&) override {}
    void show_error(const QString& text) override { qFatal("%s", qPrintable(text)); }
};

enum class storage { file_full_sync, file_no_sync, memory };

std::unique_ptr<TData_modul> open_database(const QTemporaryDir& dir, storage kind) {
    database_location where;
    where.name = kind == storage::memory ? QStringLiteral(":memory:")
                                         : dir.filePath(QStringLiteral("bench.db"));
    auto data = std::make_unique<TData_modul>(where, 1);
    // As the program stores them: every weighing with its seal.
    data->start_sealing(seal_key::generate());
    if (kind == storage::file_no_sync) {
        QSqlQuery(data->database()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    return data;
}

// Fourteen running stations on terminals 1..14 with the zero band -2..2 and the accepted range
// 455..620.
production_line fourteen_stations() {
    production_line line;
    for (int i = 0; i < 14; ++i) {
        vaha s;
        s.can_id = i + 1;
        s.scale_number = i + 1;
        s.reference = QStringLiteral("bench-%1").arg(i + 1);
        s.qn = 500;
        s.tare = 20;
        s.pzo = 15;
        s.zero_low = -2;
        s.zero_high = 2;
        s.range_low = 455;
        s.range_high = 620;
        s.acceptance_lot = 250;
        set_acceptance_plan(s);
        set_continuous_texts(s);
        s.running = true;
        line.stations.push_back(s);
    }
    return line;
}

// The tick's surroundings as the link supervisor holds them.
struct tick_runner {
    program_settings settings;
    production_line line = fourteen_stations();
    bool poll_busy = false;

    void tick(TData_modul& data, station_view& view, terminal_outbox& outbox) {
        receive_tick(data, view, settings, line, outbox, poll_busy);
    }
};

void receive(message_ring& rx_queue, std::int32_t terminal, std::uint32_t code, const char* eight) {
    can_message m;
    m.std_id = terminal_std_id;
    m.ext_id = terminal_ext_id(terminal, code);
    m.dlc = 8;
    m.extended = 1;
    for (int i = 0; i < 8; ++i) {
        m.data[i] = static_cast<std::uint8_t>(eight[i]);
    }
    rx_queue.push(m);
}

void drain_transmit_queues(message_rings& rings) {
    can_message m;
    while (rings.pop_next_command(m)) {
    }
}

void weighing(benchmark::State& state, storage kind) {
    QTemporaryDir dir;
    const auto data = open_database(dir, kind);
    silent_view view;
    message_rings rings;
    terminal_outbox outbox(rings);
    tick_runner runner;
    for (auto _ : state) {
        state.PauseTiming();
        receive(rings.rx_queue, 1, code_weight, "    0.00"); // the scale is emptied: ready again
        runner.tick(*data, view, outbox);
        drain_transmit_queues(rings);
        state.ResumeTiming();

        receive(rings.rx_queue, 1, code_weight, "  510.00");
        runner.tick(*data, view, outbox);
    }
    if (runner.line.stations[0].statistics.cont_count != static_cast<int>(state.iterations())) {
        state.SkipWithError("a weighing was not stored");
    }
}

BENCHMARK_CAPTURE(weighing, sqlite_file_synchronous_full, storage::file_full_sync)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(weighing, sqlite_file_synchronous_off, storage::file_no_sync)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(weighing, sqlite_in_memory, storage::memory)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The receive tick under load: fourteen terminals, each sending in turn readings of its scale
// (a package every `weighing_every` messages, the zero band in between, the package reported
// several times while it lies on the scale) and poll replies. Messages per second of tick
// time; "ui_share_at_1280" is the part of the UI thread the tick needs at the line's limit of
// 1,280 messages a second.
void tick_throughput(benchmark::State& state) {
    QTemporaryDir dir;
    const auto data = open_database(dir, storage::file_full_sync);
    silent_view view;
    message_rings rings;
    terminal_outbox outbox(rings);
    tick_runner runner;
    const int weighing_every = static_cast<int>(state.range(0));
    std::int64_t sent = 0;
    std::int64_t handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 280 messages: twenty from each terminal.
        for (int round = 0; round < 20; ++round, ++sent) {
            const int phase = static_cast<int>(sent % weighing_every);
            for (int terminal = 1; terminal <= 14; ++terminal) {
                if (phase == 0) {
                    receive(rings.rx_queue, terminal, code_weight, "  510.00"); // a new package
                } else if (phase < 4) {
                    receive(rings.rx_queue, terminal, code_weight,
                            "  510.00"); // still on the scale
                } else if (phase == 4) {
                    receive(rings.rx_queue, terminal, 8, "        "); // poll reply
                } else {
                    receive(rings.rx_queue, terminal, code_weight, "    0.00");
                }
            }
        }
        const int waiting = rings.rx_queue.count();
        state.ResumeTiming();
        while (rings.rx_queue.count() > 0) {
            runner.tick(*data, view, outbox);
        }
        state.PauseTiming();
        handled += waiting;
        drain_transmit_queues(rings);
        state.ResumeTiming();
    }
    state.counters["msg_per_s"] =
        benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
    state.counters["ui_share_at_1280"] =
        benchmark::Counter(static_cast<double>(handled) / 1280.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(tick_throughput)
    ->Arg(20)  // one weighing per terminal every twenty messages
    ->Arg(100) // one in a hundred
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void rebuild(benchmark::State& state) {
    TData_modul& sessions = bench::long_sessions();
    const int expected_rows = static_cast<int>(state.range(0));
    vaha s = fourteen_stations().stations[0];
    s.reference = bench::session_with_rows(expected_rows);
    for (auto _ : state) {
        reload_statistics(sessions, s);
    }
    if (s.statistics.cont_count + s.samples[0].taken != expected_rows) {
        state.SkipWithError("the rebuild did not see every row of the session");
    }
}

BENCHMARK(rebuild)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
