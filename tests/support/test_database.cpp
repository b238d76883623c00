// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_database.h"

#include "db/data_modul.h"
#include "db/database_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <dlfcn.h>
#include <stdexcept>

namespace quilm::test {

namespace {

// Sets up a fresh database for one engine and hands out the location that opens it. The
// constructor of test_database fills location_ to suit the engine: a file path, an ODBC connection
// string for such a file, or the server's settings with a new database name. PostgreSQL databases
// are created and dropped through run_on_server(), which finds the server with
// postgres_test_server(), the same lookup that engine_unavailable() uses.
QString environment(const char* name) {
    return qEnvironmentVariable(name);
}

// KEY=VALUE lines of the file scripts/pg-test-server writes.
QString setting_in(const QStringList& lines, const QString& key) {
    // The '=' is part of the match, so key A does not pick up a line AB=1. The first matching line
    // wins, and a missing key gives an empty string.
    for (const QString& line : lines) {
        if (line.startsWith(key + u'=')) {
            return line.mid(key.size() + 1).trimmed();
        }
    }
    return {};
}

// The process number keeps test processes running side by side apart, and the counter does so for
// databases within one: process 4711 gets quilm_test_4711_1, then quilm_test_4711_2. The name has
// only lower-case letters, digits and underscores, so the SQL can use it unquoted.
QString unique_database_name() {
    static std::atomic<int> counter{0};
    return QStringLiteral("quilm_test_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

} // namespace

const char* engine_name(test_engine engine) {
    switch (engine) {
    case test_engine::sqlite:
        return "sqlite";
    case test_engine::odbc:
        return "odbc";
    case test_engine::postgres:
        return "postgres";
    }
    return "?";
}

// The host variable takes precedence over the file, and the environment is read again on each
// call. Neither being set means no server, while a named file that cannot be opened is an error.
std::optional<database_location> postgres_test_server() {
    database_location server;
    server.driver = QStringLiteral("QPSQL");
    QString port;
    if (!environment("QUILM_TEST_PG_HOST").isEmpty()) {
        server.server = environment("QUILM_TEST_PG_HOST");
        port = environment("QUILM_TEST_PG_PORT");
        server.user = environment("QUILM_TEST_PG_USER");
    } else if (const QString name = environment("QUILM_TEST_PG_SERVER_FILE"); !name.isEmpty()) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // CTest started the tests with the server, which must then be there.
            throw std::runtime_error("the PostgreSQL test server's settings are missing: " +
                                     name.toStdString());
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        server.server = setting_in(lines, QStringLiteral("QUILM_TEST_PG_HOST"));
        port = setting_in(lines, QStringLiteral("QUILM_TEST_PG_PORT"));
        server.user = setting_in(lines, QStringLiteral("QUILM_TEST_PG_USER"));
    } else {
        return std::nullopt;
    }
    // A missing or non-numeric port becomes 0.
    server.port = port.toInt();
    return server;
}

QString sqlite_odbc_driver() {
    static constexpr const char* path = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    // Being static, the array loads both libraries on the first call only. A failed load is
    // ignored here; engine_unavailable() checks whether the driver file exists.
    [[maybe_unused]] static void* const kept_loaded[] = {
        ::dlopen(path, RTLD_NOW | RTLD_NODELETE),
        ::dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE)};
    return QString::fromLatin1(path);
}

QString engine_unavailable(test_engine engine) {
    switch (engine) {
    case test_engine::sqlite:
        return {};
    case test_engine::odbc:
        return QFile::exists(sqlite_odbc_driver())
                   ? QString()
                   : QStringLiteral("the SQLite ODBC driver (libsqliteodbc) is not installed");
    case test_engine::postgres:
        return postgres_test_server()
                   ? QString()
                   : QStringLiteral("no PostgreSQL test server (QUILM_TEST_PG_HOST or "
                                    "QUILM_TEST_PG_SERVER_FILE; see scripts/pg-test-server)");
    }
    return {};
}

void test_database::run_on_server(const QString& sql) {
    const std::optional<database_location> server = postgres_test_server();
    if (!server) {
        throw std::runtime_error("no PostgreSQL test server");
    }
    const QString name = QStringLiteral("quilm_test_admin");
    {
        // The named connection stays registered and open between calls, so later statements reuse
        // it; the settings below take effect when it is opened.
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server->server);
        db.setPort(server->port);
        db.setUserName(server->user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.isOpen() && !db.open()) {
            throw std::runtime_error("the PostgreSQL test server does not answer: " +
                                     db.lastError().text().toStdString());
        }
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            throw std::runtime_error(sql.toStdString() + ": " +
                                     query.lastError().text().toStdString());
        }
    }
}

test_database::test_database(test_engine engine, std::int32_t program_number)
    : engine_(engine) {
    if (!folder_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    switch (engine) {
    case test_engine::sqlite:
        file_ = folder_.filePath(QStringLiteral("quilm.db"));
        location_.name = file_;
        break;
    case test_engine::odbc: {
        file_ = folder_.filePath(QStringLiteral("quilm.db"));
        database_location sqlite;
        sqlite.name = file_;
        // The file is prepared through the plain SQLite location first. This data module is
        // destroyed at the end of the case, before a test can open the file through ODBC.
        TData_modul create(sqlite, program_number);
        location_.driver = QStringLiteral("QODBC");
        location_.name = QStringLiteral("DRIVER=%1;Database=%2").arg(sqlite_odbc_driver(), file_);
        break;
    }
    case test_engine::postgres: {
        location_ = *postgres_test_server();
        location_.name = unique_database_name();
        run_on_server(QStringLiteral("CREATE DATABASE %1").arg(location_.name));
        break;
    }
    }
}

test_database::~test_database() {
    if (engine_ == test_engine::postgres) {
        // FORCE ends sessions still connected, which would otherwise make the drop fail. An
        // exception must not leave the destructor, as that would terminate the test process.
        try {
            run_on_server(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(location_.name));
        } catch (const std::exception&) {
            // The server goes with its temporary folder at the end of the run anyway.
        }
    }
}

} // namespace quilm::test
