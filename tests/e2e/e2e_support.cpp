// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e_support.h"

#include "console/startup.h"
#include "db/weighing_spool.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace quilm::testing {

// Lets end-to-end tests poll what a console has stored. Rows come through the fixture's own data
// module, whose shared query gets new SQL on every call, and beeps from a log with one JSON object
// per line. restart_until_spool_stored joins these parts: it runs the program, polls rows and
// spool through wait_for, then kills it.
std::vector<stored_row> stored_rows(console_fixture& console, const QString& reference) {
    query_dataset& rows = console.data().Obecne_dotazy;
    rows.set_sql(console.data().stored_rows(
        QStringLiteral("Cislo_vazeni, Typ_vazeni, Netto, Brutto, Prumer_vazeni, "
                       "Odchylka_prumeru, Regulacni_zaznam"),
        QStringLiteral("reference = :reference")));
    rows.bind(QStringLiteral("reference"), reference);
    rows.open();
    std::vector<stored_row> result;
    for (rows.first(); !rows.eof(); rows.next())
        result.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toDouble(),
                          rows.value(3).toDouble(), rows.value(4).toDouble(),
                          rows.value(5).toDouble(), rows.value(6).toInt()});
    return result;
}

int beeps_in_log(const QString& log_path, int node) {
    QFile log(log_path);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int beeps = 0;
    while (!log.atEnd()) {
        const auto event = QJsonDocument::fromJson(log.readLine()).object();
        // Adds 1 or 0; a line that is not valid JSON parses to an empty object and adds 0.
        beeps += event[QStringLiteral("event")] == QStringLiteral("beep") &&
                 event[QStringLiteral("node")].toInt() == node;
    }
    return beeps;
}

bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The condition is tested before the deadline, so a zero wait still tests it once, and success
    // during the last 20 ms pause counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QTest::qWait(20);
    }
    return true;
}

namespace {

// Whether the spool at `path` would be found empty if its program ended now. Read from a copy:
// the program holds the file itself, and the spool reads a copy taken at any moment as it reads
// the file after a crash at that moment.
bool spool_empty_now(const QString& path) {
    const QString copy = path + QStringLiteral(".copy");
    // QFile::copy does not overwrite, so a copy left by an earlier run would make every later
    // check return false.
    QFile::remove(copy);
    bool empty = false;
    if (QFile::copy(path, copy)) {
        try {
            // A copy that cannot be read as a spool throws and counts as not empty, so the caller
            // polls again.
            empty = weighing_spool(copy).empty();
        } catch (const spool_error&) {
        }
    }
    QFile::remove(copy);
    return empty;
}

} // namespace

bool restart_until_spool_stored(console_fixture& console, const QString& reference, int answered) {
    using namespace std::chrono_literals;
    QProcess restarted;
    restarted.setWorkingDirectory(console.folder());
    restarted.setProcessEnvironment(offscreen_environment());
    restarted.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restarted.start(QStringLiteral(QUILM_PROGRAM), {});
    const QString spool = console.path(QStringLiteral("XLS_INI/") + QLatin1String(spool_file_name));
    const bool stored = wait_for(
        [&] {
            // With answered at 5 and 4 rows stored, the spool is not even copied.
            return static_cast<int>(stored_rows(console, reference).size()) >= answered &&
                   spool_empty_now(spool);
        },
        30s);
    restarted.kill();
    // Waiting comes first so that the process is also reaped when the rows never arrived.
    return restarted.waitForFinished(10000) && stored;
}

QProcessEnvironment offscreen_environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace quilm::testing
