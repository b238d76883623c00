// SPDX-License-Identifier: GPL-3.0-or-later
// Two lines, programs 1 and 2, on one PostgreSQL server at the same time, each with the data
// module its console opens. Both lines number their scale 1 and weigh the same product.

#include "two_lines_test.h"

#include "test_database.h"

#include "console/selection.h"
#include "console/session.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/reader_connection.h"
#include "stations/vaha.h"
#include "stations/weighing_records.h"

#include <QTest>

#include <memory>
#include <optional>

namespace quilm::testing {
namespace {

using test::test_database;
using test::test_engine;

// Qt Test calls init() and cleanup() around every test function and every data row, so these are
// filled anew each time and no row sees another's records.
std::optional<test_database> database;
std::unique_ptr<TData_modul> line_1;
std::unique_ptr<TData_modul> line_2;
// Scale 1 of each line, as its console holds it.
vaha line_1_station;
vaha line_2_station;

// Uses the line's general query dataset, which line_of_session() and headers_of() use as well, so
// a result read there has to be taken out before the next call.
void run(TData_modul& data, const QString& sql) {
    data.Obecne_dotazy.open(sql);
}

// Scale 1 of a line, as the configuration load of its console fills it.
vaha scale_one() {
    vaha station;
    station.can_id = 1;
    station.scale_number = 1;
    station.description = QStringLiteral("Váha 1");
    station.zero_tolerance = 2;
    station.below_pzo_tolerance = 30;
    station.above_qn_tolerance = 100;
    station.max_hourly_output = 300;
    return station;
}

// Both lines start with identical inputs, and only the reference varies. The product and the
// worker must be the ones init() inserts, and `station` must belong to `line`.
start_outcome start(TData_modul& line, vaha& station, const QString& reference) {
    const session_inputs inputs{
        .shift_text = QStringLiteral("Směna 1"),
        .shift_position = 0,
        .product_name = QStringLiteral("Mouka"),
        .worker_surname = QStringLiteral("Novák"),
        .reference = reference,
        .batch = QStringLiteral("S1"),
        .batch_size = 100,
        .acceptance_lot = 300,
    };
    return start_session(line, station, inputs, QDateTime::currentDateTime());
}

// The gross weight adds the 20 of tare that init() gives the product, so a net of 501 is stored
// with 521. The row is stored first, then the station's running figures take it in.
void weigh(TData_modul& line, vaha& station, double net) {
    station.net = net;
    station.brutto = net + 20;
    store_weighing(line, station);
    update_statistics(station);
}

// Gives a null value when the reference has no line row. Its toInt() is 0, which matches neither
// program 1 nor 2, so a missing row fails the comparison.
QVariant line_of_session(TData_modul& line, const QString& reference) {
    query_dataset& q = line.Obecne_dotazy;
    q.set_sql(QStringLiteral("select Cislo_programu from hlavicka_linky where reference=:r"));
    q.bind(QStringLiteral("r"), reference);
    q.open();
    q.first();
    return q.eof() ? QVariant() : q.value(0);
}

// Counts the headers of both lines, whichever module asks, because they share one database.
int headers_of(TData_modul& line, const QString& reference) {
    query_dataset& q = line.Obecne_dotazy;
    q.set_sql(QStringLiteral("select * from vazeni_hlavicka where reference=:r"));
    q.bind(QStringLiteral("r"), reference);
    q.open();
    return q.record_count();
}

} // namespace

void two_lines_test::init() {
    if (const QString why = test::engine_unavailable(test_engine::postgres); !why.isEmpty())
        QSKIP(qPrintable(why));
    database.emplace(test_engine::postgres, 1);
    // Line 1 opens the new database first and creates its tables; line 2 joins it.
    line_1 = std::make_unique<TData_modul>(database->location(), 1);
    run(*line_1, QStringLiteral("insert into vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) "
                                "values ('859', 'Mouka', 500, 15, 20)"));
    run(*line_1, QStringLiteral("insert into osoby (ID, Jmeno, Prijmeni) values (1, 'Jan', "
                                "'Novák')"));
    for (table_dataset* table : {&line_1->tabulka_vyrobky, &line_1->tabulka_pracovnici})
        table->close();
    line_2 = std::make_unique<TData_modul>(database->location(), 2);
    line_1_station = scale_one();
    line_2_station = scale_one();
}

void two_lines_test::cleanup() {
    // The data modules go before the database, so that no connection is still open on it when it
    // is removed.
    line_2.reset();
    line_1.reset();
    database.reset();
}

void two_lines_test::sessions_of_two_lines_are_kept_apart() {
    QCOMPARE(start(*line_1, line_1_station, QStringLiteral("L1-0001")), start_outcome::started);
    QCOMPARE(start(*line_2, line_2_station, QStringLiteral("L2-0001")), start_outcome::started);
    for (const double net : {501.0, 502.0, 503.0})
        weigh(*line_1, line_1_station, net);
    for (const double net : {480.0, 490.0})
        weigh(*line_2, line_2_station, net);

    QCOMPARE(line_of_session(*line_2, QStringLiteral("L1-0001")).toInt(), 1);
    QCOMPARE(line_of_session(*line_1, QStringLiteral("L2-0001")).toInt(), 2);
    reload_statistics(*line_1, line_1_station);
    reload_statistics(*line_2, line_2_station);
    QCOMPARE(line_1_station.statistics.cont_count, 3);
    QCOMPARE(line_1_station.statistics.mean_net(), 502.0);
    QCOMPARE(line_2_station.statistics.cont_count, 2);
    QCOMPARE(line_2_station.statistics.cont_under, 1);
}

void two_lines_test::a_reference_of_one_line_is_refused_on_the_other_data() {
    QTest::addColumn<bool>("on_line_1");
    QTest::addColumn<bool>("line_row_kept");
    QTest::addColumn<int>("outcome");
    QTest::newRow("started again on its own line")
        << true << true << static_cast<int>(start_outcome::started);
    QTest::newRow("on the other line's scale of the same number and product")
        << false << true << static_cast<int>(start_outcome::reference_conflict);
    // A header from before lines were kept belongs to the line that reads it.
    QTest::newRow("a header without its line row, on the other line")
        << false << false << static_cast<int>(start_outcome::started);
}

void two_lines_test::a_reference_of_one_line_is_refused_on_the_other() {
    QFETCH(bool, on_line_1);
    QFETCH(bool, line_row_kept);
    QFETCH(int, outcome);
    const QString reference = QStringLiteral("SPOLECNA");
    QCOMPARE(start(*line_1, line_1_station, reference), start_outcome::started);
    weigh(*line_1, line_1_station, 501.0);
    // Frees the station by hand, without the console's stop, while the header and the one weighing
    // stay in the database for the second start to find.
    reset_session(line_1_station);
    line_1_station.running = false;
    if (!line_row_kept)
        run(*line_1, QStringLiteral("delete from hlavicka_linky"));

    // Station and data module are switched together, so the second start runs wholly on one line.
    vaha& station = on_line_1 ? line_1_station : line_2_station;
    QCOMPARE(static_cast<int>(start(on_line_1 ? *line_1 : *line_2, station, reference)), outcome);
    const bool started = outcome == static_cast<int>(start_outcome::started);
    QCOMPARE(station.running, started);
    if (started)
        QCOMPARE(station.statistics.cont_count, 1);
    // Continuing or refusing a reference must not add a second header beside the first.
    QCOMPARE(headers_of(*line_1, reference), 1);
}

// Both lines found no header and stored theirs at once: the line row of the one that came
// second is refused, and its header goes with it.
void two_lines_test::a_reference_another_line_stored_at_the_same_moment_is_not_started() {
    const QString reference = QStringLiteral("SOUBEZNA");
    run(*line_2, QStringLiteral("insert into hlavicka_linky (reference, Cislo_programu) values "
                                "('SOUBEZNA', 2)"));
    QVERIFY_THROWS_EXCEPTION(database_error, start(*line_1, line_1_station, reference));
    QVERIFY(!line_1_station.running);
    // No header is left from the failed start, and the line row still names program 2.
    QCOMPARE(headers_of(*line_1, reference), 0);
    QCOMPARE(line_of_session(*line_1, reference).toInt(), 2);
}

// The same scale number and product on the other line: the day's reference is that line's, so
// this one is offered the next; its own line is offered the day's again.
void two_lines_test::the_day_reference_of_another_line_is_not_proposed() {
    const QDate today = QDate::currentDate();
    QCOMPARE(start(*line_1, line_1_station, reference_for_date(today)), start_outcome::started);
    for (TData_modul* line : {line_1.get(), line_2.get()}) {
        reader_connection reader(line->reader_engine());
        const cancel_flag go_on{false};
        const std::vector<stored_reference> stored =
            read_day_references(reader, today, line->keeps_session_lines(), go_on);
        QCOMPARE(stored.size(), std::size_t{1});
        const reference_owner owner{.scale_number = 1,
                                    .product_id = line_1_station.product_id,
                                    .line = line->program_number()};
        QCOMPARE(propose_reference(today, owner, stored, {}),
                 line == line_1.get() ? reference_for_date(today)
                                      : reference_for_date(today) + QStringLiteral("-2"));
    }
}

} // namespace quilm::testing
