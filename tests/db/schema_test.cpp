// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/database_error.h"

#include <QDir>
#include <QFileInfo>

namespace quilm::test {
namespace {

using schema_test = database_test;

TEST_P(schema_test, new_database_has_the_program_row_of_the_ini_number) {
    query_dataset& q = data->Obecne_dotazy;
    // Asks for the number the fixture opened the database with; exactly one row must have been
    // created for it.
    q.open(QStringLiteral("select * from Program_nastaveni where Cislo_programu=%1")
               .arg(test_program));
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("COM_Port")).toString(), QStringLiteral("/dev/ttyUSB0"));
    for (const char* beep : {"Pip_pocet_AL1", "Pip_pocet_AL2", "Pip_pocet_AL3", "Pip_pocet_OK"}) {
        // A count of 0 beeps would mean silence, so each of the four must start above zero.
        EXPECT_GT(q.value(QString::fromLatin1(beep)).toInt(), 0) << beep;
    }
    // Start-up reports every empty column of the row as missing settings.
    for (int c = 0; c < q.column_count(); ++c) {
        // Goes through the columns by index, so a column added to the table later is covered
        // without a change here.
        EXPECT_FALSE(q.value(c).isNull()) << q.column_name(c).toStdString();
    }
    // Folders point next to the database file, or for a server at the INI's folder.
    const bool on_server = engine() == test_engine::postgres;
    // Two sources for one expected folder: a server has no local file whose folder could be used,
    // so there it is built from the current directory. Both forms end in a slash, which the
    // comparisons below include.
    const QString folder = on_server ? QDir::currentPath() + QStringLiteral("/XLS_INI/")
                                     : QFileInfo(database->file()).absolutePath() + u'/';
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_DB")).toString(), database->file());
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_zalohy_DB")).toString(), folder);
    EXPECT_EQ(q.value(QStringLiteral("Cesta_Ulozeni_XLS")).toString(), folder);
}

TEST_P(schema_test, an_existing_database_is_opened_as_it_is) {
    // The first module is destroyed before the second opens the same place, so the two do not hold
    // the database at the same time.
    data.reset();
    // Another program number on purpose. If opening set up the row again, the table would hold a
    // second row or the new number; one row with the old number proves that it was left alone.
    data = std::make_unique<TData_modul>(database->location(), test_program + 1);
    data->Obecne_dotazy.open(QStringLiteral("select Cislo_programu from Program_nastaveni"));
    ASSERT_EQ(data->Obecne_dotazy.record_count(), 1);
    data->Obecne_dotazy.first();
    EXPECT_EQ(data->Obecne_dotazy.value(0).toInt(), test_program);
}

// The weighing insert may give its nine values by position.
// (PostgreSQL names unquoted columns in lower case.)
TEST_P(schema_test, vazeni_keeps_its_nine_columns_in_order) {
    data->Obecne_dotazy.open(QStringLiteral("select * from vazeni"));
    QStringList columns;
    for (int c = 0; c < data->Obecne_dotazy.column_count(); ++c) {
        columns.append(data->Obecne_dotazy.column_name(c).toLower());
    }
    // Compares whole lists, so a column that was moved, added or dropped fails, not just one that
    // was renamed.
    EXPECT_EQ(columns,
              QStringList({"cislo_vazeni", "reference", "typ_vazeni", "netto", "brutto",
                           "datum_cas", "prumer_vazeni", "odchylka_prumeru", "regulacni_zaznam"}));
}

// A session header has its sixteen columns; the line that started the session stands beside it.
TEST_P(schema_test, session_headers_keep_their_columns_and_their_lines_stand_beside_them) {
    data->Obecne_dotazy.open(QStringLiteral("select * from vazeni_hlavicka"));
    QStringList columns;
    for (int c = 0; c < data->Obecne_dotazy.column_count(); ++c) {
        // Lower case on both sides makes one expected list serve every engine.
        columns.append(data->Obecne_dotazy.column_name(c).toLower());
    }
    EXPECT_EQ(columns,
              QStringList({"reference", "cislo_produktu", "cislo_vahy", "popis_vahy", "kod_ean",
                           "vyrobek", "tara", "qn", "pzo", "osoba_jmeno", "osoba_prijmeni", "smena",
                           "sarze_vyroby", "velikost_sarze", "max_hod_produkce", "datum"}));
    // The lines are kept outside the header's sixteen columns, so the module is asked about them
    // separately.
    EXPECT_TRUE(data->keeps_session_lines());
}

QUILM_ON_EVERY_ENGINE(schema_test);

// These settings and the query plan are SQLite's own, so the test uses a fixture for that engine
// alone.
TEST_F(sqlite_test, writes_ahead_with_a_full_sync_and_indexes_references) {
    query_dataset& q = data->Obecne_dotazy;
    // The expected values are of mixed type, a text and a number, and are compared as text. In
    // SQLite a synchronous value of 2 stands for FULL.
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
        // SQLite describes its plan in the column "detail": a search through an index names the
        // INDEX, while reading the whole table is reported as a SCAN. The value 'x' need not
        // exist, since the statement is planned and not run.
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
    // SQLite can create a missing file but not a missing folder, so this path cannot be opened
    // even where creating is allowed.
    missing_folder.name = folder.filePath(QStringLiteral("chybi/quilm.db"));
    database_location unknown_driver;
    unknown_driver.driver = QStringLiteral("QDB2");
    unknown_driver.name = folder.filePath(QStringLiteral("quilm.db"));
    // A folder without a server's socket in it: nobody answers there.
    database_location no_server;
    no_server.driver = QStringLiteral("QPSQL");
    // The PostgreSQL client library takes a host that begins with a slash as the folder of a Unix
    // socket, so this fails locally without any network.
    no_server.server = folder.path();
    no_server.name = QStringLiteral("quilm");
    for (const database_location& where : {missing_folder, unknown_driver, no_server}) {
        try {
            TData_modul data(where, 1);
            // Reaching this line means that the constructor did not throw. The loop goes on, so
            // the remaining places are still tried.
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
        // The path in the message lets the user see which configured name is wrong.
        EXPECT_TRUE(e.message().contains(where.name)) << e.what();
    }
    // SQLite creates a missing file on opening by default, so the refused attempt must also be
    // shown to have left none behind.
    EXPECT_FALSE(QFileInfo::exists(where.name));

    // Once it is there, it opens.
    database_location creating = where;
    // A copy that differs in this flag alone. The module made with it lives in a block of its own
    // and is closed before the file is opened again.
    creating.create_if_missing = true;
    { TData_modul created(creating, 1); }
    // The same location that failed above, with creating still forbidden: the flag concerns
    // missing files and does not stand in the way of an existing one.
    TData_modul opened(where, 1);
    EXPECT_EQ(opened.database().databaseName(), where.name);
}

} // namespace
} // namespace quilm::test
