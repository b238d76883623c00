// SPDX-License-Identifier: GPL-3.0-or-later
// The backup of a PostgreSQL database: pg_dump, started with its arguments (never through a
// shell), writing its custom format into the backup file.

#include "db/database_error.h"
#include "db/engine_postgres.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(engine_postgres_dump)
};

} // namespace

void dump_postgres_database(const database_location& where, const QString& file) {
    QProcess dump;
    dump.setProgram(QStringLiteral("pg_dump"));
    // --no-password: there is no terminal to ask on; libpq takes the password from its password
    // file or signs in without one.
    dump.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                       QStringLiteral("--file=") + file,
                       QStringLiteral("--dbname=") + postgres_connection_string(where, connection_role::reader)});
    dump.start(QIODevice::ReadOnly);
    if (!dump.waitForStarted()) {
        throw database_error(
            context::tr("Program pg_dump nelze spustit: %1").arg(dump.errorString()));
    }
    dump.waitForFinished(-1);
    const QString report = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        throw database_error(
            report.isEmpty()
                ? context::tr("Program pg_dump skončil chybou %1.").arg(dump.exitCode())
                : report);
    }
}

} // namespace quilm
