// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/reader_connection.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quilm::test {
namespace {

constexpr const char* sqlite_odbc_driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The data source "Quilm" over a SQLite file, defined in ODBC files of a temporary folder. The
// driver manager reads its configuration once per process, so the whole suite shares it.
class odbc_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        database_file = folder->filePath(QStringLiteral("quilm.db"));
        write(
            QStringLiteral("odbcinst.ini"),
            QStringLiteral("[SQLite3]\nDriver=%1\n").arg(QString::fromLatin1(sqlite_odbc_driver)));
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
        if (!QFile::exists(QString::fromLatin1(sqlite_odbc_driver))) {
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

TEST_F(odbc_test, weighings_are_stored_and_read_back_through_the_data_source) {
    TData_modul data(location, 3);
    EXPECT_EQ(data.driver_name(), QStringLiteral("QODBC"));
    EXPECT_EQ(data.insertion_order(), QStringLiteral(" ORDER BY rowid"));
    const QString reference = QStringLiteral("O'Neil 7/26");
    const QDateTime when(QDate(2026, 12, 22), QTime(9, 5));
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "insert into vazeni values (:cislo, :reference, 0, :netto, :netto, :datum, 500, 0, 0)"));
    const double stored[] = {502.5, 497.25, 500.0};
    for (int i = 0; i < 3; ++i) {
        insert.bind(QStringLiteral("cislo"), i);
        insert.bind(QStringLiteral("reference"), reference);
        insert.bind(QStringLiteral("netto"), stored[i]);
        insert.bind(QStringLiteral("datum"), when);
        EXPECT_EQ(insert.execute(), 1);
    }

    query_dataset& q = data.Dotazy_vypoctu_vazeni;
    q.set_sql(QStringLiteral("select * from vazeni where reference=:reference") +
              data.insertion_order());
    q.bind(QStringLiteral("reference"), reference);
    q.open();
    ASSERT_EQ(q.record_count(), 3);
    const int netto = q.column(QStringLiteral("NETTO"));
    q.first();
    for (const double expected : stored) {
        ASSERT_FALSE(q.eof());
        EXPECT_DOUBLE_EQ(q.value(netto).toDouble(), expected);
        EXPECT_EQ(q.value(QStringLiteral("datum_cas")).toDateTime(), when);
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

// A reader opens a connection of its own to the data source and knows what the writer's
// connection learnt of the database (its row order).
TEST_F(odbc_test, a_reader_reads_through_a_connection_of_its_own) {
    TData_modul data(location, 3);
    const QDateTime when(QDate(2026, 12, 23), QTime(7, 30));
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "insert into vazeni values (0, 'cteni', 0, :netto, :netto, :datum, 500, 0, 0)"));
    for (const double netto : {501.5, 499.5}) {
        insert.bind(QStringLiteral("netto"), netto);
        insert.bind(QStringLiteral("datum"), when);
        insert.execute();
    }
    reader_connection reader(data.reader_engine());
    EXPECT_EQ(reader.engine().insertion_order(), QStringLiteral(" ORDER BY rowid"));
    const cancel_flag go_on{false};
    const result_rows rows = reader.read_all(
        QStringLiteral("select Netto, Datum_cas from vazeni where reference = :reference") +
            reader.engine().insertion_order(),
        {{QStringLiteral("reference"), QStringLiteral("cteni")}}, go_on);
    ASSERT_EQ(rows.cells.size(), 4u);
    EXPECT_DOUBLE_EQ(rows.cells[0].toDouble(), 501.5);
    EXPECT_EQ(rows.cells[1].toDateTime(), when);
    EXPECT_DOUBLE_EQ(rows.cells[2].toDouble(), 499.5);
}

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
        q.set_sql(QStringLiteral("select Datum_cas from vazeni where reference='rozsah' and "
                                 "Datum_cas >= :od and Datum_cas < :do") +
                  data->insertion_order());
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

TEST_F(odbc_test, master_data_and_errors_go_through_the_data_source_too) {
    TData_modul data(location, 3);
    table_dataset& workers = data.tabulka_pracovnici;
    workers.insert();
    workers.set_value(QStringLiteral("ID"), 41);
    workers.set_value(QStringLiteral("Prijmeni"), QStringLiteral("Horáková"));
    workers.post();
    ASSERT_TRUE(workers.locate(QStringLiteral("ID"), 41));
    EXPECT_EQ(workers.value(QStringLiteral("prijmeni")).toString(), QStringLiteral("Horáková"));
    data.Obecne_dotazy.open(QStringLiteral("delete from osoby where ID=41"));
    EXPECT_EQ(data.Obecne_dotazy.rows_affected(), 1);
    EXPECT_THROW(data.Obecne_dotazy.open(QStringLiteral("select * from chybi")), database_error);
}

TEST_F(odbc_test, backup_copies_the_database_file_of_the_settings) {
    TData_modul data(location, 3);
    const QString target = folder->filePath(QStringLiteral("zaloha.db"));
    data.backup(database_file, target);
    database_location copy;
    copy.name = target;
    TData_modul reader(copy, 3);
    reader.Obecne_dotazy.open(QStringLiteral("select * from Program_nastaveni"));
    EXPECT_EQ(reader.Obecne_dotazy.record_count(), 1);
    EXPECT_THROW(data.backup(QString(), target), database_error);
}

// The SQLite file behind the data source writes ahead: weighings just stored sit in its log,
// not yet in the database file, and the backup must hold them all the same.
TEST_F(odbc_test, backup_holds_the_weighings_just_stored_through_the_data_source) {
    TData_modul data(location, 3);
    command_dataset& insert = data.ulozeni_hmotnosti;
    insert.set_sql(QStringLiteral(
        "insert into vazeni values (:cislo, 'zaloha', 0, 500, 500, :datum, 500, 0, 0)"));
    for (int i = 0; i < 20; ++i) {
        insert.bind(QStringLiteral("cislo"), i);
        insert.bind(QStringLiteral("datum"), QDateTime(QDate(2026, 12, 22), QTime(9, 5)));
        insert.execute();
    }
    const QString target = folder->filePath(QStringLiteral("zaloha_odbc.db"));
    data.backup(database_file, target);
    database_location copy;
    copy.name = target;
    TData_modul reader(copy, 3);
    reader.Obecne_dotazy.open(
        QStringLiteral("select count(*) from vazeni where reference='zaloha'"));
    reader.Obecne_dotazy.first();
    EXPECT_EQ(reader.Obecne_dotazy.value(0).toInt(), 20);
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
