// SPDX-License-Identifier: GPL-3.0-or-later
// What only the PostgreSQL engine does: its column types, the order table beside vazeni, dates
// whatever the server's time zone, consoles opening a new database at once, libpq's password
// file and the backup through pg_dump.
#include "database_fixture.h"

#include "db/database_error.h"
#include "db/database_location.h"
#include "db/engine_postgres.h"
#include "db/reader_connection.h"
#include "db/server_probe.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <thread>

namespace quilm::test {
namespace {

QStringList column_types(query_dataset& q, const QString& table) {
    q.set_sql(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                             "table_name = :table ORDER BY ordinal_position"));
    q.bind(QStringLiteral("table"), table);
    q.open();
    QStringList types;
    for (q.first(); !q.eof(); q.next()) {
        types.append(q.value(0).toString());
    }
    return types;
}

TEST_F(postgres_test, a_new_database_gets_postgresql_types) {
    const std::pair<const char*, QStringList> tables[] = {
        {"vazeni",
         {"integer", "text", "integer", "double precision", "double precision",
          "timestamp without time zone", "double precision", "double precision", "integer"}},
        {"vyrobky",
         {"integer", "text", "text", "double precision", "double precision", "double precision"}},
        {"vazeni_poradi", {"bigint", "text", "integer", "integer"}},
    };
    for (const auto& [table, types] : tables) {
        EXPECT_EQ(column_types(data->Obecne_dotazy, QString::fromLatin1(table)), types) << table;
    }
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                          "table_name = 'vahy_nastaveni' AND column_name = 'povoleni_vahy'"));
    q.first();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("boolean"));
}

// The server returns a table's rows in no particular order, and an update moves a row to the
// end of the table; the order of storing comes from vazeni_poradi, which follows maintenance
// done by hand on the free query page.
TEST_F(postgres_test, the_order_of_storing_survives_changes_made_by_hand) {
    const auto run = [this](const char* statement) {
        return [this, statement] { data->Obecne_dotazy.open(QString::fromLatin1(statement)); };
    };
    struct step {
        const char* name;
        std::function<void()> change;
        std::vector<double> netto_of_a;
    };
    const step steps[] = {
        {"a row changed and changed back",
         [&] {
             run("UPDATE vazeni SET Netto = 1501 WHERE Netto = 501")();
             run("UPDATE vazeni SET Netto = 501 WHERE Netto = 1501")();
         },
         {503, 501, 505, 502, 504}},
        {"a row deleted", run("DELETE FROM vazeni WHERE Netto = 505"), {503, 501, 502, 504}},
        {"a session stored before renamed into it",
         run("UPDATE vazeni SET reference = 'A' WHERE reference = 'C'"),
         {600, 601, 503, 501, 502, 504}},
        {"a row deleted and its key stored again",
         [&] {
             run("DELETE FROM vazeni WHERE Netto = 501")();
             store_weighing(QStringLiteral("A"), 1, 0, 510.0);
         },
         {600, 601, 503, 502, 504, 510}},
        {"the table emptied and filled again",
         [&] {
             run("TRUNCATE vazeni")();
             store_weighing(QStringLiteral("A"), 1, 0, 701.0);
             store_weighing(QStringLiteral("A"), 0, 0, 700.0);
         },
         {701, 700}},
    };
    store_weighing(QStringLiteral("C"), 5, 0, 600.0);
    store_weighing(QStringLiteral("C"), 6, 0, 601.0);
    int number = 0;
    for (const double netto : {503.0, 501.0, 505.0, 502.0, 504.0}) {
        store_weighing(QStringLiteral("A"), number++, 0, netto);
        store_weighing(QStringLiteral("B"), 0, 0, 400.0);
    }
    for (const step& s : steps) {
        s.change();
        EXPECT_EQ(netto_of(QStringLiteral("A")), s.netto_of_a) << s.name;
    }
}

// The driver sends a date as an instant in UTC, which a server in another time zone would store
// as its own wall clock: the weighing's minute must stay the PC's.
TEST_F(postgres_test, dates_keep_the_pcs_wall_clock_whatever_the_servers_time_zone) {
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
    for (const char* zone : {"America/New_York", "Asia/Tokyo"}) {
        data->Obecne_dotazy.open(QStringLiteral("SET TimeZone = '%1'").arg(QLatin1String(zone)));
        data->Obecne_dotazy.open(QStringLiteral("TRUNCATE vazeni"));
        store_weighing(QStringLiteral("D"), 0, 0, 500.0, when);
        query_dataset& q = data->Dotazy_vypoctu;
        q.set_sql(QStringLiteral("SELECT Datum_cas, Datum_cas::text AS text FROM vazeni WHERE "
                                 "Datum_cas >= :from AND Datum_cas < :to"));
        q.bind(QStringLiteral("from"), when);
        q.bind(QStringLiteral("to"), when.addSecs(60));
        q.open();
        ASSERT_EQ(q.record_count(), 1) << zone;
        q.first();
        EXPECT_EQ(q.value(QStringLiteral("text")).toString(), QStringLiteral("2026-03-07 09:05:00"))
            << zone;
        EXPECT_EQ(q.value(QStringLiteral("Datum_cas")).toDateTime(), when) << zone;
    }
}

// Two lines started at the same moment on a new, empty database: one creates the tables, the
// other finds them, and neither fails.
TEST(postgres_start, consoles_opening_a_new_database_at_once_create_its_tables_once) {
    if (const QString why = engine_unavailable(test_engine::postgres); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    const test_database database(test_engine::postgres, 1);
    QString failures[4];
    {
        std::vector<std::jthread> consoles;
        for (int program = 1; program <= 4; ++program) {
            consoles.emplace_back([&, program] {
                try {
                    TData_modul data(database.location(), program);
                } catch (const database_error& e) {
                    failures[program - 1] = e.message();
                }
            });
        }
    }
    for (const QString& failure : failures) {
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    TData_modul data(database.location(), 1);
    data.Obecne_dotazy.open(QStringLiteral("SELECT count(*) FROM Program_nastaveni"));
    data.Obecne_dotazy.first();
    EXPECT_EQ(data.Obecne_dotazy.value(0).toInt(), 1) << "the row of the line that created them";
}

// The INI names no password: libpq reads it from the file PGPASSFILE names.
TEST(postgres_start, the_password_comes_from_libpqs_password_file) {
    if (const QString why = engine_unavailable(test_engine::postgres); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    const test_database database(test_engine::postgres, 1);
    test_database::run_on_server(QStringLiteral(
        "DO $$ BEGIN CREATE ROLE quilm_heslo LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; "
        "END $$"));
    test_database::run_on_server(QStringLiteral("ALTER ROLE quilm_heslo PASSWORD 'tajne-heslo'"));
    test_database::run_on_server(
        QStringLiteral("ALTER DATABASE %1 OWNER TO quilm_heslo").arg(database.location().name));
    database_location as_role = database.location();
    as_role.user = QStringLiteral("quilm_heslo");

    const QString password_file = database.path(QStringLiteral("pgpass"));
    const QString without_file = database.path(QStringLiteral("zadny"));
    QFile file(password_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("*:*:*:quilm_heslo:tajne-heslo\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    const QByteArray previous = qgetenv("PGPASSFILE");
    for (const auto& [file_name, opens] : {std::pair{password_file, true}, {without_file, false}}) {
        qputenv("PGPASSFILE", QFile::encodeName(file_name));
        try {
            TData_modul data(as_role, 1);
            EXPECT_TRUE(opens) << file_name.toStdString();
        } catch (const database_error& e) {
            EXPECT_FALSE(opens) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("password"))) << e.what();
        }
    }
    qputenv("PGPASSFILE", previous);
}

// Without the order table, sessions would come back in no particular order: such a database is
// refused rather than read.
// An administrator tells the consoles apart by the name each connection gives the server, and
// a reader's connection cannot change anything.
TEST_F(postgres_test, every_connection_names_its_line_and_readers_only_read) {
    reader_connection reader(data->reader_engine());
    database_location command_location = database->location();
    command_location.client_name = QStringLiteral("quilm-protokol linka 3");
    const std::unique_ptr<reader_connection> command =
        reader_connection::open_alone(command_location);
    const QString own = QStringLiteral(
        "SELECT application_name, current_setting('transaction_read_only') FROM "
        "pg_stat_activity WHERE pid = pg_backend_pid()");
    const cancel_flag never{false};
    const auto as_text = [](const result_rows& rows) {
        return rows.cells.at(0).toString() + u'/' + rows.cells.at(1).toString();
    };
    data->Obecne_dotazy.open(own);
    data->Obecne_dotazy.first();
    EXPECT_EQ(data->Obecne_dotazy.value(0).toString() + u'/' +
                  data->Obecne_dotazy.value(1).toString(),
              QStringLiteral("quilm linka 3/off"));
    EXPECT_EQ(as_text(reader.read_all(own, {}, never)), QStringLiteral("quilm linka 3/on"));
    EXPECT_EQ(as_text(command->read_all(own, {}, never)),
              QStringLiteral("quilm-protokol linka 3/on"));

    // The server lists the writer and the reader under the line's name; the probe, with the
    // writer's options, finds the server that takes writes.
    const QString names = QStringLiteral(
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
        "application_name = 'quilm linka 3'");
    EXPECT_EQ(reader.read_all(names, {}, never).cells.at(0).toInt(), 2);
    EXPECT_FALSE(probe_server(data->location()).has_value());
}

TEST_F(postgres_test, a_database_without_the_order_table_is_refused) {
    data->Obecne_dotazy.open(QStringLiteral("DROP TABLE vazeni_poradi CASCADE"));
    data.reset();
    try {
        TData_modul again(database->location(), test_program);
        ADD_FAILURE() << "opened";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("vazeni_poradi"))) << e.what();
    }
}

TEST_F(postgres_test, a_backup_without_pg_dump_says_so) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", database->path(QStringLiteral("prazdna")).toLocal8Bit());
    const QString target = database->path(QStringLiteral("zaloha.dump"));
    try {
        data->backup(QString(), target);
        ADD_FAILURE() << "no exception";
    } catch (const database_error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pg_dump"))) << e.what();
    }
    qputenv("PATH", path);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

// The INI names where the server is and who signs in; a password has no place there.
TEST(postgres_location, the_ini_names_database_server_port_and_role) {
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("inicializace.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PROGRAM]\nCISLO=2\n[DATABAZE]\nOVLADAC=qpsql\nNAZEV=zavod\n"
              "SERVER=db.zavod.cz\nPORT=5433\nUZIVATEL=linka2\n");
    ini.close();
    const database_location where = read_database_location(folder.path() + u'/');
    EXPECT_EQ(where.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(where.name, QStringLiteral("zavod"));
    EXPECT_EQ(where.server, QStringLiteral("db.zavod.cz"));
    EXPECT_EQ(where.port, 5433);
    EXPECT_EQ(where.user, QStringLiteral("linka2"));
    EXPECT_TRUE(postgres_connection_string(where, connection_role::reader)
                    .startsWith(QStringLiteral(
                        "host='db.zavod.cz' port='5433' user='linka2' dbname='zavod' ")));
}

// pg_dump reads the connection string: a value cannot end its quotes or add a setting.
TEST(postgres_location, every_value_of_the_connection_string_stays_one_value) {
    database_location where;
    where.name = QStringLiteral("linka 1' sslmode='disable");
    where.user = QStringLiteral("o\\neil");
    where.client_name = QStringLiteral("quilm linka 1' host='elsewhere");
    const QString text = postgres_connection_string(where, connection_role::reader);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("user='o\\\\neil' dbname='linka 1\\' sslmode=\\'disable' ")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("application_name='quilm linka 1\\' host=\\'elsewhere'")));
}

} // namespace
} // namespace quilm::test
