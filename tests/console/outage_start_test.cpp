// SPDX-License-Identifier: GPL-3.0-or-later
// START while the central server cannot be reached: a console with its spools on a server of
// the test's own, which is stopped and started again.

#include "outage_start_test.h"

#include "own_test_server.h"

#include "console/session.h"
#include "db/background_reader.h"
#include "db/data_modul.h"
#include "db/reader_connection.h"
#include "stations/session_header.h"
#include "stations/spooled_store.h"
#include "stations/vaha.h"
#include "stations/weighing_records.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

// Checks that sessions started and weighings made without the server reach the database once and
// under the right reference. init builds the three globals the helpers and tests share, and
// cleanup drops them, so each test begins with a fresh database and empty spools. A test typically
// calls go_offline, then start and weigh, then come_back, which forwards the spools, and last
// compares headers_of and nets_of with what was weighed. Those two query the server, so during the
// outage the tests look at line->spool() and line->session_headers() instead.
std::unique_ptr<test::own_test_server> server;
std::unique_ptr<QTemporaryDir> folder;
// Declared last, so that at program exit too it is destroyed before the folder and the server it
// works on.
std::unique_ptr<TData_modul> line;

// Uses the same Obecne_dotazy dataset as count_of and nets_of, so it must not be called while
// their rows are being read.
void run(TData_modul& data, const QString& sql) {
    data.Obecne_dotazy.open(sql);
}

// A station built by hand, without a console window; one number serves as both CAN id and scale
// number.
vaha scale(int number) {
    vaha station;
    station.can_id = number;
    station.scale_number = number;
    station.description = QStringLiteral("Váha %1").arg(number);
    station.zero_tolerance = 2;
    station.below_pzo_tolerance = 30;
    station.above_qn_tolerance = 100;
    station.max_hourly_output = 300;
    return station;
}

// Only the reference varies between calls, so the outcome depends on it and on the state of the
// server. The product and worker must be the ones init inserts.
start_outcome start(vaha& station, const QString& reference) {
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
    return start_session(*line, station, inputs, QDateTime::currentDateTime());
}

// The 20 added is the tare init gives the product: a net of 501 has a gross of 521. Without `on`
// the weighing goes to the console under test.
void weigh(vaha& station, double net, TData_modul* on = nullptr) {
    station.net = net;
    station.brutto = net + 20;
    store_weighing(on ? *on : *line, station);
    update_statistics(station);
}

// The sql must take the one parameter :r; the first column of its first row is the result.
int count_of(const QString& sql, const QString& reference) {
    query_dataset& q = line->Obecne_dotazy;
    q.set_sql(sql);
    q.bind(QStringLiteral("r"), reference);
    q.open();
    q.first();
    return q.value(0).toInt();
}

// 0 means the session's header has not arrived, 2 that it was stored twice.
int headers_of(const QString& reference) {
    return count_of(QStringLiteral("select count(*) from vazeni_hlavicka where reference=:r"),
                    reference);
}

// The nets stored under reference, in the order of storing.
std::vector<double> nets_of(const QString& reference) {
    query_dataset& q = line->Obecne_dotazy;
    q.set_sql(
        line->stored_rows(QStringLiteral("Netto, Cislo_vazeni"), QStringLiteral("reference = :r")));
    q.bind(QStringLiteral("r"), reference);
    q.open();
    std::vector<double> nets;
    for (q.first(); !q.eof(); q.next())
        nets.push_back(q.value(0).toDouble());
    return nets;
}

// The console is told of the outage directly, so that no test depends on a failed query to find it
// out.
void go_offline() {
    server->pause();
    line->set_server_unreachable(true);
}

// The server is back: the connection opened anew and the spools emptied, as the console does.
void come_back() {
    // The order matters: the connection can be opened only to a running server, and the spools are
    // forwarded over that new connection.
    server->resume();
    line->reconnect();
    QVERIFY(forward_spooled(*line, 10s));
    QVERIFY(line->spool()->empty());
    QVERIFY(line->session_headers()->empty());
}

} // namespace

void outage_start_test::init() {
    try {
        server = std::make_unique<test::own_test_server>();
    } catch (const std::runtime_error& error) {
        // A machine that cannot run the server skips the test with the error as its reason,
        // instead of failing it.
        QSKIP(error.what());
    }
    folder = std::make_unique<QTemporaryDir>();
    line = std::make_unique<TData_modul>(server->location(), 1);
    // The names and the tare are repeated in start and weigh, so a change here has to be made
    // there too.
    run(*line, QStringLiteral("insert into vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) "
                              "values ('859', 'Mouka', 500, 15, 20)"));
    run(*line,
        QStringLiteral("insert into osoby (ID, Jmeno, Prijmeni) values (1, 'Jan', 'Novák')"));
    // The tables as start-up read them, before the outage.
    for (table_dataset* table : {&line->tabulka_vyrobky, &line->tabulka_pracovnici}) {
        // Closing first makes open fetch the rows again, now with the two just inserted; during
        // the outage they could not be fetched.
        table->close();
        table->open();
    }
    line->attach_spool(std::make_unique<weighing_spool>(folder->filePath("spool"), 1 << 20));
    // The first test opens this path a second time and later checks that the file is gone, so the
    // name must stay the same there.
    line->attach_session_headers(std::make_unique<header_spool>(folder->filePath("headers")));
}

void outage_start_test::cleanup() {
    // The console goes first, since its spools have their files in the folder and its connection
    // leads to the server. Resetting a pointer left empty by a skipped init does nothing.
    line.reset();
    folder.reset();
    server.reset();
}

void outage_start_test::a_new_session_starts_during_an_outage_and_is_stored_after_it() {
    vaha station = scale(1);
    go_offline();
    QCOMPARE(start(station, QStringLiteral("NOVA")), start_outcome::started);
    QVERIFY(station.running);
    // A count of 0 shows that the session was taken as new, with no earlier weighings added to it.
    QCOMPARE(station.statistics.cont_count, 0);
    for (const double net : {501.0, 502.0, 503.0})
        weigh(station, net);
    QCOMPARE(line->spool()->rows().size(), std::size_t{3});
    // A console killed now finds the header again when it starts.
    QCOMPARE(header_spool(folder->filePath("headers")).entries(),
             line->session_headers()->entries());

    come_back();
    QCOMPARE(headers_of(QStringLiteral("NOVA")), 1);
    // Here count_of returns a column, not a count: the program number, which must be the 1 given
    // to TData_modul in init.
    QCOMPARE(count_of(QStringLiteral("select Cislo_programu from hlavicka_linky where "
                                     "reference=:r"),
                      QStringLiteral("NOVA")),
             1);
    QCOMPARE(nets_of(QStringLiteral("NOVA")), (std::vector<double>{501, 502, 503}));
    // Once its last header is forwarded, the header spool leaves no file behind, not even an empty
    // one.
    QVERIFY(!QFile::exists(folder->filePath("headers")));
}

// The two references are known locally in different ways: BEZI by a weighing in the spool, NOVA,
// which has no weighings, by its waiting header. Both are refused until the server can be asked.
void outage_start_test::a_reference_the_spool_knows_waits_for_the_server() {
    vaha first = scale(1);
    QCOMPARE(start(first, QStringLiteral("BEZI")), start_outcome::started);
    weigh(first, 500.0);
    go_offline();
    weigh(first, 501.0); // into the spool
    vaha second = scale(2);
    QCOMPARE(start(second, QStringLiteral("BEZI")), start_outcome::reference_unverifiable);
    QVERIFY(!second.running);
    // A session started during the outage and stopped is not continued either.
    QCOMPARE(start(second, QStringLiteral("NOVA")), start_outcome::started);
    // Resetting frees the station for another START but leaves the header in its spool, which is
    // why the next START is refused.
    reset_session(second);
    QCOMPARE(start(second, QStringLiteral("NOVA")), start_outcome::reference_unverifiable);

    come_back();
    QCOMPARE(nets_of(QStringLiteral("BEZI")), (std::vector<double>{500, 501}));
    QCOMPARE(start(second, QStringLiteral("NOVA")), start_outcome::started);
}

// Another line stored a session under the reference while this one could not reach the
// server: neither session's weighings are mixed with the other's.
void outage_start_test::a_reference_taken_on_the_server_meanwhile_is_stored_under_a_new_one() {
    // Connected while the server still runs; the pause concerns this line too, so it has to
    // reconnect later.
    TData_modul other_line(server->location(), 2);
    vaha theirs = scale(1);
    go_offline();
    vaha ours = scale(1);
    QCOMPARE(start(ours, QStringLiteral("STEJNA")), start_outcome::started);
    // Copied now, because the header leaves the spool when it is forwarded and its start time is
    // needed for the expected name.
    const session_header_row our_header = line->session_headers()->entries().at(0).header;
    weigh(ours, 510.0);
    weigh(ours, 511.0);

    // Only the other line reconnects at first: its session must hold STEJNA on the server before
    // this console forwards its own.
    server->resume();
    other_line.reconnect();
    QCOMPARE(start_session(other_line, theirs,
                           {.shift_text = QStringLiteral("Směna 1"),
                            .shift_position = 0,
                            .product_name = QStringLiteral("Mouka"),
                            .worker_surname = QStringLiteral("Novák"),
                            .reference = QStringLiteral("STEJNA"),
                            .batch = QStringLiteral("S2"),
                            .acceptance_lot = 300},
                           QDateTime::currentDateTime()),
             start_outcome::started);
    weigh(theirs, 490.0, &other_line);
    line->reconnect();
    QVERIFY(forward_spooled(*line, 10s));

    // The new name is the old one with the session's own start time, to the second, so the test
    // can work it out from the header.
    const QString renamed =
        QStringLiteral("STEJNA (výpadek %1)")
            .arg(our_header.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(line->session_headers()->take_renamed(),
             (std::vector<std::pair<QString, QString>>{{QStringLiteral("STEJNA"), renamed}}));
    QCOMPARE(nets_of(renamed), (std::vector<double>{510, 511}));
    QCOMPARE(headers_of(renamed), 1);
    QCOMPARE(headers_of(QStringLiteral("STEJNA")), 1);
    // 490 alone shows that 510 and 511 went to the renamed session and were not added here as
    // well.
    QCOMPARE(nets_of(QStringLiteral("STEJNA")), (std::vector<double>{490}));
}

// The header reached the server, then the connection broke before that was written down: the
// next forward finds it and stores the weighings under it, without a second header.
void outage_start_test::a_header_stored_before_the_break_is_not_stored_twice() {
    vaha station = scale(1);
    go_offline();
    QCOMPARE(start(station, QStringLiteral("DVAKRAT")), start_outcome::started);
    weigh(station, 505.0);
    server->resume();
    line->reconnect();
    // Stores the header directly, past the header spool, which therefore still holds it: the state
    // such a break leaves.
    store_session_header(*line, line->session_headers()->entries().at(0).header);

    QVERIFY(forward_spooled(*line, 10s));
    QCOMPARE(headers_of(QStringLiteral("DVAKRAT")), 1);
    QCOMPARE(nets_of(QStringLiteral("DVAKRAT")), (std::vector<double>{505}));
    // The header found on the server is this session's own, so it must not be taken for another
    // line's and renamed.
    QVERIFY(line->session_headers()->take_renamed().empty());
}

// The reader of the protocols and graphs keeps its connection between reads: one broken by the
// outage is opened anew for the next read.
void outage_start_test::a_reader_reads_again_once_the_server_is_back() {
    background_reader reader(line->reader_engine());
    std::optional<QString> outcome;
    const auto read_count = [&] {
        // Cleared first, or the wait below would end at once on the outcome of the previous read.
        outcome.reset();
        reader.start(
            [](reader_connection& connection, const cancel_flag& cancelled) {
                return connection
                    .read_all(QStringLiteral("select count(*) from vyrobky"), {}, cancelled)
                    .cells.at(0)
                    .toString();
            },
            [&](QString&& count) { outcome = count; },
            [&](const QString& text) { outcome = QStringLiteral("failed: ") + text; });
        // The macro keeps the event loop running while it waits, so callbacks delivered through it
        // can arrive.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
    };
    read_count();
    // The one product inserted by init.
    QCOMPARE(*outcome, QStringLiteral("1"));
    // The server is paused without go_offline: the reader has a connection of its own and must
    // meet the break itself.
    server->pause();
    read_count();
    QVERIFY(outcome->startsWith(QStringLiteral("failed: ")));
    server->resume();
    read_count();
    QCOMPARE(*outcome, QStringLiteral("1"));
}

} // namespace quilm::testing
