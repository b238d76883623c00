// SPDX-License-Identifier: GPL-3.0-or-later
// One central PostgreSQL server for a plant's lines:
//   ten_lines_storing  ten lines store weighings at the same time, each on a thread with a data
//                      module (and so a connection) of its own, through the store path the
//                      evaluation calls (store_or_spool), either paced at a line's most (75
//                      weighings a second: 600 readings a second on the wire, 8 a package) or as
//                      fast as the path goes; stored weighings a second and the store's p50/p99.
//   writer_drain       a backlog of 20,000 weighings in a line's journal moved into the server
//                      by the writer (its thread and connection, in batches): rows a second.
//   vypocet            "Výpočet" in the protocols window on a 1,000,000-row session, the same
//                      rows on the server and in a SQLite file.
// The server is a cluster of the benchmark's own (scripts/pg-test-server with fsync and
// full_page_writes on, Unix socket), so a stored weighing is on the server's disk. Run with
// QT_QPA_PLATFORM=offscreen.
#include "own_test_server.h"

#include "db/data_modul.h"
#include "widgets/dialogs.h"
#include "protocols/protocol_window.h"
#include "db/weighing_spool.h"
#include "stations/database_writer.h"
#include "stations/spooled_store.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace quilm {
namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

constexpr int lines = 10;
constexpr auto run_time = 10s;
const QString long_reference = QStringLiteral("MILION");

// Everything the benchmarks share, made on first use and ended before the application is.
struct shared_databases {
    std::unique_ptr<test::own_test_server> server;
    std::unique_ptr<TData_modul> central;
    QTemporaryDir folder;
    std::unique_ptr<TData_modul> sessions_on_server;
    std::unique_ptr<TData_modul> sessions_in_file;
};
std::unique_ptr<shared_databases> shared = std::make_unique<shared_databases>();

test::own_test_server& server() {
    if (!shared->server) {
        qputenv("QUILM_PG_FSYNC", "on");
        shared->server = std::make_unique<test::own_test_server>();
    }
    return *shared->server;
}

void execute(TData_modul& data, const QString& sql) {
    QSqlQuery query(data.database());
    if (!query.exec(sql))
        throw std::runtime_error(sql.toStdString());
}

// The central database, made by line 1's data module; storing reads no settings, so the other
// lines need no program rows of their own here.
TData_modul& central() {
    if (!shared->central)
        shared->central = std::make_unique<TData_modul>(server().location(), 1);
    return *shared->central;
}

struct line_result {
    std::int64_t stored = 0;
    std::vector<double> latencies_ms;
};

// One line: its own data module, storing weighings of its own reference until `until`.
line_result run_line(int line, int run, clock_type::duration pace, clock_type::time_point until) {
    TData_modul data(server().location(), line);
    line_result result;
    weighing_row row;
    row.reference = QStringLiteral("L%1-R%2").arg(line).arg(run);
    row.datum_cas = QDateTime::currentDateTime();
    auto next = clock_type::now();
    while (clock_type::now() < until) {
        row.netto = 480 + result.stored % 41;
        row.brutto = row.netto + 12;
        row.cislo_vazeni = static_cast<std::int32_t>(result.stored);
        const auto begin = clock_type::now();
        store_or_spool(data, row);
        const auto end = clock_type::now();
        result.latencies_ms.push_back(
            std::chrono::duration<double, std::milli>(end - begin).count());
        ++result.stored;
        if (pace > clock_type::duration::zero()) {
            next += pace;
            std::this_thread::sleep_until(next);
        }
    }
    return result;
}

void ten_lines_storing(benchmark::State& state) {
    central();
    const int per_second = static_cast<int>(state.range(0)); // 0: as fast as it goes
    const clock_type::duration pace =
        per_second > 0 ? std::chrono::duration_cast<clock_type::duration>(1s) / per_second
                       : clock_type::duration::zero();
    static int run = 0;
    std::vector<double> all;
    std::int64_t stored = 0;
    double seconds = 0;
    for (auto _ : state) {
        ++run;
        std::vector<line_result> results(lines);
        std::vector<std::thread> writers;
        const auto begin = clock_type::now();
        const auto until = begin + run_time;
        for (int line = 1; line <= lines; ++line)
            writers.emplace_back(
                [&, line] { results[line - 1] = run_line(line, run, pace, until); });
        for (std::thread& writer : writers)
            writer.join();
        const double took = std::chrono::duration<double>(clock_type::now() - begin).count();
        state.SetIterationTime(took);
        seconds += took;
        for (const line_result& result : results) {
            stored += result.stored;
            all.insert(all.end(), result.latencies_ms.begin(), result.latencies_ms.end());
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["stored_per_s"] = static_cast<double>(stored) / seconds;
    state.counters["p50_ms"] = all[all.size() / 2];
    state.counters["p99_ms"] = all[all.size() * 99 / 100];
}
BENCHMARK(ten_lines_storing)
    ->Arg(75)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

// The session of a million rows, a tenth of another one's between them as two scales store
// them, made by statements of the engine itself. The PostgreSQL trigger writes the order table.
void fill_long_sessions(TData_modul& data, bool postgres) {
    for (const QString& reference : {long_reference, QStringLiteral("STO-TISIC")})
        execute(data, QStringLiteral("INSERT INTO vazeni_hlavicka (reference, cislo_produktu, "
                                     "cislo_vahy, Popis_vahy, Kod_EAN, vyrobek, Tara, Qn, PZO, "
                                     "Osoba_jmeno, Osoba_prijmeni, smena, Sarze_vyroby, "
                                     "Velikost_sarze, Max_hod_produkce, datum) VALUES ('%1', 1, "
                                     "1, 'Linka', '859', 'Mouka', 12, 500, 15, 'Jana', "
                                     "'Nováková', 1, 'S', 1000, 300, "
                                     "'2026-12-01 06:00:00')")
                          .arg(reference));
    const QString values = QStringLiteral(
        "CASE WHEN r % 11 = 10 THEN r / 11 ELSE r - r / 11 END, "
        "CASE WHEN r % 11 = 10 THEN 'STO-TISIC' ELSE 'MILION' END, "
        "CASE WHEN (CASE WHEN r % 11 = 10 THEN r / 11 ELSE r - r / 11 END) % 50 = 49 THEN 1 "
        "ELSE 0 END, 480.0 + r % 41, 492.0 + r % 41, %1, 500, 0, "
        "CASE WHEN r % 97 = 0 THEN 1 ELSE 0 END");
    if (postgres) {
        // The console's connection cancels statements the server holds longer than a few
        // seconds; filling a million rows takes longer.
        execute(data, QStringLiteral("SET statement_timeout = 0"));
        execute(data, QStringLiteral("INSERT INTO vazeni SELECT %1 FROM generate_series(0, "
                                     "1099999) AS r")
                          .arg(values.arg(QStringLiteral(
                              "timestamp '2026-12-01 06:00' + (r / 20) * interval '1 minute'"))));
        execute(data, QStringLiteral("VACUUM ANALYZE"));
    } else {
        data.in_transaction([&] {
            execute(data,
                    QStringLiteral("WITH RECURSIVE n(r) AS (SELECT 0 UNION ALL SELECT r + 1 FROM "
                                   "n WHERE r < 1099999) INSERT INTO vazeni SELECT %1 FROM n")
                        .arg(values.arg(
                            QStringLiteral("strftime('%Y-%m-%d %H:%M:%S.000', '2026-12-01 06:00', "
                                           "'+' || (r / 20) || ' minutes')"))));
        });
    }
}

TData_modul& sessions_on(bool postgres) {
    std::unique_ptr<TData_modul>& data =
        postgres ? shared->sessions_on_server : shared->sessions_in_file;
    if (!data) {
        database_location where;
        if (postgres) {
            execute(central(), QStringLiteral("CREATE DATABASE protokoly"));
            where = server().location();
            where.name = QStringLiteral("protokoly");
        } else {
            where.name = shared->folder.filePath(QStringLiteral("protokoly.db"));
        }
        data = std::make_unique<TData_modul>(where, 1);
        fill_long_sessions(*data, postgres);
    }
    return *data;
}

// "Výpočet" as the operator presses it, until every figure and the graph are shown.
void vypocet(benchmark::State& state) {
    const bool postgres = state.range(0) == 1;
    TData_modul& data = sessions_on(postgres);
    const box_recorder boxes; // the verdict's box is answered at once
    TProtokol window(data);
    window.show();
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* compute = window.findChild<QPushButton*>(QStringLiteral("Button4"));
    for (auto _ : state) {
        field->setText(long_reference);
        const auto begin = clock_type::now();
        compute->click();
        while (window.reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - begin).count());
    }
    state.SetLabel(postgres ? "PostgreSQL" : "SQLite");
    if (boxes.boxes().size() > static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the window reported an error");
}
BENCHMARK(vypocet)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void writer_drain(benchmark::State& state) {
    constexpr int backlog = 20'000;
    TData_modul& data = central();
    int run = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        data.attach_spool(
            std::make_unique<weighing_spool>(folder.filePath(QStringLiteral("journal"))));
        weighing_row row;
        row.reference = QStringLiteral("DRAIN-%1").arg(run++);
        row.datum_cas = QDateTime::currentDateTime();
        for (int i = 0; i < backlog; ++i) {
            row.cislo_vazeni = i;
            row.netto = 480 + i % 41;
            data.spool()->append(row);
        }
        const auto begin = clock_type::now();
        {
            const database_writer writer(data);
            while (!data.spool()->empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - begin).count());
        data.attach_spool(nullptr);
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(backlog, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(writer_drain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// What a stored weighing costs on the server's disk: the table, its indexes, and its share of
// the order table with its indexes.
void bytes_per_weighing(benchmark::State& state) {
    TData_modul& data = sessions_on(true);
    QSqlQuery size(data.database());
    for (auto _ : state) {
        size.exec(
            QStringLiteral("SELECT pg_table_size('vazeni'), pg_indexes_size('vazeni'), "
                           "pg_table_size('vazeni_poradi'), pg_indexes_size('vazeni_poradi'), "
                           "(SELECT count(*) FROM vazeni)"));
        size.next();
    }
    const double rows = size.value(4).toDouble();
    state.counters["vazeni_B"] = size.value(0).toDouble() / rows;
    state.counters["vazeni_idx_B"] = size.value(1).toDouble() / rows;
    state.counters["poradi_B"] = size.value(2).toDouble() / rows;
    state.counters["poradi_idx_B"] = size.value(3).toDouble() / rows;
}
BENCHMARK(bytes_per_weighing)->Iterations(1);

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quilm::shared.reset(); // the connections end before the application, the server last
    return 0;
}
