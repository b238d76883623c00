// SPDX-License-Identifier: GPL-3.0-or-later
// The whole station: the console's window and station logic against the simulated adapter and
// terminal, over a pseudo-terminal, with the database on disk.

#include "e2e_test.h"
#include "e2e_support.h"
#include "line_under_test.h"
#include "test_database.h"

#include "db/weighing_spool.h"
#include "stations/terminal_commands.h"
#include "stations/terminal_refresh.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

constexpr double tare = test_tare;
// The beeper patterns of a new database's program settings.
constexpr heard_beep beep_al1{200, 200, 1};
constexpr heard_beep beep_al2{200, 200, 2};
constexpr heard_beep beep_al3{200, 200, 3};
constexpr heard_beep beep_ok{300, 100, 2};

QString grams(double value) {
    return QLocale().toString(value, 'f', 2) + QStringLiteral("g");
}

// A second program that takes the database for itself while it lives.
class locking_program {
public:
    explicit locking_program(const QString& database) {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(database);
        locked_ = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~locking_program() {
        {
            auto db = QSqlDatabase::database(name_);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool locked() const { return locked_; }

private:
    const QString name_ = QStringLiteral("locking_program");
    bool locked_ = false;
};

} // namespace

void e2e_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void e2e_test::continuous_session_stores_and_answers_every_package_data() {
    QTest::addColumn<bool>("on_server");
    QTest::newRow("SQLite file") << false;
    QTest::newRow("PostgreSQL server") << true;
}

void e2e_test::continuous_session_stores_and_answers_every_package() {
    QFETCH(bool, on_server);
    std::optional<test::test_database> server_database;
    if (on_server) {
        if (const QString why = test::engine_unavailable(test::test_engine::postgres);
            !why.isEmpty())
            QSKIP(qPrintable(why));
        server_database.emplace(test::test_engine::postgres, test_program);
    }
    line_under_test line(server_database ? std::optional(server_database->location())
                                         : std::nullopt);
    const QString reference = QStringLiteral("E2E-prubezne");
    line.console().start_session(reference);
    QVERIFY(line.shows(QStringLiteral("Poc. vazeni:0"), QStringLiteral("Odchylka:0,00g")));

    // Twenty packages: the first one light (the mean falls below Qn), one under T1 = 485 g,
    // the rest a few grams above Qn.
    std::vector<double> nets;
    for (int k = 0; k < 20; ++k)
        nets.push_back(k == 0 ? 498 : k == 10 ? 480 : 504 + k % 4);
    for (const double net : nets)
        QVERIFY(line.weigh(net + tare));

    const double mean = std::accumulate(nets.begin(), nets.end(), 0.0) / nets.size();
    QVERIFY(line.shows(QStringLiteral("Poc. vazeni:20"),
                       QStringLiteral("Odchylka:") + grams(mean - test_qn)));

    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), nets.size());
    double sum = 0;
    for (int k = 0; k < 20; ++k) {
        const double mean_before = k == 0 ? test_qn : sum / k;
        QCOMPARE(rows[k].number, k);
        QCOMPARE(rows[k].type, 0);
        QCOMPARE(rows[k].net, nets[k]);
        QCOMPARE(rows[k].gross, nets[k] + tare);
        QCOMPARE(rows[k].mean, std::round(mean_before * 100) / 100);
        QCOMPARE(rows[k].mean_deviation,
                 k == 0 ? 0.0 : std::round((mean_before - test_qn) * 100) / 100);
        QCOMPARE(rows[k].correction, 0);
        sum += nets[k];
    }

    auto& console = line.console();
    QCOMPARE(console.header_value(reference, QStringLiteral("cislo_vahy")).toInt(), 1);
    QCOMPARE(console.header_value(reference, QStringLiteral("vyrobek")).toString(),
             QStringLiteral("Mouka"));
    QCOMPARE(console.header_value(reference, QStringLiteral("Qn")).toDouble(), test_qn);
    QCOMPARE(console.header_value(reference, QStringLiteral("Tara")).toDouble(), test_tare);
    QCOMPARE(console.header_value(reference, QStringLiteral("PZO")).toDouble(), test_pzo);
    QCOMPARE(console.header_value(reference, QStringLiteral("Osoba_prijmeni")).toString(),
             QStringLiteral("Novák"));
    QCOMPARE(console.header_value(reference, QStringLiteral("smena")).toInt(), 1);
    QCOMPARE(console.header_value(reference, QStringLiteral("Sarze_vyroby")).toString(),
             QStringLiteral("S-1"));

    QCOMPARE(console.text_of("Label15"), QStringLiteral("20"));
    QCOMPARE(console.text_of("Label17"), QStringLiteral("1"));
    QCOMPARE(console.text_of("Label16"), grams(mean));
    QCOMPARE(console.text_of("Label45"), grams(480));
    QCOMPARE(console.text_of("Label46"), grams(507));
    QCOMPARE(console.text_of("LabelT2"), QStringLiteral("0"));
    double squares = 0;
    for (const double net : nets)
        squares += (net - mean) * (net - mean);
    QCOMPARE(console.text_of("LabelS"), grams(std::sqrt(squares / (nets.size() - 1)))); // 5,97g
    QCOMPARE(console.text_of("LabelE"), QStringLiteral("℮ nelze posoudit (méně než 30 balení)"));

    std::vector<heard_beep> expected_beeps{beep_al2};
    for (int k = 1; k < 20; ++k)
        expected_beeps.push_back(k == 10 ? beep_al1 : beep_ok);
    QCOMPARE(line.beeps(), expected_beeps);

    console.press_start_stop();
    QVERIFY(line.shows(QStringLiteral("Vazeni je:"), QStringLiteral("vypnuto")));
    QCOMPARE(stored_rows(console, reference).size(), nets.size());
}

void e2e_test::acceptance_first_sample_decides_or_calls_for_the_second_data() {
    QTest::addColumn<QList<int>>("defect_positions");
    QTest::addColumn<QString>("line1_after");
    QTest::addColumn<QString>("line2_after");
    QTest::addColumn<bool>("sample_complete_beep");
    // A lot of 300 packages an hour: first sample 30, accepted with at most 1 defect, rejected
    // from 3 on; 2 defects call for the second sample.
    QTest::newRow("two defects: second sample") << QList<int>{5, 17} << "Navazky c.2"
                                                << "Pocet 0 z 30" << false;
    QTest::newRow("no defect: decided") << QList<int>{} << "Navazky c.1"
                                        << "Pocet 30 z 30" << true;
    QTest::newRow("three defects: decided") << QList<int>{0, 1, 2} << "Navazky c.1"
                                            << "Pocet 30 z 30" << true;
}

void e2e_test::acceptance_first_sample_decides_or_calls_for_the_second() {
    QFETCH(QList<int>, defect_positions);
    QFETCH(QString, line1_after);
    QFETCH(QString, line2_after);
    QFETCH(bool, sample_complete_beep);
    line_under_test line;
    const QString reference = QStringLiteral("E2E-navazky");
    line.console().start_session(reference);
    line.tell(QStringLiteral("key 1 samples"));
    QVERIFY(line.shows(QStringLiteral("Navazky c.1"), QStringLiteral("Pocet 0 z 30")));

    for (int k = 0; k < 30; ++k)
        QVERIFY(line.weigh((defect_positions.contains(k) ? 480 : 505) + tare));
    QVERIFY(line.shows(line1_after, line2_after));

    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), std::size_t{30});
    for (int k = 0; k < 30; ++k) {
        QCOMPARE(rows[k].type, 1);
        QCOMPARE(rows[k].number, k);
    }
    const auto heard = line.beeps();
    QCOMPARE(heard.back() == beep_al3, sample_complete_beep);

    // One more package: stored in the second sample, or not at all once the plan decided.
    QVERIFY(line.weigh(505 + tare));
    const auto after = stored_rows(line.console(), reference);
    QCOMPARE(after.size(), sample_complete_beep ? std::size_t{30} : std::size_t{31});
    if (!sample_complete_beep) {
        QCOMPARE(after.back().type, 2);
        QCOMPARE(after.back().number, 0);
    }
}

void e2e_test::package_left_on_the_pan_at_start_is_not_weighed() {
    line_under_test line;
    const QString reference = QStringLiteral("E2E-na-vaze");
    // A package that lay on the pan when the program was restarted stays there until emptied.
    line.tell(QStringLiteral("put 1 %1 0").arg(510 + tare));
    const auto readings = [&] { return line.terminal()[QStringLiteral("readings")].toInt(); };
    const int before_start = readings();
    QVERIFY(line.run_until([&] { return readings() >= before_start + 3; }));
    line.console().start_session(reference);

    const int after_start = readings();
    QVERIFY(line.run_until([&] { return readings() >= after_start + 10; }));
    QVERIFY(stored_rows(line.console(), reference).empty());
    QCOMPARE(line.terminal()[QStringLiteral("beeps")].toInt(), 0);

    // Readings of the emptied scale first, then the next package.
    line.tell(QStringLiteral("empty 1"));
    const int when_emptied = readings();
    QVERIFY(line.run_until([&] { return readings() >= when_emptied + 3; }));
    QVERIFY(line.weigh(505 + tare));
    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), std::size_t{1});
    QCOMPARE(rows.front().net, 505.0);
}

void e2e_test::silent_terminal_is_reported_while_the_session_goes_on() {
    line_under_test line;
    const QString reference = QStringLiteral("E2E-ticho");
    line.console().start_session(reference);
    QVERIFY(line.weigh(505 + tare));
    QCOMPARE(line.console().text_of("Label37"), QStringLiteral("Terminal komunikuje."));

    // Six 2 s ticks without a word from the terminal.
    line.tell(QStringLiteral("silent on"));
    QVERIFY(line.run_until(
        [&] {
            return line.console().text_of("Label37") == QStringLiteral("Terminal nekomunikuje!!!");
        },
        20s));
    QVERIFY(line.console().stations()[0].running);

    line.tell(QStringLiteral("silent off"));
    QVERIFY(line.run_until(
        [&] { return line.console().text_of("Label37") == QStringLiteral("Terminal komunikuje."); },
        6s));
    QVERIFY(line.weigh(506 + tare));
    QCOMPARE(stored_rows(line.console(), reference).size(), std::size_t{2});
}

void e2e_test::hung_up_port_reconnects_after_restart() {
    line_under_test line;
    const QString reference = QStringLiteral("E2E-restart");
    line.console().start_session(reference);
    QVERIFY(line.weigh(505 + tare));
    QCOMPARE(line.form().status_text(0), QStringLiteral("Komunikační port připojen"));

    line.tell(QStringLiteral("hangup"));
    QVERIFY(line.run_until([&] {
        return line.form().status_text(0) ==
               QStringLiteral("CHYBA!! Komunikační port není připojen!!!!");
    }));

    line.ask(QStringLiteral("reopen"));
    line.form().findChild<QAction*>(QStringLiteral("Restart1"))->trigger();
    QCOMPARE(line.form().status_text(0), QStringLiteral("Komunikační port připojen"));
    QVERIFY(line.weigh(506 + tare));
    const auto rows = stored_rows(line.console(), reference);
    QCOMPARE(rows.size(), std::size_t{2});
    QCOMPARE(rows.back().net, 506.0);
}

// A weighing's beep and lines leave before routine commands queued ahead of them (here a burst
// as long as the 2 s refresh of fourteen terminals once was), and in their own order.
void e2e_test::answer_overtakes_a_burst_of_routine_commands() {
    line_under_test line;
    line.console().start_session(QStringLiteral("E2E-prednost"));
    QVERIFY(line.shows(QStringLiteral("Poc. vazeni:0"), QStringLiteral("Odchylka:0,00g")));
    QVERIFY(line.run_until(
        [&] { return line.console().stations()[0].weigh_state != state_awaiting_empty; }));
    const std::size_t logged_before = line.log_events().size();

    // Each status reply now waits 15 ms: the burst holds the routine ring for over a second.
    line.tell(QStringLiteral("delay 15"));
    constexpr int burst = 70;
    for (int i = 0; i < burst; ++i)
        send_poll(line.console().outbox(), 1);
    line.tell(QStringLiteral("put 1 525.00 2"));
    const message_rings& rings = line.console().rings();
    QVERIFY(line.run_until(
        [&] { return rings.transmit_backlog() == 0; }, 10s));
    line.tell(QStringLiteral("delay 0"));

    // What reached terminal 1 after the burst was queued: the polls and the answer's commands.
    std::vector<std::uint32_t> commands;
    const auto events = line.log_events();
    for (std::size_t i = logged_before; i < events.size(); ++i) {
        const QJsonObject& e = events[i];
        if (e[QStringLiteral("dir")] == QStringLiteral("in") &&
            e[QStringLiteral("type")].toInt() == 1 && e[QStringLiteral("std_id")].toInt() == 1)
            commands.push_back(
                e[QStringLiteral("remote")].toBool()
                    ? command_poll
                    : static_cast<std::uint32_t>(e[QStringLiteral("ext_id")].toInt()));
    }
    const auto beep = std::find(commands.begin(), commands.end(), command_beep);
    QVERIFY2(beep != commands.end(), "no beep");
    // The beep, then the halves that changed: the count and the deviation.
    const std::vector<std::uint32_t> answer{command_beep, command_line1_right, command_line2_right};
    std::vector<std::uint32_t> answer_seen;
    std::copy_if(beep, commands.end(), std::back_inserter(answer_seen),
                 [](std::uint32_t c) { return c != command_poll; });
    answer_seen.resize(std::min(answer_seen.size(), answer.size()));
    QCOMPARE(answer_seen, answer);
    const auto answer_end =
        std::find(beep, commands.end(), command_line2_right); // the answer's last command
    const auto polls_after = std::count(answer_end, commands.end(), command_poll);
    QVERIFY2(
        polls_after > burst / 2,
        qPrintable(QStringLiteral("%1 of %2 polls after the answer").arg(polls_after).arg(burst)));
    QCOMPARE(line.console().count_rows(QStringLiteral("vazeni")), 1);
}

// The refresh leaves out the halves a terminal was sent, but sends each again within 10 s: a
// terminal switched off and on shows its texts again. The console's clock is moved on instead
// of waiting the 10 s.
void e2e_test::restarted_terminal_shows_its_texts_again_within_ten_seconds() {
    line_under_test line;
    line.console().start_session(QStringLiteral("E2E-restart-terminalu"));
    const QString line1 = QStringLiteral("Poc. vazeni:0");
    const QString line2 = QStringLiteral("Odchylka:0,00g");
    QVERIFY(line.shows(line1, line2));
    line.tell(QStringLiteral("restart 1"));
    QVERIFY(line.shows(QString(), QString()));

    // A period and more of the refresh: polls, but nothing the terminal was sent already.
    const int polls_before = line.terminal()[QStringLiteral("polls")].toInt();
    QVERIFY(!line.shows(line1, line2, std::chrono::milliseconds(refresh_period) + 500ms));
    QVERIFY(line.terminal()[QStringLiteral("polls")].toInt() > polls_before);

    line.console().advance_clock(display_resend_interval);
    QVERIFY(line.shows(line1, line2, std::chrono::milliseconds(refresh_period) + 1s));
}

// Refused frames and an adapter that answers nothing: the frames given up are counted beside the
// ring losses, and while nothing is confirmed the link's panel says so.
void e2e_test::adapter_that_confirms_nothing_is_shown() {
    line_under_test line;
    TForm1& form = line.form();
    const QString connected = QStringLiteral("Komunikační port připojen");
    QVERIFY(line.run_until([&] { return form.status_text(0) == connected; }));
    QCOMPARE(form.status_text(4), QString());

    // Six refusals: two commands refused three times each.
    line.tell(QStringLiteral("refuse 6"));
    QVERIFY2(line.run_until(
                 [&] {
                     return form.status_text(4) ==
                            QStringLiteral("Ztraceno RX: 0  TX: 0  TX odpovědi: 0  Neodesláno: 2");
                 },
                 10s),
             qPrintable(form.status_text(4)));
    QCOMPARE(form.status_text(0), connected);

    line.tell(QStringLiteral("silent on"));
    QVERIFY(line.run_until(
        [&] {
            return form.status_text(0) == QStringLiteral("CHYBA!! Adaptér nepotvrzuje zprávy!!!!");
        },
        10s));
    QVERIFY2(
        line.run_until([&] { return !form.status_text(4).endsWith(QStringLiteral(": 2")); }, 10s),
        qPrintable(form.status_text(4)));
    line.tell(QStringLiteral("silent off"));
    QVERIFY(line.run_until([&] { return form.status_text(0) == connected; }, 10s));
}

// The console is killed while the database is locked and its weighings go to the spool; the
// program started again stores every weighing that was answered, each once, in order.
void e2e_test::answered_weighings_in_the_spool_survive_a_kill() {
    console_fixture seed;
    const QString reference = QStringLiteral("E2E-kill");
    const QString adapter = seed.path(QStringLiteral("adapter"));
    const QString log_path = seed.path(QStringLiteral("sim.jsonl"));
    seed.set_program_setting(QStringLiteral("COM_Port"), adapter);
    seed.add_scale(1, 1);
    seed.add_product(QStringLiteral("Mouka"));
    seed.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    sim_process sim({"--terminal", "1,rate=40,hold=2,gap=3,noise=0.3", "--link",
                     adapter.toStdString(), "--log", log_path.toStdString()});

    QProcess console;
    console.setWorkingDirectory(seed.folder());
    console.setProcessEnvironment(offscreen_environment());
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console.start(QStringLiteral(QUILM_CONSOLE_CHILD), {reference});
    QVERIFY(wait_for([&] { return console.canReadLine(); }, 30s));
    QCOMPARE(console.readLine().trimmed(), QByteArray("started"));

    int answered = 0;
    {
        locking_program other(seed.path(QStringLiteral("XLS_INI/quilm.db")));
        QVERIFY(other.locked());
        sim.command("auto 1 on");
        QVERIFY(wait_for([&] { return beeps_in_log(log_path, 1) >= 12; }, 30s));
        console.kill();
        QVERIFY(console.waitForFinished(10000));
        sim.command("auto 1 off");
        answered = beeps_in_log(log_path, 1);
        QCOMPARE(stored_rows(seed, reference).size(), std::size_t(0));
    }

    // The program itself, started again in the folder, stores the spool first.
    QVERIFY(restart_until_spool_stored(seed, reference, answered));

    const auto rows = stored_rows(seed, reference);
    QVERIFY2(static_cast<int>(rows.size()) <= answered + 2,
             qPrintable(QStringLiteral("%1 rows, %2 answered").arg(rows.size()).arg(answered)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].number, static_cast<int>(i));
        QCOMPARE(rows[i].type, 0);
    }
    weighing_spool spool(seed.path(QStringLiteral("XLS_INI/neulozena_vazeni.spool")));
    QVERIFY(spool.empty());
}

} // namespace quilm::testing

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quilm::testing::e2e_test test;
    return QTest::qExec(&test, argc, argv);
}
