// SPDX-License-Identifier: GPL-3.0-or-later
// Fresh databases of each engine for the tests: a SQLite file in a temporary folder, the same
// through the SQLite ODBC driver, or a new database on the PostgreSQL test server that
// scripts/pg-test-server runs (CTest starts it for the tests that need it).
#pragma once

#include "db/database_location.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace quilm::test {

enum class test_engine { sqlite, odbc, postgres };

inline const std::vector<test_engine> all_engines{test_engine::sqlite, test_engine::odbc,
                                                  test_engine::postgres};

// "sqlite", "odbc", "postgres": for names of parameterised tests.
const char* engine_name(test_engine engine);

inline void PrintTo(test_engine engine, std::ostream* out) {
    *out << engine_name(engine);
}

// The SQLite ODBC driver's file. Once asked for, the driver and the ODBC settings library
// (libodbcinst) stay loaded for the rest of the process: the driver loads that library for each
// connection and unloads it again, and the leak check of a sanitizer build would then count what
// the library's globals still held (its cache of the settings) as leaked.
QString sqlite_odbc_driver();

// Why the engine cannot be tested on this machine (driver or server missing), empty when it
// can. The PostgreSQL server comes from QUILM_TEST_PG_HOST, _PORT and _USER, or from the file
// that QUILM_TEST_PG_SERVER_FILE names, as scripts/pg-test-server writes them.
QString engine_unavailable(test_engine engine);

// The PostgreSQL test server (name empty); nullopt without one.
std::optional<database_location> postgres_test_server();

// A new database of one engine, removed again when the object goes. A SQLite or ODBC database
// is a file that already holds the six tables and the settings row of program_number (behind a
// data source the program creates nothing); a PostgreSQL database is empty, and the first data
// module that opens it creates them. Throws std::runtime_error when it cannot be made.
class test_database {
public:
    test_database(test_engine engine, std::int32_t program_number);
    ~test_database();
    test_database(const test_database&) = delete;
    test_database& operator=(const test_database&) = delete;

    test_engine engine() const { return engine_; }
    // What a data module opens.
    const database_location& location() const { return location_; }
    // The database file of SQLite and ODBC (what the settings' Cesta_ulozeni_DB names).
    const QString& file() const { return file_; }
    // A file name in the database's temporary folder.
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Runs a statement on the PostgreSQL server's maintenance database (CREATE DATABASE, roles).
    static void run_on_server(const QString& sql);

private:
    test_engine engine_;
    QTemporaryDir folder_;
    QString file_;
    database_location location_;
};

} // namespace quilm::test
