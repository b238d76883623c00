// SPDX-License-Identifier: GPL-3.0-or-later
// The line weighs on while its central PostgreSQL server is away: the server of the test's own is
// stopped in the middle of a session and started again, with the real simulator weighing.

#include "outage_test.h"

#include "e2e_support.h"
#include "line_under_test.h"
#include "own_test_server.h"

#include "db/weighing_spool.h"
#include "graphs/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

const QString unreachable_caption = QStringLiteral("Centrální databáze nedostupná");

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

// A package's net weight: they differ, so that the stored order shows.
double net_of(int package) {
    return 495 + package % 11;
}

} // namespace

void outage_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

// 2 packages before the outage, 50 while the server is stopped, 2 after it is back: all 54
// stored once, in the order weighed, with their ordinals, and the operator told once.
void outage_test::weighings_of_an_outage_arrive_once_in_order() {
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

// The console is killed while the server is away and its weighings wait in the spool; started
// again once the server is back, the program stores every weighing that was answered, once, in
// order.
void outage_test::console_killed_during_an_outage_loses_nothing() {
    QString why_not;
    const auto server = start_own_server(why_not);
    if (!server)
        QSKIP(qPrintable(why_not));
    const database_location& where = server->location();
    console_fixture seed(true, where);
    QFile ini(seed.path(QStringLiteral("XLS_INI/inicializace.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[PROGRAM]\nCISLO=1\n\n[DATABAZE]\nOVLADAC=QPSQL\nNAZEV=%1\n"
                             "SERVER=%2\nPORT=%3\nUZIVATEL=%4\n")
                  .arg(where.name, where.server)
                  .arg(where.port)
                  .arg(where.user)
                  .toUtf8());
    ini.close();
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
    console.setWorkingDirectory(seed.folder());
    console.setProcessEnvironment(offscreen_environment());
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console.start(QStringLiteral(QUILM_CONSOLE_CHILD), {reference});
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
    QProcess restarted;
    restarted.setWorkingDirectory(seed.folder());
    restarted.setProcessEnvironment(offscreen_environment());
    restarted.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restarted.start(QStringLiteral(QUILM_PROGRAM), {});
    QVERIFY(wait_for(
        [&] { return static_cast<int>(stored_rows(seed, reference).size()) >= answered; }, 30s));
    QTest::qWait(1000);
    restarted.kill();
    QVERIFY(restarted.waitForFinished(10000));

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

} // namespace quilm::testing

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quilm::testing::outage_test test;
    return QTest::qExec(&test, argc, argv);
}
