// SPDX-License-Identifier: GPL-3.0-or-later
// "Výpočet" of a long session in the protocols window, against the floor: one bare pass of
// SQLite over the columns the evaluation needs, with nothing done to them. And how long the
// window's thread is held meanwhile: a 1 ms timer runs through the evaluation, and its longest
// lateness is the longest stall a station's tick would see.
//
// Run with QT_QPA_PLATFORM=offscreen. The sessions are made once, in a temporary folder:
// 1,000,000 and 100,000 rows of one table, interleaved as two scales store them.
#include "db/data_modul.h"
#include "protocols/protocol_window.h"
#include "protocols/session_reading.h"
#include "sealed_sessions.h"
#include "stall_meter.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quilm {
namespace {

const QString long_reference = QStringLiteral("MILION");
const QString shorter_reference = QStringLiteral("STO-TISIC");

QString reference_with(std::int64_t rows) {
    return rows == 1'000'000 ? long_reference : shorter_reference;
}

class sessions_database {
public:
    sessions_database() {
        database_location where;
        where.name = file();
        data_ = std::make_unique<TData_modul>(where, 1);
        QSqlDatabase db = data_->database();
        QSqlQuery header(db);
        for (const QString& reference : {long_reference, shorter_reference}) {
            header.prepare(QStringLiteral(
                "INSERT INTO vazeni_hlavicka (reference, cislo_produktu, cislo_vahy, Popis_vahy, "
                "Kod_EAN, vyrobek, Tara, Qn, PZO, Osoba_jmeno, Osoba_prijmeni, smena, "
                "Sarze_vyroby, Velikost_sarze, Max_hod_produkce, datum) VALUES (?, 1, 1, 'Linka', "
                "'859', 'Mouka', 12, 500, 15, 'Jana', 'Nováková', 1, 'S', 1000, 300, "
                "'2026-12-01 06:00:00.000')"));
            header.addBindValue(reference);
            header.exec();
        }
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO vazeni VALUES (?, ?, ?, ?, ?, ?, 500, 0, ?)"));
        const QDateTime start(QDate(2026, 12, 1), QTime(6, 0));
        // Ten rows of the long session to one of the shorter one; a minute holds 20 rows.
        for (int row = 0; row < 1'100'000; ++row) {
            const bool shorter = row % 11 == 10;
            const int number = shorter ? row / 11 : row - row / 11;
            const double net = 480.0 + row % 41;
            insert.addBindValue(number);
            insert.addBindValue(shorter ? shorter_reference : long_reference);
            insert.addBindValue(number % 50 == 49 ? 1 : 0);
            insert.addBindValue(net);
            insert.addBindValue(net + 12);
            insert.addBindValue(
                start.addSecs(row / 20 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            insert.addBindValue(row % 97 == 0 ? 1 : 0);
            insert.exec();
        }
        db.commit();
        // Sealed as the program seals them, so that "Výpočet" checks them too.
        for (const QString& reference : {long_reference, shorter_reference}) {
            bench::seal_stored_session(*data_, key_, reference);
        }
    }

    QString file() const { return folder_.filePath(QStringLiteral("sessions.db")); }
    TData_modul& data() { return *data_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TData_modul> data_;
    seal_key key_ = seal_key::generate();
};

} // namespace

sessions_database& sessions() {
    static sessions_database database;
    return database;
}

namespace {

// The floor: SQLite steps through the rows of the reference and hands over each needed column
// as it holds it (the type and the mark as integers, the weights as reals, the date as its text
// bytes), and nothing is done with them but touching them.
double bare_pass(const QString& reference) {
    sqlite3* connection = nullptr;
    const QByteArray file = sessions().file().toUtf8();
    sqlite3_open_v2(file.constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql =
        sessions()
            .data()
            .stored_rows(QLatin1String(evaluated_columns), QStringLiteral("reference = ?"))
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(connection, sql.constData(), -1, &st, nullptr);
    const QByteArray text = reference.toUtf8();
    sqlite3_bind_text(st, 1, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
    double touched = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        touched += static_cast<double>(sqlite3_column_int(st, 0)) + sqlite3_column_double(st, 1) +
                   static_cast<double>(sqlite3_column_bytes(st, 2)) + sqlite3_column_int(st, 3) +
                   sqlite3_column_double(st, 4);
    }
    sqlite3_finalize(st);
    sqlite3_close(connection);
    return touched;
}

void bare_pass_over_the_columns(benchmark::State& state) {
    const QString reference = reference_with(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare_pass(reference));
    }
}
BENCHMARK(bare_pass_over_the_columns)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "Výpočet" as the operator presses it: the header looked up, the weighings read and counted and
// the session's seals checked in the worker, then on the window's thread the acceptance, the
// graph and every label.
void vypocet(benchmark::State& state) {
    const QString reference = reference_with(state.range(0));
    const box_recorder boxes; // the verdict's box is answered at once
    TProtokol window(sessions().data());
    window.show();
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* compute = window.findChild<QPushButton*>(QStringLiteral("Button4"));
    std::vector<double> floor;
    for (int i = 0; i < 3; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bare_pass(reference));
        floor.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(floor.begin(), floor.end());
    double longest_stall = 0;
    double seconds = 0;
    for (auto _ : state) {
        field->setText(reference);
        const bench::stall_meter meter;
        const auto begin = std::chrono::steady_clock::now();
        compute->click();
        while (window.reading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // What the evaluation left for the window to paint.
        QCoreApplication::processEvents();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(took);
        seconds += took;
        longest_stall = std::max(longest_stall, meter.longest_ms());
    }
    if (window.evaluation().records.verdict.state != chain_state::clean) {
        state.SkipWithError("the session's seals did not check clean");
    }
    state.counters["floor_ms"] = floor[1] * 1e3;
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / floor[1];
    state.counters["longest_stall_ms"] = longest_stall;
}
BENCHMARK(vypocet)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
} // namespace quilm

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    quilm::sessions(); // made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
