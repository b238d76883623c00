// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on its own thread and connection, on a real database of each engine: what the
// window appends reaches the database in order, each row once; on PostgreSQL, a server of the
// same system on an older timeline than the one last written to (an old primary come back) is
// refused while the journal keeps the weighings, and a server stopped while the writer moves a
// backlog into it loses and doubles nothing.

#include "own_test_server.h"
#include "test_database.h"

#include "db/data_modul.h"
#include "db/event_spool.h"
#include "db/weighing_spool.h"
#include "stations/database_writer.h"
#include "stations/spooled_store.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <thread>

namespace quilm {
namespace {

using namespace std::chrono_literals;
using test::test_database;
using test::test_engine;

weighing_row row(int number) {
    return weighing_row{.cislo_vazeni = number,
                        .reference = QStringLiteral("W-1"),
                        .typ_vazeni = 0,
                        .netto = 490.0 + number % 20,
                        .brutto = 510.0 + number % 20,
                        .datum_cas = QDateTime(QDate(2026, 3, 29), QTime(8, 0)),
                        .prumer_vazeni = 500,
                        .odchylka_prumeru = 0,
                        .regulacni_zaznam = 0};
}

// Waits for `done` (checking it every few milliseconds) for up to 20 s; its last result.
bool wait_for(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class DatabaseWriter : public ::testing::TestWithParam<test_engine> {
protected:
    void SetUp() override {
        if (const QString why = test::engine_unavailable(GetParam()); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        database.emplace(GetParam(), 1);
        data = std::make_unique<TData_modul>(database->location(), 1);
        data->attach_spool(
            std::make_unique<weighing_spool>(folder.filePath(QStringLiteral("spool")), 1 << 20));
    }

    std::vector<int> stored_numbers() {
        QSqlQuery rows(data->database());
        rows.exec(data->stored_rows(QStringLiteral("Cislo_vazeni"),
                                    QStringLiteral("reference = 'W-1'")));
        std::vector<int> numbers;
        while (rows.next())
            numbers.push_back(rows.value(0).toInt());
        return numbers;
    }

    std::vector<int> numbers_up_to(int count) {
        std::vector<int> numbers(static_cast<std::size_t>(count));
        std::iota(numbers.begin(), numbers.end(), 0);
        return numbers;
    }

    QTemporaryDir folder;
    std::optional<test_database> database;
    std::unique_ptr<TData_modul> data;
};

TEST_P(DatabaseWriter, StoresWhatIsAppendedInOrderOnce) {
    database_writer writer(*data);
    data->write_through_journal([&] { writer.wake(); });
    for (int i = 0; i < 300; ++i)
        store_or_spool(*data, row(i));
    ASSERT_TRUE(wait_for([&] { return data->spool()->empty(); }));
    EXPECT_EQ(stored_numbers(), numbers_up_to(300));
    EXPECT_TRUE(writer.current().reachable);
    data->write_through_journal({});
}

// The texts of the log's events of a kind, in the order of Poradi.
QStringList stored_events(TData_modul& data, event_kind kind) {
    QSqlQuery rows(data.database());
    rows.prepare(QStringLiteral("SELECT Text FROM udalosti WHERE Druh = ? ORDER BY Poradi"));
    rows.addBindValue(event_kind_code(kind));
    rows.exec();
    QStringList texts;
    while (rows.next())
        texts << rows.value(0).toString();
    return texts;
}

// Events through the journal: on the disk when recorded, stored after the weighings appended
// before them, a STOP with the closing of its session counting all of them; an event whose
// earlier try stored it (a kill before it was taken off the journal) is not stored again.
TEST_P(DatabaseWriter, StoresEventsAfterTheirWeighingsOnce) {
    data->start_sealing(seal_key::generate());
    // Stored at the place the journal's entry names: as a run killed after its COMMIT left it.
    data->events().record(event_kind::backup, QStringLiteral("záloha"));
    event_spool left(folder.filePath(QStringLiteral("events.json")));
    ASSERT_TRUE(left.empty());
    {
        QSqlQuery place(data->database());
        ASSERT_TRUE(place.exec(QStringLiteral(
            "SELECT MAX(Poradi) FROM udalosti WHERE Cislo_programu = 1")) && place.next());
        left.append({.time = QDateTime::currentDateTime(),
                     .kind = event_kind::backup,
                     .text = QStringLiteral("záloha"),
                     .place = place.value(0).toLongLong()});
    }
    data->attach_event_spool(
        std::make_unique<event_spool>(folder.filePath(QStringLiteral("events.json"))));
    for (int i = 0; i < 1000; ++i)
        data->spool()->append(row(i));
    data->events().record(event_kind::session_stop, QStringLiteral("Váha 1, reference „W-1“"),
                          QStringLiteral("W-1"));
    EXPECT_EQ(event_spool(folder.filePath(QStringLiteral("events.json"))).size(), 2U)
        << "recorded events are on the disk before the writer runs";
    database_writer writer(*data);
    ASSERT_TRUE(wait_for([&] { return data->spooled_events()->empty(); }));
    EXPECT_EQ(stored_numbers(), numbers_up_to(1000));
    EXPECT_EQ(stored_events(*data, event_kind::backup), QStringList{QStringLiteral("záloha")});
    const QStringList stops = stored_events(*data, event_kind::session_stop);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_TRUE(stops[0].contains(QStringLiteral("vážení: 1000,"))) << stops[0].toStdString();
}

TEST_P(DatabaseWriter, RefusesAnOldPrimaryThatCameBack) {
    const auto identity = data->server_identity();
    if (!identity)
        GTEST_SKIP() << "the engine names no server";
    // The weighings were last written to this server's successor, one timeline on.
    const QString remembered =
        data->spool()->path() + QString::fromLatin1(database_writer::server_file_suffix);
    {
        QFile file(remembered);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(identity->system_identifier.toLatin1() + ' ' +
                   QByteArray::number(identity->timeline + 1) + '\n');
    }
    for (int i = 0; i < 3; ++i)
        data->spool()->append(row(i));
    {
        database_writer writer(*data);
        ASSERT_TRUE(wait_for([&] { return !writer.current().reachable; }));
        EXPECT_TRUE(writer.current().reason.contains(QStringLiteral("původní primární server")))
            << writer.current().reason.toStdString();
        EXPECT_TRUE(stored_numbers().empty());
        EXPECT_EQ(data->spool()->size(), 3u);
    }
    // The current primary: the same timeline is written to, and remembered.
    QFile::remove(remembered);
    database_writer writer(*data);
    ASSERT_TRUE(wait_for([&] { return data->spool()->empty(); }));
    EXPECT_EQ(stored_numbers(), numbers_up_to(3));
    EXPECT_TRUE(QFile::exists(remembered));
}

// The server is stopped while the writer moves a backlog into it, batch by batch, and started
// again: the batch whose COMMIT was cut is looked up, and every row is stored once, in order.
TEST(DatabaseWriterOutage, AServerStoppedWhileABacklogMovesLosesAndDoublesNothing) {
    std::optional<test::own_test_server> server;
    try {
        server.emplace();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    QTemporaryDir folder;
    TData_modul data(server->location(), 1);
    data.attach_spool(std::make_unique<weighing_spool>(folder.filePath(QStringLiteral("spool"))));
    constexpr int backlog = 40'000;
    for (int i = 0; i < backlog; ++i)
        data.spool()->append(row(i));
    {
        database_writer writer(data);
        ASSERT_TRUE(wait_for([&] { return data.spool()->size() < backlog; }));
        server->pause();
        ASSERT_FALSE(data.spool()->empty()) << "the backlog was gone before the server stopped";
        ASSERT_TRUE(wait_for([&] { return !writer.current().reachable; }));
        server->resume();
        ASSERT_TRUE(wait_for([&] { return data.spool()->empty(); }));
    }
    data.reconnect();
    QSqlQuery rows(data.database());
    ASSERT_TRUE(rows.exec(
        data.stored_rows(QStringLiteral("Cislo_vazeni"), QStringLiteral("reference = 'W-1'"))));
    int expected = 0;
    while (rows.next())
        ASSERT_EQ(rows.value(0).toInt(), expected++);
    EXPECT_EQ(expected, backlog);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseWriter,
                         ::testing::Values(test_engine::sqlite, test_engine::postgres),
                         [](const auto& info) { return test::engine_name(info.param); });

} // namespace
} // namespace quilm
