// SPDX-License-Identifier: GPL-3.0-or-later
#include "own_test_server.h"

#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace quilm::test {

// Runs a private PostgreSQL cluster by calling an external script with a command and the path of a
// temporary folder. The constructor starts the cluster and reads the connection settings from the
// script's output; pause, resume and the destructor go through the same run(), which blocks until
// the script ends. The folder ties the calls together, so it has to outlive the stop command.
own_test_server::own_test_server() {
    if (!state_.isValid())
        throw std::runtime_error("no temporary folder");
    const QString settings = run(QStringLiteral("start"));
    const auto setting = [&settings](const char* key) {
        // Takes the text after KEY= up to the next white space; a missing key gives an empty
        // string, and for the port 0.
        const auto match =
            QRegularExpression(QStringLiteral("%1=(\\S+)").arg(QLatin1String(key))).match(settings);
        return match.captured(1);
    };
    location_.driver = QStringLiteral("QPSQL");
    location_.name = QStringLiteral("postgres");
    location_.server = setting("QUILM_TEST_PG_HOST");
    location_.port = setting("QUILM_TEST_PG_PORT").toInt();
    location_.user = setting("QUILM_TEST_PG_USER");
    location_.create_if_missing = false;
}

own_test_server::~own_test_server() {
    try {
        run(QStringLiteral("stop"));
    } catch (const std::runtime_error&) {
        // Its temporary folder goes anyway; nothing else is left to do.
    }
}

void own_test_server::pause() {
    run(QStringLiteral("pause"));
}

void own_test_server::resume() {
    run(QStringLiteral("resume"));
}

QString own_test_server::run(const QString& command) {
    QProcess script;
    script.start(QStringLiteral(QUILM_PG_TEST_SERVER_SCRIPT), {command, state_.path()});
    // waitForFinished is also false when the script could not be started or takes over two
    // minutes.
    if (!script.waitForFinished(120'000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error("pg-test-server " + command.toStdString() + ": " +
                                 script.readAllStandardError().toStdString());
    return QString::fromUtf8(script.readAllStandardOutput());
}

} // namespace quilm::test
