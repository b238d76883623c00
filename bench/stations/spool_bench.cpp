// SPDX-License-Identifier: GPL-3.0-or-later
// Storing one weighing's row while the database takes it (the insert into a SQLite file with
// synchronous=FULL) against while the spool is in use (the append to the spool file with its
// sync), both through store_or_spool as the evaluation calls it; and how fast a backlog in the
// spool moves into the database once it takes rows again. The journal's own cost: one sealed
// record appended and synced, against a bare pwrite + fdatasync of as many bytes into a file
// reserved the same way.
// Run with --benchmark_repetitions=N to get medians.
#include "db/data_modul.h"
#include "db/seal_key.h"
#include "db/spool_record.h"
#include "db/weighing_spool.h"
#include "stations/spooled_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace quilm {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<TData_modul> open_database(const QTemporaryDir& dir) {
    database_location where;
    where.name = dir.filePath(QStringLiteral("bench.db"));
    auto data = std::make_unique<TData_modul>(where, 1);
    data->attach_spool(
        std::make_unique<weighing_spool>(dir.filePath(QStringLiteral("neulozena_vazeni.spool"))));
    return data;
}

weighing_row row(std::int32_t number) {
    const QDateTime now = QDateTime::currentDateTime();
    return weighing_row{
        .cislo_vazeni = number,
        .reference = QStringLiteral("bench-1"),
        .typ_vazeni = 0,
        .netto = 490.0 + number % 20,
        .brutto = 510.0 + number % 20,
        .datum_cas = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())),
        .prumer_vazeni = 500,
        .odchylka_prumeru = 0,
        .regulacni_zaznam = 0,
    };
}

enum class path { database, spool };

void store(benchmark::State& state, path taken) {
    QTemporaryDir dir;
    const auto data = open_database(dir);
    weighing_spool& spool = *data->spool();
    std::int32_t number = 0;
    if (taken == path::spool) {
        // One row waits: every later one follows it into the spool.
        spool.append(row(number++));
    }
    for (auto _ : state) {
        store_or_spool(*data, row(number++));
    }
    const auto last = spool.last_row_of(QStringLiteral("bench-1"));
    const bool spooled = last && last->cislo_vazeni == number - 1;
    if (spooled != (taken == path::spool)) {
        state.SkipWithError("the row did not take the path measured");
    }
}

BENCHMARK_CAPTURE(store, database, path::database)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(store, spool, path::spool)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A backlog of 1,000 rows moved into the database, as the spool supervisor does in slices.
void forward_backlog(benchmark::State& state) {
    constexpr int backlog = 1000;
    QTemporaryDir dir;
    const auto data = open_database(dir);
    weighing_spool& spool = *data->spool();
    std::int32_t number = 0;
    std::int64_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < backlog; ++i) {
            spool.append(row(number++));
        }
        state.ResumeTiming();
        while (!spool.empty()) {
            forward_spooled(*data, 20ms);
        }
        moved += backlog;
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(moved), benchmark::Counter::kIsRate);
}

BENCHMARK(forward_backlog)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Appends sealed records until the spool is nearly full, then starts a new one: the cost of
// the append as the window's thread pays it for every weighing.
void journal_append(benchmark::State& state) {
    QTemporaryDir dir;
    const seal_key key = seal_key::generate();
    constexpr std::int64_t capacity = 8 << 20;
    auto spool = std::make_unique<weighing_spool>(dir.filePath(QStringLiteral("journal")),
                                                  capacity, &key);
    std::int32_t number = 0;
    for (auto _ : state) {
        spool->append(row(number++));
        if (spool->size() * 200 > capacity) {
            state.PauseTiming();
            spool->pop_front(spool->size());
            spool->save_position();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(journal_append)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same bytes written and synced with nothing around them: the floor of the append.
void bare_fdatasync(benchmark::State& state) {
    QTemporaryDir dir;
    constexpr std::int64_t size = 8 << 20;
    const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("bare")));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const std::vector<char> zeros(size, 0);
    if (fd < 0 || ::pwrite(fd, zeros.data(), zeros.size(), 0) != size || ::fsync(fd) != 0) {
        state.SkipWithError("no file to write");
        return;
    }
    const std::vector<char> record = spool_record::encode(row(0), {1, 1, false}, nullptr);
    std::int64_t at = 0;
    for (auto _ : state) {
        if (::pwrite(fd, record.data(), record.size(), 4096 + at) !=
                static_cast<ssize_t>(record.size()) ||
            ::fdatasync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        at = (at + static_cast<std::int64_t>(record.size())) % (size - 8192);
    }
    ::close(fd);
}

BENCHMARK(bare_fdatasync)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
