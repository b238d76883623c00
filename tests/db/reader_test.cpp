// SPDX-License-Identifier: GPL-3.0-or-later
// Reads on a connection of their own in a worker, handed back to the thread that asked.
#include "database_fixture.h"
#include "db/background_reader.h"
#include "db/database_error.h"
#include "db/reader_connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace quilm::test {
namespace {

// Runs the event loop until `done` holds or 10 s have passed.
template <typename Condition>
bool wait_for(Condition done) {
    // The condition is tested before any event is processed, so one that already holds returns at
    // once.
    const QDeadlineTimer deadline(10'000);
    while (!done() && !deadline.hasExpired()) {
        // Results come back to this thread through its event loop, so a plain sleep here would
        // keep them from arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asked once more, so that a condition met in the last pass counts even if the deadline has
    // expired meanwhile.
    return done();
}

class reader_test : public database_test {
protected:
    // Only the SQL text: whoever runs it must bind :reference, as read_netto and the slow read
    // below do.
    QString netto_of_reference() const {
        return data->stored_rows(QStringLiteral("Netto"), QStringLiteral("reference = :reference"));
    }

    // The Netto values of a reference as a reader reads them.
    std::vector<double> read_netto(reader_connection& reader, const QString& reference,
                                   const cancel_flag& cancelled) const {
        result_rows rows = reader.read_all(netto_of_reference(),
                                           {{QStringLiteral("reference"), reference}}, cancelled);
        std::vector<double> values;
        // One column is selected, so each cell is one row; with a second column the values would
        // be mixed.
        for (const QVariant& cell : rows.cells) {
            values.push_back(cell.toDouble());
        }
        return values;
    }

    // Every call makes a new reader on the engine of data; the test owns it, and it is gone before
    // the fixture is taken down.
    std::unique_ptr<background_reader> reader() {
        return std::make_unique<background_reader>(data->reader_engine());
    }
};

TEST_P(reader_test, a_read_in_the_worker_sees_what_the_writer_stored_and_returns_it_here) {
    for (int i = 0; i < 3; ++i) {
        // The quote in R'1 shows that the reference travels as a bound value. The quarters are
        // exact in binary, so 500.25, 501.25 and 502.25 can be compared with ==.
        store_weighing(QStringLiteral("R'1"), i, 0, 500.25 + i);
    }
    auto background = reader();
    std::vector<bool> busy;
    // Connected before start(), or the first change to true would be missed.
    QObject::connect(background.get(), &background_reader::busy_changed,
                     [&](bool now) { busy.push_back(now); });
    // Stays empty until delivery, which tells "nothing yet" from a read that found no rows.
    std::optional<std::vector<double>> read;
    QThread* read_on = nullptr;
    QThread* delivered_on = nullptr;
    background->start(
        [&](reader_connection& connection, const cancel_flag& cancelled) {
            read_on = QThread::currentThread();
            return read_netto(connection, QStringLiteral("R'1"), cancelled);
        },
        [&](std::vector<double>&& values) {
            delivered_on = QThread::currentThread();
            read = std::move(values);
        },
        [](const QString& text) { FAIL() << text.toStdString(); });
    // Holds as soon as start() returns, before the event loop has run.
    EXPECT_TRUE(background->busy());
    ASSERT_TRUE(wait_for([&] { return read.has_value(); }));
    EXPECT_EQ(*read, (std::vector<double>{500.25, 501.25, 502.25}));
    EXPECT_NE(read_on, QThread::currentThread());
    EXPECT_EQ(delivered_on, QThread::currentThread());
    EXPECT_FALSE(background->busy());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));

    // The connection stays open for the next read, which sees a row stored since.
    store_weighing(QStringLiteral("R'1"), 3, 0, 480);
    // Without this the wait below would end at once on the values of the first read.
    read.reset();
    background->start(
        [&](reader_connection& connection, const cancel_flag& cancelled) {
            return read_netto(connection, "R'1", cancelled);
        },
        [&](std::vector<double>&& values) { read = std::move(values); },
        [](const QString& text) { FAIL() << text.toStdString(); });
    ASSERT_TRUE(wait_for([&] { return read.has_value(); }));
    EXPECT_EQ(read->size(), 4u);
}

TEST_P(reader_test, a_reader_cannot_write_and_its_failures_are_told_on_this_thread) {
    store_weighing(QStringLiteral("R"), 0, 0, 500);
    auto background = reader();
    std::optional<QString> failure;
    // The SQLite ODBC driver takes no access mode: behind it a reader could write.
    if (GetParam() != test_engine::odbc) {
        background->start(
            [](reader_connection& connection, const cancel_flag& cancelled) {
                return connection.read_all(QStringLiteral("DELETE FROM vazeni"), {}, cancelled);
            },
            [](result_rows&&) { FAIL() << "a reader deleted rows"; },
            [&](const QString& text) { failure = text; });
        ASSERT_TRUE(wait_for([&] { return failure.has_value(); }));
        EXPECT_FALSE(failure->isEmpty());
        EXPECT_FALSE(background->busy());
    }

    background->start(
        [](reader_connection& connection, const cancel_flag& cancelled) {
            return connection.read_all(QStringLiteral("SELECT * FROM neni_tabulka"), {}, cancelled);
        },
        [](result_rows&&) {}, [&](const QString& text) { failure = text; });
    // Waits for the end of the read and not for a text: except behind ODBC, failure still holds
    // the one from the DELETE.
    ASSERT_TRUE(wait_for([&] { return !background->busy(); }));
    EXPECT_TRUE(failure->contains(QStringLiteral("neni_tabulka")));
    EXPECT_EQ(netto_of(QStringLiteral("R")).size(), 1u);
}

// A cancelled or replaced read delivers nothing; the worker is free for the next one at once.
TEST_P(reader_test, a_cancelled_or_replaced_read_delivers_nothing) {
    for (int i = 0; i < 2'000; ++i) {
        store_weighing(QStringLiteral("R"), i, 0, 500);
    }
    auto background = reader();
    int delivered = 0;
    // Atomic because the worker counts while this thread polls.
    std::atomic<int> rows_seen = 0;
    // A read that is still under way whenever the test acts: each row waits until the read is
    // cancelled.
    const auto slow_read = [&](reader_connection& connection, const cancel_flag& cancelled) {
        struct counting_sink final : row_sink {
            std::atomic<int>& seen;
            const cancel_flag& cancelled;
            counting_sink(std::atomic<int>& into, const cancel_flag& flag)
                : seen(into)
                , cancelled(flag) {}
            void row(const row_view&) override {
                // Counted before the wait, so the test can tell that a row is being held.
                ++seen;
                // Only the flag ends this loop. Once it is set, further rows pass without waiting,
                // and it is up to stream() to stop early.
                while (!cancelled) {
                    std::this_thread::yield();
                }
            }
        } sink(rows_seen, cancelled);
        connection.stream(netto_of_reference(),
                          {{QStringLiteral("reference"), QStringLiteral("R")}}, sink, cancelled);
        // The value means nothing; it gives the delivery callback an int to take.
        return 0;
    };
    const auto count = [&](int&&) { ++delivered; };
    // Passed with the cancelled reads too: a cancellation reported as a failure fails the test.
    const auto fail = [](const QString& text) { FAIL() << text.toStdString(); };

    background->start(slow_read, count, fail);
    // With the first row held, cancel() is sure to meet a read in progress.
    ASSERT_TRUE(wait_for([&] { return rows_seen > 0; }));
    background->cancel();
    EXPECT_FALSE(background->busy());

    background->start(slow_read, count, fail); // replaced at once by the next
    std::optional<std::vector<double>> read;
    background->start(
        [&](reader_connection& connection, const cancel_flag& cancelled) {
            return read_netto(connection, QStringLiteral("R"), cancelled);
        },
        [&](std::vector<double>&& values) { read = std::move(values); }, fail);
    ASSERT_TRUE(wait_for([&] { return read.has_value(); }));
    EXPECT_EQ(read->size(), 2'000u);
    // Lets a late delivery still in the queue arrive before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
    // Two slow reads that ran through all their rows after being cancelled would count 2 × 2,000 =
    // 4,000.
    EXPECT_LT(rows_seen, 2 * 2'000);

    // Destroying the reader in the middle of a read stops it.
    const int seen_before = rows_seen;
    background->start(slow_read, count, fail);
    ASSERT_TRUE(wait_for([&] { return rows_seen > seen_before; }));
    // No cancel() comes first: the destructor itself has to raise the flag, or the held row would
    // keep the worker spinning.
    background.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

QUILM_ON_EVERY_ENGINE(reader_test);

} // namespace
} // namespace quilm::test
