// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/database_error.h"

#include <QFileInfo>

namespace quilm::test {
namespace {

using schema_test = database_test;

TEST_F(schema_test, new_database_has_the_program_row_of_the_ini_number) {
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("select * from Program_nastaveni where Cislo_programu=%1")
               .arg(test_program));
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("COM_Port")).toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_DB")).toString(), location.name);
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_zalohy_DB")).toString(), folder.path() + u'/');
    for (const char* beep : {"Pip_pocet_AL1", "Pip_pocet_AL2", "Pip_pocet_AL3", "Pip_pocet_OK"}) {
        EXPECT_GT(q.value(QString::fromLatin1(beep)).toInt(), 0) << beep;
    }
}

TEST_F(schema_test, an_existing_database_is_opened_as_it_is) {
    data.reset();
    data = std::make_unique<TData_modul>(location, test_program + 1);
    data->Obecne_dotazy.open(QStringLiteral("select Cislo_programu from Program_nastaveni"));
    ASSERT_EQ(data->Obecne_dotazy.record_count(), 1);
    data->Obecne_dotazy.first();
    EXPECT_EQ(data->Obecne_dotazy.value(0).toInt(), test_program);
}

// The weighing insert may give its nine values by position.
TEST_F(schema_test, vazeni_keeps_its_nine_columns_in_order) {
    data->Obecne_dotazy.open(QStringLiteral("select * from vazeni"));
    QStringList columns;
    for (int c = 0; c < data->Obecne_dotazy.column_count(); ++c) {
        columns.append(data->Obecne_dotazy.column_name(c));
    }
    EXPECT_EQ(columns,
              QStringList({"Cislo_vazeni", "reference", "Typ_vazeni", "Netto", "Brutto",
                           "Datum_cas", "Prumer_vazeni", "Odchylka_prumeru", "Regulacni_zaznam"}));
}

TEST_F(schema_test, sqlite_writes_ahead_with_a_full_sync_and_indexes_references) {
    query_dataset& q = data->Obecne_dotazy;
    const std::pair<const char*, QVariant> settings[] = {
        {"PRAGMA journal_mode", QStringLiteral("wal")},
        {"PRAGMA synchronous", 2},
    };
    for (const auto& [pragma, expected] : settings) {
        q.open(QString::fromLatin1(pragma));
        q.first();
        EXPECT_EQ(q.value(0).toString(), expected.toString()) << pragma;
    }
    for (const char* table : {"vazeni", "vazeni_hlavicka"}) {
        q.open(QStringLiteral("EXPLAIN QUERY PLAN select * from %1 where reference='x'")
                   .arg(QString::fromLatin1(table)));
        q.first();
        EXPECT_TRUE(q.value(QStringLiteral("detail")).toString().contains(QStringLiteral("INDEX")))
            << table;
    }
}

TEST(database_open, failures_carry_the_reason) {
    QTemporaryDir folder;
    database_location missing_folder;
    missing_folder.name = folder.filePath(QStringLiteral("chybi/quilm.db"));
    database_location unknown_driver;
    unknown_driver.driver = QStringLiteral("QDB2");
    unknown_driver.name = folder.filePath(QStringLiteral("quilm.db"));
    for (const database_location& where : {missing_folder, unknown_driver}) {
        try {
            TData_modul data(where, 1);
            ADD_FAILURE() << where.name.toStdString() << ": opened";
        } catch (const database_error& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// A file named in the configuration that is not there is a mistake to report, not a new
// database to start.
TEST(database_open, a_missing_file_that_may_not_be_created_is_reported_by_its_path) {
    QTemporaryDir folder;
    database_location where;
    where.name = folder.filePath(QStringLiteral("linka1.db"));
    where.create_if_missing = false;
    try {
        TData_modul data(where, 1);
        ADD_FAILURE() << "opened";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.message().contains(where.name)) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(where.name));

    // Once it is there, it opens.
    database_location creating = where;
    creating.create_if_missing = true;
    { TData_modul created(creating, 1); }
    TData_modul opened(where, 1);
    EXPECT_EQ(opened.database_file(), where.name);
}

} // namespace
} // namespace quilm::test
