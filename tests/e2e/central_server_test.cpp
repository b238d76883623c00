// SPDX-License-Identifier: GPL-3.0-or-later
// Lines on one central PostgreSQL server, a server of the test's own, with the real simulator
// weighing: a line weighs on while the server is stopped in the middle of a session and started
// again, and two consoles of two lines weigh on it at the same time.

#include "central_server_test.h"

#include "e2e_support.h"
#include "line_under_test.h"
#include "own_test_server.h"
#include "tcp_relay.h"

#include "db/data_modul.h"
#include "db/event_spool.h"
#include "db/reader_connection.h"
#include "db/session_check.h"
#include "db/seal_key.h"
#include "db/weighing_spool.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <array>
#include <memory>
#include <stdexcept>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

const QString unreachable_caption = QStringLiteral("Centrální databáze nedostupná");
const QString refuses_caption = QStringLiteral("Databáze neukládá vážení");

std::unique_ptr<test::own_test_server> start_own_server(QString& why_not) {
    try {
        return std::make_unique<test::own_test_server>();
    } catch (const std::runtime_error& error) {
        why_not = QString::fromStdString(error.what());
        return nullptr;
    }
}

int boxes_captioned(const box_recorder& boxes, const QString& caption) {
    int count = 0;
    for (const auto& box : boxes.boxes())
        count += box.caption == caption;
    return count;
}

// The working folder's inicializace.ini for the line `program` on the server at `where`.
void write_ini(const console_fixture& folder, int program, const database_location& where) {
    QFile ini(folder.path(QStringLiteral("XLS_INI/inicializace.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("no inicializace.ini");
    ini.write(QStringLiteral("[PROGRAM]\nCISLO=%1\n\n[DATABAZE]\nOVLADAC=QPSQL\nNAZEV=%2\n"
                             "SERVER=%3\nPORT=%4\nUZIVATEL=%5\n")
                  .arg(program)
                  .arg(where.name, where.server)
                  .arg(where.port)
                  .arg(where.user)
                  .toUtf8());
}

// The console as a process of its own in the folder, started on a session of reference.
void start_child(QProcess& console, const console_fixture& folder, const QString& reference) {
    console.setWorkingDirectory(folder.folder());
    console.setProcessEnvironment(offscreen_environment());
    console.start(QStringLiteral(QUILM_CONSOLE_CHILD), {reference});
}

// A package's net weight: they differ, so that the stored order shows.
double net_of(int package) {
    return 495 + package % 11;
}

// The START and STOP events of program 1 in the order of the log: "session_start: <text>".
QStringList session_events(console_fixture& console) {
    QSqlQuery events(console.data().database());
    events.exec(QStringLiteral("SELECT Druh, Text FROM udalosti WHERE Cislo_programu = 1 AND "
                               "Druh IN ('session_start', 'session_stop') ORDER BY Poradi"));
    QStringList found;
    while (events.next())
        found << events.value(0).toString() + QStringLiteral(": ") + events.value(1).toString();
    return found;
}

int headers_stored(console_fixture& console, const QString& reference) {
    QSqlQuery headers(console.data().database());
    headers.prepare(QStringLiteral("SELECT COUNT(*) FROM vazeni_hlavicka WHERE reference = ?"));
    headers.addBindValue(reference);
    return headers.exec() && headers.next() ? headers.value(0).toInt() : -1;
}

// The number of weighings a STOP event's closing counts; -1 without one.
int closing_count(const QString& stop_event) {
    static const QRegularExpression counted(QStringLiteral("vážení: (\\d+), pečeť"));
    const QRegularExpressionMatch match = counted.match(stop_event);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Whether the chain of the session and the event log of program 1 check clean under the
// folder's key.
bool chains_clean(console_fixture& console, const QString& reference) {
    const key_file key = read_seal_key(seal_key_path(console.path(QStringLiteral("XLS_INI/"))));
    if (!key.key)
        return false;
    reader_connection reader(console.data().reader_engine());
    const cancel_flag go_on{false};
    return check_session(reader, &*key.key, reference, go_on).state == chain_state::clean &&
           check_event_log(reader, &*key.key, 1, go_on).state == chain_state::clean;
}

bool file_gone(const QString& path) {
    return !QFile::exists(path);
}

} // namespace

void central_server_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

// 2 packages before the outage, 50 while the server is stopped, 2 after it is back: all 54
// stored once, in the order weighed, with their ordinals, and the operator told once.
void central_server_test::weighings_of_an_outage_arrive_once_in_order() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    line_under_test line(server->location(), true);
    TForm1& form = line.form();
    const QString reference = QStringLiteral("Výpadek-1");
    line.console().start_session(reference);
    QVERIFY(line.form().line().stations[0].running);

    int package = 0;
    for (; package < 2; ++package)
        QVERIFY(line.weigh(net_of(package) + test_tare));

    server->pause();
    for (; package < 52; ++package)
        QVERIFY2(line.weigh(net_of(package) + test_tare), qPrintable(QString::number(package)));
    QVERIFY2(line.run_until(
                 [&] {
                     return form.status_text(5) ==
                            QStringLiteral("Centrální databáze nedostupná – čeká 50 vážení");
                 },
                 10s),
             qPrintable(form.status_text(5)));
    QCOMPARE(boxes_captioned(line.console().boxes(), unreachable_caption), 1);

    server->resume();
    QVERIFY2(line.run_until([&] { return form.status_text(5).isEmpty(); }, 20s),
             qPrintable(form.status_text(5)));
    for (; package < 54; ++package)
        QVERIFY(line.weigh(net_of(package) + test_tare));

    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), std::size_t{54});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].number, static_cast<int>(i));
        QCOMPARE(rows[i].net, net_of(static_cast<int>(i)));
    }
    QCOMPARE(boxes_captioned(line.console().boxes(), unreachable_caption), 1);
    // The outage was told as such, not as a database that refuses.
    for (const auto& box : line.console().boxes().boxes())
        QCOMPARE(box.caption, unreachable_caption);
}

// STOP and START on the window during an outage: the session weighing into the spool is not
// continued, a new reference starts and weighs, and both reach the server when it is back.
void central_server_test::start_during_an_outage_takes_only_a_reference_the_spool_does_not_know() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    line_under_test line(server->location(), true);
    console_fixture& console = line.console();
    const QString before = QStringLiteral("Před výpadkem");
    const QString during = QStringLiteral("Za výpadku");
    console.start_session(before);
    QVERIFY(line.weigh(500 + test_tare));
    server->pause();
    QVERIFY(line.weigh(501 + test_tare));
    QVERIFY(line.run_until(
        [&] { return boxes_captioned(console.boxes(), unreachable_caption) == 1; }, 10s));

    console.press_start_stop(); // STOP, answered Yes
    console.start_session(before);
    QVERIFY(!console.stations()[0].running);
    QCOMPARE(boxes_captioned(console.boxes(), unreachable_caption), 2);
    QVERIFY(console.boxes().boxes().back().text.contains(before));
    console.start_session(during);
    QVERIFY(console.stations()[0].running);
    for (const double net : {502.0, 503.0})
        QVERIFY(line.weigh(net + test_tare));

    server->resume();
    QVERIFY2(line.run_until([&] { return line.form().status_text(5).isEmpty(); }, 20s),
             qPrintable(line.form().status_text(5)));
    const auto nets = [&](const QString& reference) {
        std::vector<double> stored;
        for (const stored_row& row : stored_rows(console, reference))
            stored.push_back(row.net);
        return stored;
    };
    QCOMPARE(nets(before), (std::vector<double>{500, 501}));
    QCOMPARE(nets(during), (std::vector<double>{502, 503}));
    QCOMPARE(console.header_value(during, QStringLiteral("Sarze_vyroby")).toString(),
             QStringLiteral("S-1"));
    // Nothing else was told: no error of a read that the outage made fail.
    for (const auto& box : console.boxes().boxes())
        QVERIFY2(box.caption == unreachable_caption ||
                     box.caption == QStringLiteral("Zastavení měření."),
                 qPrintable(box.caption + u':' + box.text));
}

// The console is killed while the server is away and its weighings wait in the spool; started
// again once the server is back, the program stores every weighing that was answered, once, in
// order.
void central_server_test::console_killed_during_an_outage_loses_nothing() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    const database_location& where = server->location();
    console_fixture seed(where);
    write_ini(seed, 1, where);
    const QString reference = QStringLiteral("Výpadek-kill");
    const QString adapter = seed.path(QStringLiteral("adapter"));
    const QString log_path = seed.path(QStringLiteral("sim.jsonl"));
    seed.set_program_setting(QStringLiteral("COM_Port"), adapter);
    seed.add_scale(1, 1);
    seed.add_product(QStringLiteral("Mouka"));
    seed.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    sim_process sim({"--terminal", "1,rate=40,hold=2,gap=3,noise=0.3", "--link",
                     adapter.toStdString(), "--log", log_path.toStdString()});

    QProcess console;
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start_child(console, seed, reference);
    QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
    QCOMPARE(console.readLine().trimmed(), QByteArray("started"));

    sim.command("auto 1 on");
    QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= 5; }, 30s));
    server->pause();
    const int before_outage = beeps_in_log(log_path, 1);
    QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= before_outage + 20; }, 60s));
    console.kill();
    QVERIFY(console.waitForFinished(10000));
    sim.command("auto 1 off");
    const int answered = beeps_in_log(log_path, 1);

    server->resume();
    seed.data().reconnect();
    QVERIFY(static_cast<int>(stored_rows(seed, reference).size()) < answered);
    // The program itself, started again in the folder, stores the spool first.
    QVERIFY(restart_until_spool_stored(seed, reference, answered));

    // A weighing stored in the moment of the kill, before its beep was logged, may add one.
    const auto rows = stored_rows(seed, reference);
    QVERIFY2(static_cast<int>(rows.size()) <= answered + 1,
             qPrintable(QStringLiteral("%1 rows, %2 answered").arg(rows.size()).arg(answered)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].number, static_cast<int>(i));
        QCOMPARE(rows[i].type, 0);
    }
    weighing_spool spool(seed.path(QStringLiteral("XLS_INI/neulozena_vazeni.spool")));
    QVERIFY(spool.empty());
}

// Lines 1 and 2, each numbering its scale 1, weigh at the same time into one database: each
// session's rows are its own, in order, and its header names its line; a reference of line 1 is
// refused on line 2.
void central_server_test::two_consoles_weigh_on_one_server_at_once() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    const database_location& where = server->location();
    console_fixture line_1(where);
    console_fixture line_2(where);
    line_1.add_scale(1, 1);
    line_1.add_product(QStringLiteral("Mouka"));
    line_1.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    // Line 2's settings and scale as copies of line 1's, as the README tells IT to make them.
    for (const char* table : {"Program_nastaveni", "Vahy_nastaveni"})
        line_1.data().Obecne_dotazy.open(
            QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE Cislo_programu = 1")
                .arg(QLatin1String(table)));
    line_1.data().Obecne_dotazy.open(
        QStringLiteral("UPDATE Program_nastaveni SET Cislo_programu = 2 WHERE ctid IN (SELECT "
                       "max(ctid) FROM Program_nastaveni)"));
    line_1.data().Obecne_dotazy.open(
        QStringLiteral("UPDATE Vahy_nastaveni SET Cislo_programu = 2 WHERE ctid IN (SELECT "
                       "max(ctid) FROM Vahy_nastaveni)"));
    std::vector<std::unique_ptr<sim_process>> sims;
    std::vector<QString> logs;
    for (auto [line, fixture] : {std::pair{1, &line_1}, std::pair{2, &line_2}}) {
        write_ini(*fixture, line, where);
        const QString adapter = fixture->path(QStringLiteral("adapter"));
        logs.push_back(fixture->path(QStringLiteral("sim.jsonl")));
        QSqlQuery port(line_1.data().database());
        port.prepare(QStringLiteral("UPDATE Program_nastaveni SET COM_Port = ? WHERE "
                                    "Cislo_programu = ?"));
        port.addBindValue(adapter);
        port.addBindValue(line);
        QVERIFY(port.exec());
        sims.push_back(std::make_unique<sim_process>(
            std::vector<std::string>{"--terminal", "1,rate=40,hold=2,gap=3,noise=0.3", "--link",
                                     adapter.toStdString(), "--log", logs.back().toStdString()}));
    }

    const std::array<QString, 2> references{QStringLiteral("L1-SOUBEH"),
                                            QStringLiteral("L2-SOUBEH")};
    std::array<QProcess, 2> consoles;
    for (int i = 0; i < 2; ++i) {
        consoles[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start_child(consoles[i], i == 0 ? line_1 : line_2, references[i]);
    }
    for (QProcess& console : consoles) {
        QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
        QCOMPARE(console.readLine().trimmed(), QByteArray("started"));
    }
    for (auto& sim : sims)
        sim->command("auto 1 on");
    QVERIFY(wait_for(
        [&] { return beeps_in_log(logs[0], 1) >= 20 && beeps_in_log(logs[1], 1) >= 20; }, 60s));
    for (auto& sim : sims)
        sim->command("auto 1 off");
    // Every package the terminals heard answered is stored.
    QVERIFY(wait_for(
        [&] {
            for (int i = 0; i < 2; ++i)
                if (static_cast<int>(stored_rows(line_1, references[i]).size()) <
                    beeps_in_log(logs[i], 1))
                    return false;
            return true;
        },
        30s));
    for (QProcess& console : consoles) {
        console.kill();
        QVERIFY(console.waitForFinished(10000));
    }

    for (int i = 0; i < 2; ++i) {
        const auto rows = stored_rows(line_1, references[i]);
        QVERIFY(static_cast<int>(rows.size()) >= beeps_in_log(logs[i], 1));
        for (std::size_t n = 0; n < rows.size(); ++n)
            QCOMPARE(rows[n].number, static_cast<int>(n));
        QSqlQuery line(line_1.data().database());
        line.prepare(
            QStringLiteral("SELECT Cislo_programu FROM hlavicka_linky WHERE reference = ?"));
        line.addBindValue(references[i]);
        QVERIFY(line.exec() && line.next());
        QCOMPARE(line.value(0).toInt(), i + 1);
    }

    // Line 1's reference on line 2's scale 1: refused, with the line's message.
    QProcess refused;
    refused.setProcessChannelMode(QProcess::SeparateChannels);
    start_child(refused, line_2, references[0]);
    QVERIFY(refused.waitForFinished(30000));
    QCOMPARE(refused.exitCode(), 1);
    QVERIFY2(refused.readAllStandardError().contains("Reference již existuje v databázi!!!"),
             "no refusal");
}

void central_server_test::a_commit_whose_answer_is_lost_stores_the_weighing_once_data() {
    QTest::addColumn<bool>("sealed");
    QTest::newRow("sealed") << true;
    // No seal row whose key could refuse a second copy of the weighing.
    QTest::newRow("without seals") << false;
}

// The COMMIT of a weighing reaches the server, which stores it, but the answer is lost on the
// way: the console cannot know whether the row is stored. It looks before it stores the row
// again, so every weighing is stored once, in order; the operator hears of an outage, not of a
// refusal.
void central_server_test::a_commit_whose_answer_is_lost_stores_the_weighing_once() {
    QFETCH(bool, sealed);
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    test::tcp_relay relay(
        QStringLiteral("%1/.s.PGSQL.%2").arg(server->location().server).arg(server->location().port));
    database_location through = server->location();
    through.server = QStringLiteral("127.0.0.1");
    through.port = relay.port();
    const seal_key key = seal_key::generate();
    line_under_test line(through, true, sealed ? &key : nullptr);
    TForm1& form = line.form();
    const QString reference = QStringLiteral("Ztracená odpověď");
    line.console().start_session(reference);
    QVERIFY(form.line().stations[0].running);

    int package = 0;
    for (; package < 3; ++package)
        QVERIFY(line.weigh(net_of(package) + test_tare));
    relay.lose_next_commit_answer();
    QVERIFY(line.weigh(net_of(package++) + test_tare));
    QCOMPARE(relay.commit_answers_lost(), 1);
    QVERIFY2(line.run_until(
                 [&] { return boxes_captioned(line.console().boxes(), unreachable_caption) == 1; },
                 20s),
             qPrintable(form.status_text(5)));
    QVERIFY2(line.run_until([&] { return form.status_text(5).isEmpty(); }, 20s),
             qPrintable(form.status_text(5)));
    for (; package < 6; ++package)
        QVERIFY(line.weigh(net_of(package) + test_tare));
    // Answered from the journal; the writer stores them on its own thread.
    QVERIFY2(line.run_until(
                 [&] { return stored_rows(line.console(), reference).size() >= std::size_t{6}; },
                 20s),
             qPrintable(form.status_text(5)));

    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), std::size_t{6});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].number, static_cast<int>(i));
        QCOMPARE(rows[i].net, net_of(static_cast<int>(i)));
    }
    QCOMPARE(boxes_captioned(line.console().boxes(), refuses_caption), 0);
    if (sealed) {
        QSqlQuery seals(line.console().data().database());
        QVERIFY(seals.exec(QStringLiteral("select count(*) from pecete where druh = 1")));
        QVERIFY(seals.next());
        QCOMPARE(seals.value(0).toInt(), 6);
    }
}

// The path to the server stops forwarding (a network that drops every packet) while the line
// weighs: every package is answered as usual, since the writer waits on its own thread, and once
// the path forwards again every weighing is stored once, in order.
void central_server_test::a_stalled_path_holds_no_package() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    test::tcp_relay relay(
        QStringLiteral("%1/.s.PGSQL.%2").arg(server->location().server).arg(server->location().port));
    database_location through = server->location();
    through.server = QStringLiteral("127.0.0.1");
    through.port = relay.port();
    line_under_test line(through, true);
    TForm1& form = line.form();
    const QString reference = QStringLiteral("Zaseknutá síť");
    line.console().start_session(reference);
    QVERIFY(form.line().stations[0].running);

    int package = 0;
    for (; package < 2; ++package)
        QVERIFY(line.weigh(net_of(package) + test_tare));
    QVERIFY(line.run_until([&] { return stored_rows(line.console(), reference).size() == 2; }));
    relay.stall(true);
    for (; package < 8; ++package)
        QVERIFY2(line.weigh(net_of(package) + test_tare), qPrintable(QString::number(package)));
    relay.stall(false);
    QVERIFY(line.run_until(
        [&] { return stored_rows(line.console(), reference).size() == 8; }, 20s));
    const auto rows = stored_rows(line.console(), reference);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].number, static_cast<int>(i));
        QCOMPARE(rows[i].net, net_of(static_cast<int>(i)));
    }
}

} // namespace quilm::testing

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quilm::testing::central_server_test test;
    return QTest::qExec(&test, argc, argv);
}

namespace quilm::testing {

// While the server is frozen the operator stops a session and starts another: the STOP, its
// closing, the new session's header and START and its weighings all wait on the PC and reach
// the database once it is back, in the order they happened, each once.
void central_server_test::events_and_a_start_of_an_outage_follow_it_in_order() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    const database_location& where = server->location();
    console_fixture seed(where);
    write_ini(seed, 1, where);
    const QString first = QStringLiteral("Před výpadkem");
    const QString second = QStringLiteral("Ve výpadku");
    const QString adapter = seed.path(QStringLiteral("adapter"));
    const QString log_path = seed.path(QStringLiteral("sim.jsonl"));
    seed.set_program_setting(QStringLiteral("COM_Port"), adapter);
    seed.add_scale(1, 1);
    seed.add_product(QStringLiteral("Mouka"));
    seed.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    sim_process sim({"--terminal", "1,rate=40,hold=2,gap=3,noise=0.3", "--link",
                     adapter.toStdString(), "--log", log_path.toStdString()});

    QProcess console;
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start_child(console, seed, first);
    QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
    QCOMPARE(console.readLine().trimmed(), QByteArray("started"));
    sim.command("auto 1 on");
    QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= 3; }, 30s));

    server->pause();
    const int before_outage = beeps_in_log(log_path, 1);
    QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= before_outage + 3; }, 60s));
    console.write("stop\n");
    QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
    QCOMPARE(console.readLine().trimmed(), QByteArray("stopped"));
    const int first_answered = beeps_in_log(log_path, 1);
    console.write(QStringLiteral("start %1\n").arg(second).toUtf8());
    QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
    QCOMPARE(console.readLine().trimmed(), QByteArray("started"));
    QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= first_answered + 5; }, 60s));

    server->resume();
    seed.data().reconnect();
    const QString events_file = seed.path(QStringLiteral("XLS_INI/neulozene_udalosti.json"));
    QVERIFY(wait_for(
        [&] {
            return file_gone(events_file) && session_events(seed).size() == 3 &&
                   !stored_rows(seed, second).empty();
        },
        30s));
    console.kill();
    QVERIFY(console.waitForFinished(10000));
    sim.command("auto 1 off");

    const QStringList events = session_events(seed);
    QVERIFY2(events[0].startsWith(u"session_start") && events[0].contains(first),
             qPrintable(events.join(u'\n')));
    QVERIFY2(events[1].startsWith(u"session_stop") && events[1].contains(first),
             qPrintable(events.join(u'\n')));
    QVERIFY2(events[2].startsWith(u"session_start") && events[2].contains(second),
             qPrintable(events.join(u'\n')));
    // The closing, written once the session's weighings were stored, counts every one of them.
    const auto first_rows = stored_rows(seed, first);
    QCOMPARE(closing_count(events[1]), static_cast<int>(first_rows.size()));
    QVERIFY(static_cast<int>(first_rows.size()) >= first_answered - before_outage);
    for (std::size_t i = 0; i < first_rows.size(); ++i)
        QCOMPARE(first_rows[i].number, static_cast<int>(i));
    QCOMPARE(headers_stored(seed, first), 1);
    QCOMPARE(headers_stored(seed, second), 1);
    QVERIFY(chains_clean(seed, first));
    QVERIFY(chains_clean(seed, second));
}

// A console killed (SIGKILL) while its writer moves a backlog of 30,000 weighings into the
// server, and one STOP event behind them: started again, every weighing is stored once, in
// order, sealed in its chain; the STOP and its closing once, after them; every header and START
// once.
void central_server_test::a_console_killed_while_it_forwards_a_backlog_loses_and_doubles_nothing() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    const database_location& where = server->location();
    console_fixture seed(where);
    write_ini(seed, 1, where);
    const QString reference = QStringLiteral("Zásoba");
    const QString next = QStringLiteral("Po zásobě");
    const QString adapter = seed.path(QStringLiteral("adapter"));
    seed.set_program_setting(QStringLiteral("COM_Port"), adapter);
    seed.add_scale(1, 1);
    seed.add_product(QStringLiteral("Mouka"));
    seed.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    sim_process sim({"--terminal", "1", "--link", adapter.toStdString()});
    const QString spool_path = seed.path(QStringLiteral("XLS_INI/neulozena_vazeni.spool"));
    const QString events_path = seed.path(QStringLiteral("XLS_INI/neulozene_udalosti.json"));

    // The session is started and its header and START stored; the console then ends.
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start_child(first, seed, reference);
    QVERIFY(wait_for([&] { return first.canReadLine(); }, 30s));
    QCOMPARE(first.readLine().trimmed(), QByteArray("started"));
    QVERIFY(wait_for([&] { return headers_stored(seed, reference) == 1; }, 30s));
    first.kill();
    QVERIFY(first.waitForFinished(10000));

    // What it answered and had not stored yet: a backlog, and the session's STOP behind it.
    constexpr int backlog = 30'000;
    {
        const key_file key = read_seal_key(seal_key_path(seed.path(QStringLiteral("XLS_INI/"))));
        QVERIFY(key.key);
        weighing_spool spool(spool_path, weighing_spool::default_capacity, &*key.key);
        QVERIFY(spool.empty());
        for (int i = 0; i < backlog; ++i)
            spool.append({.cislo_vazeni = i,
                          .reference = reference,
                          .typ_vazeni = 0,
                          .netto = net_of(i),
                          .brutto = net_of(i) + 20,
                          .datum_cas = QDateTime::currentDateTime(),
                          .prumer_vazeni = 500,
                          .odchylka_prumeru = 0,
                          .regulacni_zaznam = 0});
        event_spool events(events_path);
        events.append({.time = QDateTime::currentDateTime(),
                       .kind = event_kind::session_stop,
                       .text = QStringLiteral("Váha 1, reference „%1“").arg(reference),
                       .after = spool.last_appended(),
                       .closes = reference});
    }

    QProcess forwarding;
    forwarding.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start_child(forwarding, seed, next);
    QVERIFY(wait_for([&] { return forwarding.canReadLine(); }, 30s));
    QCOMPARE(forwarding.readLine().trimmed(), QByteArray("started"));
    QVERIFY(wait_for([&] { return !stored_rows(seed, reference).empty(); }, 30s));
    forwarding.kill();
    QVERIFY(forwarding.waitForFinished(10000));
    const auto stored_at_kill = stored_rows(seed, reference).size();
    QVERIFY2(stored_at_kill < std::size_t{backlog}, "the backlog was stored before the kill");

    QProcess restarted;
    restarted.setWorkingDirectory(seed.folder());
    restarted.setProcessEnvironment(offscreen_environment());
    restarted.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restarted.start(QStringLiteral(QUILM_PROGRAM), {});
    QVERIFY(wait_for(
        [&] {
            return stored_rows(seed, reference).size() >= std::size_t{backlog} &&
                   file_gone(events_path) && headers_stored(seed, next) == 1;
        },
        60s));
    restarted.kill();
    QVERIFY(restarted.waitForFinished(10000));

    const auto rows = stored_rows(seed, reference);
    QCOMPARE(rows.size(), std::size_t{backlog});
    for (std::size_t i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i].number, static_cast<int>(i));
    QCOMPARE(headers_stored(seed, reference), 1);
    const QStringList events = session_events(seed);
    QVERIFY2(events.size() == 3, qPrintable(events.join(u'\n')));
    QVERIFY(events[0].startsWith(u"session_start") && events[0].contains(reference));
    QVERIFY(events[1].startsWith(u"session_stop") && events[1].contains(reference));
    QVERIFY(events[2].startsWith(u"session_start") && events[2].contains(next));
    QCOMPARE(closing_count(events[1]), backlog);
    QVERIFY(chains_clean(seed, reference));
}

} // namespace quilm::testing
