// SPDX-License-Identifier: GPL-3.0-or-later
// The spool file on the real file system: what goes in comes back after a restart, in order;
// a record torn by a crash is dropped without losing the ones before it; damaged bytes cost
// only the records they hit, are kept aside and told; a record changed without the key is held.

#include "db/spool_record.h"
#include "db/weighing_spool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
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
constexpr qint64 records_begin = 4096;
// A record of row() with the reference "R-1": 168 + 3 bytes, padded to 176.
constexpr qint64 record_size = 176;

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
    std::unique_ptr<weighing_spool> open(std::int64_t capacity = small_capacity,
                                         const seal_key* with = nullptr) {
        return std::make_unique<weighing_spool>(path, capacity, with);
    }

    // A spool of `count` rows row(0), row(1), …, sealed with the fixture's key.
    void write_rows(int count) {
        const auto spool = open(small_capacity, &key);
        for (int i = 0; i < count; ++i)
            spool->append(row(i));
    }

    std::vector<weighing_row> rows_numbered(std::initializer_list<int> numbers) {
        std::vector<weighing_row> rows;
        for (const int n : numbers)
            rows.push_back(row(n));
        return rows;
    }

    QByteArray bytes_at(qint64 offset, qint64 size) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        file.seek(offset);
        return file.read(size);
    }

    QByteArray side_file() {
        QFile file(path + QString::fromLatin1(weighing_spool::damage_file_suffix));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<weighing_row> rows_of(const weighing_spool& spool) {
        const auto rows = spool.rows();
        return {rows.begin(), rows.end()};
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
    seal_key key = seal_key::generate();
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
        last_begins = records_begin + 2 * record_size;
        spool->append(row(2));
    }
    overwrite(last_begins + GetParam().offset_in_last, GetParam().bytes);
    {
        const auto spool = open();
        EXPECT_EQ(rows_of(*spool), (std::vector<weighing_row>{row(0), row(1)}));
        // It was never answered: nothing is told of it, nothing kept aside.
        EXPECT_FALSE(spool->damage_report());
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
                      torn_case{"only_the_first_bytes", 16, QByteArray(160, '\0')},
                      torn_case{"only_the_mark", 8, QByteArray(168, '\0')}),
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
        const auto spool = open(5 * record_size + 100);
        for (int i = 0; i < 5; ++i)
            spool->append(row(i));
        EXPECT_THROW(spool->append(row(5)), spool_error);
        held = rows_of(*spool);
    }
    EXPECT_EQ(held.size(), 5u);
    EXPECT_EQ(rows_of(*open(5 * record_size + 100)), held);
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


struct damage_case {
    const char* name;
    qint64 offset_in_record; // where the damage starts, from the record's beginning
    QByteArray bytes;
};

class DamagedRecord : public WeighingSpool, public ::testing::WithParamInterface<damage_case> {};

// Record 2 of 5 damaged: 1, 3, 4 and 5 come back, the damaged bytes stay where they are and in
// the side file, and the operator is told once which one was lost.
TEST_P(DamagedRecord, CostsOnlyItselfAndIsKeptAsideAndTold) {
    write_rows(5);
    const qint64 second = records_begin + record_size;
    overwrite(second + GetParam().offset_in_record, GetParam().bytes);
    const QByteArray damaged = bytes_at(second, record_size);
    {
        const auto spool = open(small_capacity, &key);
        EXPECT_EQ(rows_of(*spool), rows_numbered({0, 2, 3, 4}));
        ASSERT_TRUE(spool->damage_report());
        const QString report = *spool->damage_report();
        EXPECT_TRUE(report.contains(QStringLiteral("Nečitelné záznamy: 1, jejich pořadí v "
                                                   "zásobníku: 2.")))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Ostatní vážení (4)"))) << report.toStdString();
        EXPECT_TRUE(side_file().contains(damaged));
    }
    EXPECT_EQ(bytes_at(second, record_size), damaged);
    // Told once: the next start finds the bytes kept already.
    const auto spool = open(small_capacity, &key);
    EXPECT_EQ(rows_of(*spool), rows_numbered({0, 2, 3, 4}));
    EXPECT_FALSE(spool->damage_report());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecord,
    ::testing::Values(damage_case{"one_bit_of_a_value", 41, QByteArray(1, '\x01')},
                      damage_case{"the_mark", 2, QByteArray(1, 'x')},
                      damage_case{"a_length_beyond_the_file", 8, QByteArray("\xF8\xFF\xFF\x7F", 4)},
                      damage_case{"a_length_too_short", 8, QByteArray("\x08\x00\x00\x00", 4)},
                      damage_case{"zeroed_whole", 0, QByteArray(record_size, '\0')}),
    [](const auto& info) { return info.param.name; });

TEST_F(WeighingSpool, RecordsLostBetweenStoredOnesAreNamedByTheirOrdinals) {
    write_rows(6);
    // Records 2 and 3 hit at once, and a stray byte inside record 5.
    overwrite(records_begin + record_size + 20, QByteArray(record_size, '\x33'));
    overwrite(records_begin + 4 * record_size + 50, QByteArray(1, '\x01'));
    const auto spool = open(small_capacity, &key);
    EXPECT_EQ(rows_of(*spool), rows_numbered({0, 3, 5}));
    ASSERT_TRUE(spool->damage_report());
    EXPECT_TRUE(spool->damage_report()->contains(
        QStringLiteral("Nečitelné záznamy: 3, jejich pořadí v zásobníku: 2, 3, 5.")))
        << spool->damage_report()->toStdString();
}

// A filling after the first one, both header copies damaged: the header is rebuilt from the
// records and no waiting row is lost; all of them are looked up before they are stored.
TEST_F(WeighingSpool, BothHeadersDamagedAreRebuiltFromTheRecords) {
    {
        const auto spool = open(small_capacity, &key);
        spool->append(row(0));
        spool->pop_front();
        spool->save_position(); // generation 2
    }
    write_rows(3);
    overwrite(20, QByteArray(8, '\x5A'));
    overwrite(512 + 20, QByteArray(8, '\x5A'));
    {
        const auto spool = open(small_capacity, &key);
        EXPECT_EQ(rows_of(*spool), rows_numbered({0, 1, 2}));
        EXPECT_TRUE(spool->front_may_be_stored());
        ASSERT_TRUE(spool->damage_report());
        EXPECT_TRUE(spool->damage_report()->contains(QStringLiteral("obnovena ze záznamů")));
        spool->append(row(3));
    }
    EXPECT_EQ(rows_of(*open(small_capacity, &key)), rows_numbered({0, 1, 2, 3}));
}

// Without the key a record can be changed and its checksum made anew, but not its seal: such
// a record is held (kept aside, never handed on to be stored) and told; the others stay.
TEST_F(WeighingSpool, ARecordChangedWithoutTheKeyIsHeld) {
    weighing_row sealed = row(1);
    sealed.seal_place = 41;
    sealed.seal = QByteArray(32, '\x5A');
    {
        const auto spool = open(small_capacity, &key);
        spool->append(row(0));
        spool->append(sealed, true);
        spool->append(row(2));
    }
    struct change {
        const char* name;
        qint64 at;
        QByteArray bytes;
    };
    const double raised = 999.5;
    const std::int64_t no_seal = -1;
    for (const change& c :
         {change{"Netto", 40, QByteArray(reinterpret_cast<const char*>(&raised), 8)},
          change{"the unsealed mark", 88, QByteArray(reinterpret_cast<const char*>(&no_seal), 8)},
          change{"the may-be-stored mark", 128, QByteArray(4, '\0')}}) {
        SCOPED_TRACE(c.name);
        const qint64 second = records_begin + record_size;
        QByteArray record = bytes_at(second, record_size);
        const QByteArray original = record;
        record.replace(c.at, c.bytes.size(), c.bytes);
        const std::uint32_t crc = spool_record::crc32(record.constData() + 16, record_size - 16);
        record.replace(12, 4, QByteArray(reinterpret_cast<const char*>(&crc), 4));
        overwrite(second, record);
        {
            const auto spool = open(small_capacity, &key);
            EXPECT_EQ(rows_of(*spool), rows_numbered({0, 2}));
            ASSERT_TRUE(spool->damage_report());
            EXPECT_TRUE(spool->damage_report()->contains(
                QStringLiteral("neodpovídají pečeti, se neuloží: 1, jejich pořadí v zásobníku: 2")))
                << spool->damage_report()->toStdString();
            EXPECT_TRUE(side_file().contains(record));
        }
        overwrite(second, original);
        EXPECT_EQ(rows_of(*open(small_capacity, &key)),
                  (std::vector<weighing_row>{row(0), sealed, row(2)}));
    }
}

// A record of the first layout, as the program's first spool wrote it.
QByteArray first_layout_record(const weighing_row& r, std::uint64_t generation) {
    const QByteArray reference = r.reference.toUtf8();
    QByteArray out((112 + reference.size() + 7) / 8 * 8, '\0');
    auto put = [&](int at, auto value) { std::memcpy(out.data() + at, &value, sizeof value); };
    put(0, static_cast<std::uint32_t>(out.size()));
    put(8, generation);
    put(16, static_cast<std::int64_t>(r.datum_cas.toMSecsSinceEpoch()));
    put(24, r.netto);
    put(32, r.brutto);
    put(40, r.prumer_vazeni);
    put(48, r.odchylka_prumeru);
    put(56, r.cislo_vazeni);
    put(60, r.typ_vazeni);
    put(64, r.regulacni_zaznam);
    put(68, static_cast<std::uint32_t>(reference.size()));
    put(72, std::int64_t{-1});
    out.replace(112, reference.size(), reference);
    put(4, spool_record::crc32(out.constData() + 8, out.size() - 8));
    return out;
}

// The spool of the landed version: its waiting rows are read and moved into the new layout,
// marked as maybe stored; the rows before its start were stored and stay so.
TEST_F(WeighingSpool, AFileOfTheFirstLayoutIsTakenOver) {
    QByteArray records;
    for (int i = 0; i < 4; ++i)
        records += first_layout_record(row(i), 3);
    const std::int64_t start = first_layout_record(row(0), 3).size();
    struct {
        char magic[8] = {'Q', 'U', 'I', 'L', 'M', 'S', 'P', 'L'};
        std::uint32_t version = 1;
        std::uint32_t crc = 0;
        std::uint64_t sequence = 7;
        std::uint64_t generation = 3;
        std::int64_t start = 0;
    } header;
    header.start = start;
    header.crc = spool_record::crc32(reinterpret_cast<const char*>(&header), sizeof header);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        file.resize(records_begin);
        file.seek(records_begin);
        file.write(records);
        file.resize(records_begin + small_capacity);
    }
    {
        const auto spool = open(small_capacity, &key);
        EXPECT_EQ(rows_of(*spool), rows_numbered({1, 2, 3}));
        EXPECT_TRUE(spool->front_may_be_stored());
        EXPECT_FALSE(spool->damage_report());
        spool->append(row(4));
    }
    EXPECT_EQ(rows_of(*open(small_capacity, &key)), rows_numbered({1, 2, 3, 4}));
}

} // namespace
} // namespace quilm
