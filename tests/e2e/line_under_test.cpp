// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_under_test.h"

#include "db/data_modul.h"
#include "db/seal_key.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace quilm::testing {

using namespace std::chrono_literals;

// Runs the console in the test's own process and the simulator as its peer, joined by the adapter
// link in the console's folder. The members are built in that order because the log and link paths
// come from the console's folder, and the settings and records are written before the console
// starts. Everything later rests on one thread: the waits poll in short steps and let Qt's event
// loop run between them, so the console's timers go on working while a test waits. Weighing and
// display checks read the simulator's state through such waits, while beeps are read back from its
// log.
line_under_test::line_under_test(const std::optional<database_location>& database, bool with_spool,
                                 const seal_key* key)
    : console_(database)
    , log_path_(console_.path(QStringLiteral("sim.jsonl")))
    // Forty readings a second, two of them per package: each package takes about 50 ms.
    , sim_({"--terminal", "1,rate=40,hold=2,noise=0.3", "--link",
            console_.path(QStringLiteral("adapter")).toStdString(), "--log",
            log_path_.toStdString()}) {
    console_.set_program_setting(QStringLiteral("COM_Port"),
                                 console_.path(QStringLiteral("adapter")));
    console_.add_scale(1, 1);
    console_.add_product(QStringLiteral("Mouka"));
    console_.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    if (key != nullptr)
        console_.data().start_sealing(*key);
    if (with_spool)
        console_.attach_spool();
    console_.start_quietly();
    // The program's own ticks drive the station, as in production.
    console_.control<QTimer>("Timer1")->start();
    console_.control<QTimer>("Timer2")->start();
    if (with_spool)
        console_.control<QTimer>("Timer3")->start();
    console_.click_scale_button(1);
}

QString line_under_test::ask(const QString& command) {
    sim_.command(command.toStdString());
    // The read itself never waits: a blocking one would stop the console's timers too. Answers are
    // matched by order alone, since the first line read is taken as the answer.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto answer = sim_.read_line(0ms))
            return QString::fromStdString(*answer);
        QTest::qWait(2);
    }
    qWarning("quilm-sim did not answer %s", qPrintable(command));
    return {};
}

void line_under_test::tell(const QString& command) {
    sim_.command(command.toStdString());
}

QJsonObject line_under_test::terminal() {
    // Without an answer this is an empty object, whose fields read as 0, false or an empty string.
    return QJsonDocument::fromJson(ask(QStringLiteral("print 1")).toUtf8()).object();
}

bool line_under_test::run_until(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        // One last check at the deadline, so a condition met during the final wait still counts.
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        QTest::qWait(10);
    }
    return true;
}

bool line_under_test::shows(const QString& line1, const QString& line2,
                            std::chrono::milliseconds wait) {
    return run_until(
        [&] {
            // Both lines come from one snapshot. A slow answer can stretch the wait past its
            // limit, as the deadline is checked only between calls.
            const auto t = terminal();
            return t[QStringLiteral("line1")].toString() == line1 &&
                   t[QStringLiteral("line2")].toString() == line2;
        },
        wait);
}

bool line_under_test::weigh(double gross) {
    // After START the station takes a package only once it has seen the scale empty.
    if (!run_until([this] { return console().stations()[0].weigh_state != state_awaiting_empty; }))
        qWarning("the station did not see the empty scale");
    // Taken before the package is put on, so that only a newer beep counts as its answer.
    const int beeps_before = terminal()[QStringLiteral("beeps")].toInt();
    // The number keeps its decimal point under the Czech locale: 525 is sent as "put 1 525.00 2".
    tell(QStringLiteral("put 1 %1 2").arg(gross, 0, 'f', 2));
    int readings_when_empty = -1;
    const bool done = run_until([&] {
        const auto t = terminal();
        if (t[QStringLiteral("beeps")].toInt() <= beeps_before ||
            t[QStringLiteral("loaded")].toBool())
            return false;
        // A few readings inside the zero band, so the station is ready for the next package.
        const int readings = t[QStringLiteral("readings")].toInt();
        // Remembers the first reading count seen after the beep with the pan empty: if that is
        // 120, the wait ends at 123.
        if (readings_when_empty < 0)
            readings_when_empty = readings;
        return readings >= readings_when_empty + 3;
    });
    if (!done)
        qWarning("no beep for a package of %.2f g", gross);
    return done;
}

std::vector<QJsonObject> line_under_test::log_events() {
    QFile log(log_path_);
    if (!log.open(QIODevice::ReadOnly))
        throw std::runtime_error("no simulator log");
    std::vector<QJsonObject> events;
    // Each log line gives one entry, even if it does not parse, so an earlier size can serve as
    // the index where newer events begin.
    while (!log.atEnd())
        events.push_back(QJsonDocument::fromJson(log.readLine()).object());
    return events;
}

std::vector<heard_beep> line_under_test::beeps() {
    std::vector<heard_beep> heard;
    for (const QJsonObject& event : log_events()) {
        if (event[QStringLiteral("event")] == QStringLiteral("beep") &&
            event[QStringLiteral("node")].toInt() == 1)
            heard.push_back({event[QStringLiteral("pause")].toInt(),
                             event[QStringLiteral("pulse")].toInt(),
                             event[QStringLiteral("count")].toInt()});
    }
    return heard;
}

} // namespace quilm::testing
