// SPDX-License-Identifier: GPL-3.0-or-later
#include "../sealed_records.h"

#include "db/session_check.h"
#include "test_database.h"

#include "db/data_modul.h"
#include "db/database_error.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quilm::test {
namespace {

// The data source "Quilm" over a SQLite file, defined in ODBC files of a temporary folder. The
// driver manager reads its configuration once per process, so the whole suite shares it.
class odbc_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        database_file = folder->filePath(QStringLiteral("quilm.db"));
        write(
            QStringLiteral("odbcinst.ini"),
            QStringLiteral("[SQLite3]\nDriver=%1\n").arg(sqlite_odbc_driver()));
        write(QStringLiteral("odbc.ini"),
              QStringLiteral("[Quilm]\nDriver=SQLite3\nDatabase=%1\n").arg(database_file));
        setenv("ODBCSYSINI", folder->path().toLocal8Bit().constData(), 1);
        setenv("ODBCINI", folder->filePath(QStringLiteral("odbc.ini")).toLocal8Bit().constData(),
               1);
        // The tables come from the program's own SQLite engine; the data source only reaches
        // them.
        database_location sqlite;
        sqlite.name = database_file;
        TData_modul create(sqlite, 3);
    }

    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static void write(const QString& name, const QString& text) {
        QFile file(folder->filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    void SetUp() override {
        if (!QFile::exists(sqlite_odbc_driver())) {
            GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        }
        location.driver = QStringLiteral("QODBC");
        location.name = QStringLiteral("Quilm");
    }

    static QTemporaryDir* folder;
    static QString database_file;
    database_location location;
};

QTemporaryDir* odbc_test::folder = nullptr;
QString odbc_test::database_file;

// Rows written through either driver into one file must fall into the same date ranges.
TEST_F(odbc_test, dates_written_through_either_driver_compare_alike) {
    database_location sqlite;
    sqlite.name = database_file;
    TData_modul direct(sqlite, 3);
    TData_modul odbc(location, 3);
    const QDate day(2026, 11, 2);
    const auto store = [](TData_modul& data, const QTime& time) {
        command_dataset& insert = data.ulozeni_hmotnosti;
        insert.set_sql(QStringLiteral(
            "insert into vazeni values (0, 'rozsah', 0, 500, 500, :datum, 500, 0, 0)"));
        insert.bind(QStringLiteral("datum"), QDateTime(QDate(2026, 11, 2), time));
        insert.execute();
    };
    store(direct, QTime(9, 5));
    store(odbc, QTime(10, 0));
    for (TData_modul* data : {&direct, &odbc}) {
        query_dataset& q = data->Dotazy_vypoctu;
        q.set_sql(data->stored_rows(QStringLiteral("Datum_cas"),
                                    QStringLiteral("reference='rozsah' and Datum_cas >= :od and "
                                                   "Datum_cas < :do")));
        q.bind(QStringLiteral("od"), QDateTime(day, QTime(9, 0)));
        q.bind(QStringLiteral("do"), QDateTime(day, QTime(11, 0)));
        q.open();
        ASSERT_EQ(q.record_count(), 2) << data->driver_name().toStdString();
        q.first();
        EXPECT_EQ(q.value(0).toDateTime(), QDateTime(day, QTime(9, 5)));
        q.next();
        EXPECT_EQ(q.value(0).toDateTime(), QDateTime(day, QTime(10, 0)));
    }
}

// Behind a data source only the program settings know the database file.
TEST_F(odbc_test, a_backup_without_the_settings_database_file_is_refused) {
    TData_modul data(location, 3);
    EXPECT_THROW(data.backup(QString(), folder->filePath(QStringLiteral("zaloha.db"))),
                 database_error);
}

// A seal covers the values as any driver gives them back: a session stored through the data
// source checks clean through it and through SQLite's own driver, and the other way round.
TEST_F(odbc_test, sealed_sessions_check_clean_whichever_driver_stored_or_reads_them) {
    database_location sqlite;
    sqlite.name = database_file;
    // A program of its own, whose event log the other tests leave empty.
    constexpr std::int32_t program = 4;
    const seal_key key = seal_key::generate();
    TData_modul odbc(location, program);
    odbc.start_sealing(key);
    TData_modul direct(sqlite, program);
    direct.start_sealing(key);
    store_sealed_session(odbc, QStringLiteral("ODBC Šárka"));
    store_sealed_session(direct, QStringLiteral("SQLite Šárka"));
    const cancel_flag go_on{false};
    for (TData_modul* through : {&odbc, &direct}) {
        reader_connection reader(through->reader_engine());
        for (const char* reference : {"ODBC Šárka", "SQLite Šárka"}) {
            const chain_verdict verdict =
                check_session(reader, &key, QString::fromUtf8(reference), go_on);
            EXPECT_EQ(verdict.state, chain_state::clean)
                << reference << " through " << through->driver_name().toStdString() << ": "
                << verdict.changed;
        }
        EXPECT_EQ(check_event_log(reader, &key, program, go_on).state, chain_state::clean);
    }
}

TEST_F(odbc_test, a_missing_data_source_fails_with_the_drivers_text) {
    location.name = QStringLiteral("NeniTakovy");
    try {
        TData_modul data(location, 3);
        FAIL() << "no exception";
    } catch (const database_error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace
} // namespace quilm::test
