// SPDX-License-Identifier: GPL-3.0-or-later
// START while the database does not answer at once: a server restarted a moment ago, a table
// another client keeps locked, a SQLite file another program holds. The window's thread goes on
// meanwhile (a timer on it keeps firing), the operator gets the outage's start or a Czech
// refusal, never the driver's text, and nothing weighed is lost.

#include "database_stall_test.h"

#include "console_fixture.h"
#include "own_test_server.h"

#include "console/main_window.h"
#include "db/engine.h"
#include "db/header_spool.h"
#include "db/sql_connection.h"
#include "db/weighing_spool.h"

#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace quilm::testing {
namespace {

using namespace std::chrono_literals;

const QString reference = QStringLiteral("R-STALL");

void prepare_line(console_fixture& line) {
    line.add_scale(1, 1);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

// Counts the turns of the window thread's event loop (a zero timer fires once per turn; a test
// waiting for a condition turns it about every 10 ms).
class heartbeat {
public:
    heartbeat() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++beats_; });
        timer_.start(0);
    }
    int beats() const { return beats_; }

private:
    QTimer timer_;
    int beats_ = 0;
};

// No box carries a driver's text, nor is any an error box.
void verify_no_driver_text(const box_recorder& boxes) {
    for (const message_box& box : boxes.boxes()) {
        QVERIFY2(box.kind != box_kind::application_error, qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("FATAL")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("Příkaz se nepodařilo")), qPrintable(box.text));
    }
}

bool has_box_captioned(const box_recorder& boxes, const QString& caption) {
    for (const message_box& box : boxes.boxes())
        if (box.caption == caption)
            return true;
    return false;
}

// START pressed, the reading it starts left running: the test looks at the window meanwhile.
void press_start(console_fixture& line, const QString& session) {
    line.fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Novák"), session,
                     QStringLiteral("S-1"), 100);
    line.control<QPushButton>("BitBtn1")->click();
}

// Drives the spool's timer until what waits there is in the database.
bool spool_emptied(console_fixture& line) {
    return QTest::qWaitFor(
        [&] {
            line.form().spool_watch().Timer3Timer();
            return line.data().spool()->empty() && line.data().session_headers()->empty();
        },
        30'000);
}

// Another program on the SQLite file, told what to run through its standard input.
class sqlite_program {
public:
    explicit sqlite_program(const QString& file) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("sqlite3"), {file});
        if (!process_.waitForStarted())
            throw std::runtime_error("sqlite3 does not start");
    }
    ~sqlite_program() {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }
    // Runs the statements and waits until the program says it ran them.
    bool run(const QByteArray& statements) {
        process_.write(statements + "\n.print done\n");
        QByteArray said;
        return QTest::qWaitFor(
            [&] {
                said += process_.readAll();
                return said.contains("done");
            },
            10'000);
    }

private:
    QProcess process_;
};

} // namespace

void database_stall_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

// The server restarted under the console's connections: the first statement on each finds it
// cut. START reads on a new connection, or starts as in an outage; either way the session runs.
void database_stall_test::start_right_after_a_server_restart_starts_the_session() {
    std::unique_ptr<test::own_test_server> server;
    try {
        server = std::make_unique<test::own_test_server>();
    } catch (const std::runtime_error& error) {
        QSKIP(error.what());
    }
    console_fixture line(server->location());
    prepare_line(line);
    line.attach_spool();
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(QStringLiteral("PRED"));
    QVERIFY(line.stations()[0].running);
    line.press_start_stop(); // the recorder answers STOP's question with yes
    QVERIFY(!line.stations()[0].running);
    line.boxes().clear();

    server->pause();
    server->resume();
    line.start_session(reference);
    QVERIFY(line.stations()[0].running);
    verify_no_driver_text(line.boxes());
    line.weigh(0);
    line.weigh(520);
    QVERIFY(spool_emptied(line));
    QCOMPARE(line.header_value(reference, QStringLiteral("smena")).toInt(), 1);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 1);
}

// The look-up finds the session, but its rows do not come (another client keeps vazeni locked):
// the window goes on, and once the count's time is up the operator is told in Czech and the
// station stays stopped, and the worker is free for the next read. Once the table is free, START
// continues the session with its figures.
void database_stall_test::a_continued_session_whose_rows_do_not_come_is_refused_in_czech() {
    std::unique_ptr<test::own_test_server> server;
    try {
        server = std::make_unique<test::own_test_server>();
    } catch (const std::runtime_error& error) {
        QSKIP(error.what());
    }
    console_fixture line(server->location());
    prepare_line(line);
    line.add_header(reference, 1, 1, 1, QStringLiteral("S-1"), 100);
    line.add_weighings(reference, 5, 500);
    line.attach_spool();
    line.start_quietly();
    line.form().set_read_deadlines({.look_up = 4s, .rebuild = 2s});
    line.click_scale_button(1);

    const auto engine = database_engine::create(server->location());
    auto locker = std::make_unique<sql_connection>(*engine, connection_role::writer);
    QSqlQuery lock(locker->db());
    QVERIFY(lock.exec(QStringLiteral("BEGIN")));
    QVERIFY(lock.exec(QStringLiteral("LOCK TABLE vazeni IN ACCESS EXCLUSIVE MODE")));

    const heartbeat window;
    press_start(line, reference);
    QVERIFY(QTest::qWaitFor([&] { return window.beats() > 10 || !line.form().reading(); }));
    QVERIFY(line.form().reading()); // the window turned while the count waited
    line.wait_for_reads();
    QVERIFY(!line.stations()[0].running);
    QVERIFY(has_box_captioned(line.boxes(), QStringLiteral("Databáze neodpovídá")));
    verify_no_driver_text(line.boxes());

    // The passed deadline had the console's connection probed; it is back once the probe found
    // the server answering.
    QVERIFY(QTest::qWaitFor([&] { return !line.data().server_unreachable(); }));
    // The count's statement was ended, not left waiting for the lock: the worker looks the next
    // reference up at once, and the journal's writer stores its header. (The graph of the new
    // session waits for the lock in its own worker meanwhile.)
    const QString other = QStringLiteral("R-JINA");
    press_start(line, other);
    QVERIFY(QTest::qWaitFor([&] { return line.stations()[0].running; }));
    QVERIFY(QTest::qWaitFor([&] { return line.data().session_headers()->empty(); }));
    QCOMPARE(line.header_value(other, QStringLiteral("smena")).toInt(), 1);
    line.control<QPushButton>("BitBtn1")->click();
    QVERIFY(!line.stations()[0].running);

    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    locker.reset();
    line.boxes().clear();
    line.form().set_read_deadlines({});
    line.start_session(reference);
    QVERIFY(line.stations()[0].running);
    QCOMPARE(line.stations()[0].statistics.cont_count, 5);
    verify_no_driver_text(line.boxes());
}

// Another program writes the SQLite file and keeps its transaction open: the reference is read
// beside it, the header and the weighing wait in the spool, and they are stored, once, when the
// program lets go.
void database_stall_test::start_while_another_program_writes_the_file_keeps_the_header_and_weighings() {
    console_fixture line;
    prepare_line(line);
    line.attach_spool();
    line.start_quietly();
    line.click_scale_button(1);
    auto other = std::make_unique<sqlite_program>(line.path(QStringLiteral("XLS_INI/quilm.db")));
    QVERIFY(other->run("BEGIN IMMEDIATE; UPDATE osoby SET Jmeno = Jmeno;"));

    line.start_session(reference);
    QVERIFY(line.stations()[0].running);
    verify_no_driver_text(line.boxes());
    QVERIFY(line.data().session_headers()->holds(reference));
    line.weigh(0);
    line.weigh(520);
    QCOMPARE(line.data().spool()->rows().size(), std::size_t{1});

    QVERIFY(other->run("COMMIT;"));
    other.reset();
    QVERIFY(spool_emptied(line));
    QCOMPARE(line.header_value(reference, QStringLiteral("smena")).toInt(), 1);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni")), 1);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni_hlavicka")), 1);
}

} // namespace quilm::testing
