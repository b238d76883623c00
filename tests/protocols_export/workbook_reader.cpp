// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook_reader.h"

#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace quilm::test {
namespace {

// Both reading and fixture writing go through here, so either one fails with the same exception,
// carrying the arguments and the script's stderr.
QByteArray run_reader(const QStringList& arguments) {
    QProcess reader;
    reader.start(QStringLiteral(QUILM_PYTHON3),
                 QStringList{QStringLiteral(QUILM_WORKBOOK_READER)} + arguments);
    // The wait is false when Python cannot start or runs past 60 seconds; the exit code means
    // something only after a normal exit, so it is tested last.
    if (!reader.waitForFinished(60'000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        throw std::runtime_error("workbook reader failed: " + arguments.join(u' ').toStdString() +
                                 "\n" + reader.readAllStandardError().toStdString());
    }
    return reader.readAllStandardOutput();
}

} // namespace

QJsonObject read_workbook(const QString& file, const QString& sheet) {
    const QByteArray output = run_reader({QStringLiteral("read"), file, sheet});
    // Output that is not a JSON object yields an empty object here, not an exception.
    return QJsonDocument::fromJson(output).object();
}

void make_fixture(const QString& kind, const QString& file) {
    run_reader({QStringLiteral("fixture"), kind, file});
}

QString shipped_template_file() {
    return QStringLiteral(QUILM_TEMPLATE_FILE);
}

QJsonObject cell(const QJsonObject& facts, const QString& name) {
    // A missing key gives an undefined value, which toObject() turns into an empty object, so
    // neither step needs a check.
    return facts[QStringLiteral("cells")].toObject()[name].toObject();
}

} // namespace quilm::test
