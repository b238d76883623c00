// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a session's weighings, storing one weighing with and without its seal, and checking
// the seals of a long session, on a real SQLite file.
#include "db/data_modul.h"
#include "db/seal_text.h"
#include "db/session_check.h"
#include "long_sessions.h"
#include "sealed_sessions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <thread>

namespace quilm {
namespace {

const QString insert_sql = QStringLiteral(
    "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
    "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (:cislo, :reference, :typ, "
    ":netto, :brutto, :datum, :prumer, :odchylka, 0)");

// Every row of one reference, in the order stored, as the protocols window reads a session.
// range(0) is the session (0: 100,000 rows, 1: 10,000), range(1) 1 for every column, 0 for the
// three columns a count of its weighings needs.
void read_session(benchmark::State& state) {
    TData_modul& data = bench::long_sessions();
    const QString reference = state.range(0) == 0 ? bench::long_session : bench::shorter_session;
    const QString columns =
        state.range(1) ? QStringLiteral("*") : QStringLiteral("Typ_vazeni, Netto, Datum_cas");
    query_dataset& q = data.Dotazy_vypoctu_vazeni;
    int rows = 0;
    for (auto _ : state) {
        q.set_sql(data.stored_rows(columns, QStringLiteral("reference=:reference")));
        q.bind(QStringLiteral("reference"), reference);
        q.open();
        const int netto = q.column(QStringLiteral("Netto"));
        const int type = q.column(QStringLiteral("Typ_vazeni"));
        double sum = 0;
        for (q.first(); !q.eof(); q.next()) {
            if (q.value(type).toInt() == 0) {
                sum += q.value(netto).toDouble();
            }
        }
        benchmark::DoNotOptimize(sum);
        rows = q.record_count();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(read_session)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"session", "all_columns"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The statistics rebuild's read: the weighings of one reference counted per type and net weight
// in the database. range(0) is the session as for read_session.
void session_totals(benchmark::State& state) {
    TData_modul& data = bench::long_sessions();
    const QString reference = state.range(0) == 0 ? bench::long_session : bench::shorter_session;
    query_dataset& q = data.Dotazy_vypoctu_vazeni;
    int weighings = 0;
    for (auto _ : state) {
        q.set_sql(QStringLiteral("select Typ_vazeni, Netto, count(*) as pocet from vazeni where "
                                 "reference=:reference group by Typ_vazeni, Netto"));
        q.bind(QStringLiteral("reference"), reference);
        q.open();
        const int count = q.column(QStringLiteral("pocet"));
        weighings = 0;
        for (q.first(); !q.eof(); q.next()) {
            weighings += q.value(count).toInt();
        }
    }
    state.counters["rows"] = weighings;
}
BENCHMARK(session_totals)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"session"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One weighing stored through the command dataset; range(0) 1 on a file with a full sync,
// 0 in memory.
void store_weighing(benchmark::State& state) {
    QTemporaryDir folder;
    database_location where;
    where.name =
        state.range(0) ? folder.filePath(QStringLiteral("store.db")) : QStringLiteral(":memory:");
    TData_modul data(where, 1);
    command_dataset& insert = data.ulozeni_hmotnosti;
    int number = 0;
    for (auto _ : state) {
        insert.set_sql(insert_sql);
        insert.bind(QStringLiteral("cislo"), number++);
        insert.bind(QStringLiteral("reference"), QStringLiteral("O'Brien 22/12"));
        insert.bind(QStringLiteral("typ"), 0);
        insert.bind(QStringLiteral("netto"), 501.25);
        insert.bind(QStringLiteral("brutto"), 513.25);
        insert.bind(QStringLiteral("datum"), QDateTime::currentDateTime());
        insert.bind(QStringLiteral("prumer"), 500.0);
        insert.bind(QStringLiteral("odchylka"), 0.0);
        insert.execute();
    }
}
BENCHMARK(store_weighing)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One weighing stored as the station stores it, on a file: range(0) 0 the row alone, 1 the row
// with its seal in one transaction (the chain's last link read, the HMAC, the seal's row
// written); range(1) 1 with a full sync as the program runs, 0 without (the seal's own work,
// without the disk's wait).
void store_sealed_weighing(benchmark::State& state) {
    QTemporaryDir folder;
    database_location where;
    where.name = folder.filePath(QStringLiteral("store.db"));
    TData_modul data(where, 1);
    const bool sealed = state.range(0) == 1;
    if (state.range(1) == 0) {
        QSqlQuery(data.database()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    if (sealed) {
        data.start_sealing(seal_key::generate());
    }
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "INSERT INTO vazeni (Cislo_vazeni, reference, Typ_vazeni, Netto, Brutto, Datum_cas, "
        "Prumer_vazeni, Odchylka_prumeru, Regulacni_zaznam) VALUES (:Cislo_vazeni, :reference, "
        ":Typ_vazeni, :Netto, :Brutto, :Datum_cas, :Prumer_vazeni, :Odchylka_prumeru, "
        ":Regulacni_zaznam)"));
    int number = 0;
    for (auto _ : state) {
        const bound_values row{
            {QStringLiteral("Cislo_vazeni"), number++},
            {QStringLiteral("reference"), QStringLiteral("O'Brien 22/12")},
            {QStringLiteral("Typ_vazeni"), 0},
            {QStringLiteral("Netto"), 501.25},
            {QStringLiteral("Brutto"), 513.25},
            {QStringLiteral("Datum_cas"), QDateTime::currentDateTime()},
            {QStringLiteral("Prumer_vazeni"), 500.0},
            {QStringLiteral("Odchylka_prumeru"), 1.25},
            {QStringLiteral("Regulacni_zaznam"), 0},
        };
        const auto bind_and_insert = [&] {
            for (const auto& [column, value] : row) {
                insert.bind(column, value);
            }
            insert.execute();
        };
        if (!sealed) {
            bind_and_insert();
            continue;
        }
        sealed_write write(data.seals());
        bind_and_insert();
        write.seal(record_kind::weighing, row);
        write.commit();
    }
}
BENCHMARK(store_sealed_weighing)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"sealed", "full_sync"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Seals for every row of the long session, in its stored order, made once: the benchmark
// measures their check, not their making.
const seal_key& sealed_long_session(TData_modul& data) {
    static const seal_key key = [&data] {
        seal_key made = seal_key::generate();
        bench::seal_stored_session(data, made, bench::long_session);
        return made;
    }();
    return key;
}

// The check of the 100,000-row session's seals as the protocols window runs it on its worker:
// read-only connections of its own, the session's rows and seals read, every seal verified.
void check_long_session(benchmark::State& state) {
    TData_modul& data = bench::long_sessions();
    const seal_key& key = sealed_long_session(data);
    chain_verdict verdict;
    const cancel_flag go_on{false};
    for (auto _ : state) {
        reader_connection reader(data.reader_engine());
        verdict = check_session(reader, &key, bench::long_session, go_on);
    }
    if (verdict.state != chain_state::clean) {
        state.SkipWithError("the long session does not check clean");
    }
    state.counters["rows"] = 100'000;
    state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(check_long_session)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
