// SPDX-License-Identifier: GPL-3.0-or-later
// The spool file on the real file system: what goes in comes back after a restart, in order,
// and a record torn by a crash is dropped without losing the ones before it.

#include "db/weighing_spool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quilm {

void PrintTo(const weighing_row& r, std::ostream* out) {
    *out << r.cislo_vazeni << ' ' << r.reference.toStdString() << ' ' << r.typ_vazeni << ' '
         << r.netto << ' ' << r.brutto << ' ' << r.datum_cas.toString(Qt::ISODate).toStdString()
         << ' ' << r.prumer_vazeni << ' ' << r.odchylka_prumeru << ' ' << r.regulacni_zaznam;
}

namespace {

constexpr std::int64_t small_capacity = 64 * 1024;

weighing_row row(int number, const QString& reference = QStringLiteral("R-1"), int type = 0) {
    return weighing_row{
        .cislo_vazeni = number,
        .reference = reference,
        .typ_vazeni = type,
        .netto = 480.25 + number,
        .brutto = 500.25 + number,
        .datum_cas = QDateTime(QDate(2026, 3, 29), QTime(2, 30)).addSecs(60 * number),
        .prumer_vazeni = 499.99,
        .odchylka_prumeru = -0.01,
        .regulacni_zaznam = number % 3 - 1,
    };
}

class WeighingSpool : public ::testing::Test {
protected:
    std::unique_ptr<weighing_spool> open(std::int64_t capacity = small_capacity) {
        return std::make_unique<weighing_spool>(path, capacity);
    }

    std::vector<weighing_row> rows_of(const weighing_spool& spool) {
        return {spool.rows().begin(), spool.rows().end()};
    }

    // Overwrites bytes of the file, as a crash in the middle of a write may leave them.
    void overwrite(qint64 offset, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(offset));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("neulozena_vazeni.spool"));
};

TEST_F(WeighingSpool, ReservesItsWholeSizeWhenMade) {
    const auto spool = open(weighing_spool::default_capacity);
    EXPECT_TRUE(spool->empty());
    EXPECT_EQ(QFileInfo(path).size(), 4096 + weighing_spool::default_capacity);
    EXPECT_GE(weighing_spool::default_capacity / weighing_spool::reserved_bytes_per_weighing,
              100'000);
}

TEST_F(WeighingSpool, RowsComeBackAfterARestartInOrder) {
    const std::vector<weighing_row> written{
        row(0), row(1, QStringLiteral("O'Brien; DROP TABLE vazeni")),
        row(2, QStringLiteral("Šarže ěščřžýáíé"), 1), row(3, QString(300, QLatin1Char('x')), 2),
        row(4, QString())};
    {
        const auto spool = open();
        for (const auto& r : written)
            spool->append(r);
        EXPECT_EQ(rows_of(*spool), written);
        EXPECT_FALSE(spool->front_may_be_stored());
    }
    const auto again = open();
    EXPECT_EQ(rows_of(*again), written);
    // An earlier run may have stored the first of them just before it ended.
    EXPECT_TRUE(again->front_may_be_stored());
}

TEST_F(WeighingSpool, StoredRowsStayStoredAndAnEmptySpoolStartsAgain) {
    {
        const auto spool = open();
        for (int i = 0; i < 4; ++i)
            spool->append(row(i));
        spool->pop_front();
        spool->pop_front();
        spool->save_position();
    }
    {
        const auto spool = open();
        EXPECT_EQ(rows_of(*spool), (std::vector<weighing_row>{row(2), row(3)}));
        spool->pop_front();
        spool->pop_front();
        spool->save_position();
        EXPECT_TRUE(spool->empty());
        // The new rows overwrite the old records from the beginning; none of those returns.
        spool->append(row(10));
    }
    const auto spool = open();
    EXPECT_EQ(rows_of(*spool), std::vector<weighing_row>{row(10)});
}

// The header copies are written in turn: a torn header leaves the other one.
TEST_F(WeighingSpool, ATornHeaderFallsBackToTheOlderCopy) {
    {
        const auto spool = open();
        for (int i = 0; i < 3; ++i)
            spool->append(row(i));
        spool->pop_front();
        spool->save_position(); // the second copy, at 512
    }
    overwrite(512 + 20, QByteArray(8, '\x5A'));
    const auto spool = open();
    // The older copy does not know the first row was stored; whoever forwards looks first.
    EXPECT_EQ(rows_of(*spool), (std::vector<weighing_row>{row(0), row(1), row(2)}));
    EXPECT_TRUE(spool->front_may_be_stored());
}

struct torn_case {
    const char* name;
    qint64 offset_in_last; // where the damage starts, from the last record's beginning
    QByteArray bytes;
};

class TornRecord : public WeighingSpool, public ::testing::WithParamInterface<torn_case> {};

TEST_P(TornRecord, IsDroppedAndTheRowsBeforeItStay) {
    qint64 last_begins = 0;
    {
        const auto spool = open();
        spool->append(row(0));
        spool->append(row(1));
        last_begins = 4096 + 2 * 120; // two records of 112 + 3 bytes, padded to 120
        spool->append(row(2));
    }
    overwrite(last_begins + GetParam().offset_in_last, GetParam().bytes);
    {
        const auto spool = open();
        EXPECT_EQ(rows_of(*spool), (std::vector<weighing_row>{row(0), row(1)}));
        spool->append(row(7));
    }
    // What was left of the torn record is gone: the row written over it is the last one.
    const auto spool = open();
    EXPECT_EQ(rows_of(*spool), (std::vector<weighing_row>{row(0), row(1), row(7)}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, TornRecord,
    ::testing::Values(torn_case{"body_not_written", 40, QByteArray(40, '\0')},
                      torn_case{"bytes_changed", 30, QByteArray(4, '\x7F')},
                      torn_case{"length_beyond_the_file", 0, QByteArray("\xF8\xFF\xFF\x7F", 4)},
                      torn_case{"only_the_first_bytes", 8, QByteArray(112, '\0')}),
    [](const auto& info) { return info.param.name; });

// A weighing sealed when it was taken goes into the database later with that seal.
TEST_F(WeighingSpool, ARowSealedWhenTakenKeepsItsSeal) {
    weighing_row sealed = row(3);
    sealed.seal_place = 41;
    sealed.seal = QByteArray(32, '\x5A');
    {
        const auto spool = open();
        spool->append(row(2));
        spool->append(sealed);
    }
    EXPECT_EQ(rows_of(*open()), (std::vector<weighing_row>{row(2), sealed}));
}

TEST_F(WeighingSpool, AFullSpoolRefusesAndKeepsWhatItHolds) {
    std::vector<weighing_row> held;
    {
        const auto spool = open(600);
        for (int i = 0; i < 5; ++i)
            spool->append(row(i));
        EXPECT_THROW(spool->append(row(5)), spool_error);
        held = rows_of(*spool);
    }
    EXPECT_EQ(held.size(), 5u);
    EXPECT_EQ(rows_of(*open(600)), held);
}

TEST_F(WeighingSpool, OneProgramAtATime) {
    const auto first = open();
    EXPECT_THROW(open(), spool_error);
}

TEST_F(WeighingSpool, TheRefusalIsToldOncePerFilling) {
    const auto spool = open();
    EXPECT_FALSE(spool->take_unreported_refusal());
    spool->append(row(0));
    spool->note_refusal(QStringLiteral("database is locked"));
    spool->note_refusal(QStringLiteral("disk I/O error"));
    EXPECT_EQ(spool->take_unreported_refusal(), QStringLiteral("database is locked"));
    EXPECT_FALSE(spool->take_unreported_refusal());
    spool->pop_front();
    spool->save_position();
    spool->append(row(1));
    spool->note_refusal(QStringLiteral("disk I/O error"));
    EXPECT_EQ(spool->take_unreported_refusal(), QStringLiteral("disk I/O error"));
}

} // namespace
} // namespace quilm
