// SPDX-License-Identifier: GPL-3.0-or-later
// Weighings the database refuses wait in the spool and reach the database in the order they
// were taken, each once; a second connection holding the database stands in for the program
// that locks it.
#include "station_fixture.h"

#include "core/formats.h"
#include "db/reader_connection.h"
#include "db/session_check.h"
#include "db/spool_record.h"
#include "db/weighing_spool.h"
#include "stations/spooled_store.h"
#include "stations/weighing_records.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>

namespace quilm {

bool operator==(const stored_row& a, const stored_row& b) {
    return a.cislo == b.cislo && a.reference == b.reference && a.typ == b.typ &&
           a.netto == b.netto && a.brutto == b.brutto && a.datum_cas == b.datum_cas &&
           a.prumer == b.prumer && a.odchylka == b.odchylka && a.regulace == b.regulace;
}

std::ostream& operator<<(std::ostream& out, const stored_row& r) {
    return out << r.cislo << ' ' << r.reference.toStdString() << ' ' << r.netto << ' '
               << r.datum_cas.toString(Qt::ISODate).toStdString();
}

namespace {

using namespace std::chrono_literals;

weighing_row row(int number, const QString& reference = QStringLiteral("R1")) {
    return weighing_row{
        .cislo_vazeni = number,
        .reference = reference,
        .typ_vazeni = 0,
        .netto = 490.5 + number,
        .brutto = 510.5 + number,
        .datum_cas = QDateTime(QDate(2026, 5, 4), QTime(6, 10 + number)),
        .prumer_vazeni = 500,
        .odchylka_prumeru = 0.25,
        .regulacni_zaznam = number == 1 ? 1 : 0,
    };
}

stored_row as_stored(const weighing_row& r) {
    return {r.cislo_vazeni, r.reference,     r.typ_vazeni,       r.netto,           r.brutto,
            r.datum_cas,    r.prumer_vazeni, r.odchylka_prumeru, r.regulacni_zaznam};
}

class SpooledStore : public station_test {
protected:
    void SetUp() override {
        station_test::SetUp();
        attach_spool();
    }
    void TearDown() override {
        release_lock();
        station_test::TearDown();
    }

    void attach_spool() {
        data->attach_spool(
            std::make_unique<weighing_spool>(spool_path, 64 * 1024, data->seals().key()));
    }
    weighing_spool& spool() { return *data->spool(); }

    // Another program takes the database for itself.
    void lock_database() {
        auto locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker_name);
        locker.setDatabaseName(dir.filePath(QStringLiteral("quilm.db")));
        ASSERT_TRUE(locker.open()) << locker.lastError().text().toStdString();
        QSqlQuery begin(locker);
        ASSERT_TRUE(begin.exec(QStringLiteral("BEGIN EXCLUSIVE")))
            << begin.lastError().text().toStdString();
    }
    void release_lock() {
        if (!QSqlDatabase::contains(locker_name))
            return;
        {
            auto locker = QSqlDatabase::database(locker_name);
            QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
            locker.close();
        }
        QSqlDatabase::removeDatabase(locker_name);
    }

    std::vector<stored_row> expected(std::initializer_list<weighing_row> rows) {
        std::vector<stored_row> out;
        for (const auto& r : rows)
            out.push_back(as_stored(r));
        return out;
    }

    const QString locker_name = QStringLiteral("other_program");
    QString spool_path = dir.filePath(QStringLiteral("neulozena_vazeni.spool"));
};

TEST_F(SpooledStore, ALockedDatabaseWaitsBrieflyAndTheRowsFollowInOrder) {
    // The lock wait is bounded, so a locked database holds the window a moment, not seconds.
    QSqlQuery timeout(data->database());
    ASSERT_TRUE(timeout.exec(QStringLiteral("PRAGMA busy_timeout")) && timeout.next());
    EXPECT_EQ(timeout.value(0).toInt(), 100);

    store_or_spool(*data, row(0));
    lock_database();
    store_or_spool(*data, row(1));
    release_lock();
    // The database would take it now, but it was weighed after one that still waits.
    store_or_spool(*data, row(2));
    EXPECT_EQ(stored_rows(), expected({row(0)}));
    ASSERT_EQ(spool().rows().size(), 2u);
    const auto reason = spool().take_unreported_refusal();
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->contains(QStringLiteral("locked"))) << reason->toStdString();

    EXPECT_TRUE(forward_spooled(*data, 1h));
    EXPECT_EQ(stored_rows(), expected({row(0), row(1), row(2)}));
    EXPECT_TRUE(spool().empty());
    store_or_spool(*data, row(3));
    EXPECT_TRUE(spool().empty());
    EXPECT_EQ(stored_rows().size(), 4u);
}

TEST_F(SpooledStore, ForwardingStopsAtARefusalAndGoesOnLater) {
    lock_database();
    for (int i = 0; i < 3; ++i)
        store_or_spool(*data, row(i));
    EXPECT_FALSE(forward_spooled(*data, 1h));
    EXPECT_EQ(spool().rows().size(), 3u);
    EXPECT_TRUE(stored_rows().empty());
    release_lock();
    EXPECT_TRUE(forward_spooled(*data, 1h));
    EXPECT_EQ(stored_rows(), expected({row(0), row(1), row(2)}));
}

// A run that ended after storing a row but before writing that down leaves the row in both.
TEST_F(SpooledStore, ARowTheDatabaseHoldsIsNotStoredTwice) {
    lock_database();
    for (int i = 0; i < 3; ++i)
        store_or_spool(*data, row(i));
    release_lock();
    store_row(*data, row(0));
    store_row(*data, row(1));
    data->attach_spool(nullptr);
    attach_spool();
    ASSERT_EQ(spool().rows().size(), 3u);

    EXPECT_TRUE(forward_spooled(*data, 1h));
    EXPECT_EQ(stored_rows(), expected({row(0), row(1), row(2)}));
    data->attach_spool(nullptr);
    attach_spool();
    EXPECT_TRUE(spool().empty());
}

// The counters of a session continued while some of its rows wait count those rows too, so the
// next weighing gets the next ordinal.
TEST_F(SpooledStore, StatisticsRebuiltWhileRowsWaitCountThem) {
    vaha s;
    s.reference = QStringLiteral("R1");
    s.qn = 500;
    s.pzo = 15;
    store_or_spool(*data, row(0));
    lock_database();
    store_or_spool(*data, row(1));
    store_or_spool(*data, row(0, QStringLiteral("other")));
    store_or_spool(*data, row(2));

    reload_statistics(*data, s);
    EXPECT_EQ(s.statistics.cont_count, 3);
    EXPECT_EQ(s.statistics.max_net(), row(2).netto);
    EXPECT_EQ(weighing_row_of(s).cislo_vazeni, 3);

    // Only spooled rows: the session began with the first of them.
    release_lock();
    store_row(*data, row(5, QStringLiteral("R2")));
    s.reference = QStringLiteral("other");
    reload_statistics(*data, s);
    EXPECT_EQ(s.statistics.cont_count, 1);
    EXPECT_DOUBLE_EQ(s.first_weighing_time, days_from_date_time(row(0).datum_cas));
}

// A weighing is sealed as it is taken: one the database refuses waits in the spool under its
// seal, so that what reaches the database later is what was weighed, or the check tells.
class SealedWhenTaken : public SpooledStore {
protected:
    void SetUp() override {
        SpooledStore::SetUp();
        data->start_sealing(key);
        // The spool seals its records with the key from now on.
        data->attach_spool(nullptr);
        attach_spool();
        station.reference = QStringLiteral("R1");
        station.qn = 500;
        station.pzo = 15;
    }

    // A continuous weighing taken on the station, as the evaluation stores it.
    void weigh(double net) {
        station.net = net;
        station.brutto = net + 20;
        store_weighing(*data, station);
        update_statistics(station);
    }

    chain_verdict check() {
        reader_connection reader(data->reader_engine());
        const cancel_flag go_on{false};
        return check_session(reader, &key, station.reference, go_on);
    }

    // Changes the net weight of the spool's record `index` as a simple tool would, its checksum
    // made to match.
    void change_spooled_netto(int index, double netto) {
        data->attach_spool(nullptr);
        QFile file(spool_path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        qint64 at = 4096;
        for (int i = 0; i <= index; ++i) {
            file.seek(at);
            std::vector<char> record(spool_record::fixed_size);
            file.read(record.data(), static_cast<qint64>(record.size()));
            std::uint32_t length = 0;
            std::memcpy(&length, record.data() + 8, sizeof length);
            if (i == index) {
                record.resize(length);
                file.seek(at);
                file.read(record.data(), length);
                std::memcpy(record.data() + 40, &netto, sizeof netto);
                const std::uint32_t crc = spool_record::crc32(record.data() + 16, length - 16);
                std::memcpy(record.data() + 12, &crc, sizeof crc);
                file.seek(at);
                file.write(record.data(), length);
            }
            at += length;
        }
        file.close();
        attach_spool();
    }

    seal_key key = seal_key::generate();
    vaha station;
};

TEST_F(SealedWhenTaken, SpooledWeighingsKeepTheSealTheyWereTakenWith) {
    weigh(501);
    lock_database();
    weigh(502.5);
    weigh(499);
    ASSERT_EQ(spool().rows().size(), 2u);
    EXPECT_EQ(spool().rows()[0].seal_place, 1);
    EXPECT_EQ(spool().rows()[1].seal_place, 2);
    release_lock();
    EXPECT_TRUE(forward_spooled(*data, 1h));
    EXPECT_EQ(stored_rows().size(), 3u);
    EXPECT_EQ(check().state, chain_state::clean);
    weigh(500);
    EXPECT_EQ(check().state, chain_state::clean);
}

// A CRC anyone can compute anew; the record's own seal needs the key: the changed weighing is
// held, never stored, and told.
TEST_F(SealedWhenTaken, AWeighingChangedInTheSpoolIsHeldAndTold) {
    weigh(501);
    lock_database();
    weigh(502.5);
    weigh(499);
    change_spooled_netto(1, 520);
    ASSERT_TRUE(spool().damage_report());
    EXPECT_TRUE(spool().damage_report()->contains(QStringLiteral("neodpovídají pečeti")));
    release_lock();
    EXPECT_TRUE(forward_spooled(*data, 1h));
    ASSERT_EQ(stored_rows().size(), 2u);
    EXPECT_EQ(stored_rows()[1].netto, 502.5);
}

// A run that did not write the session's chain yet takes it up from the database, which a
// reader can read while another program holds it for writing.
TEST_F(SealedWhenTaken, AWeighingOfAnEarlierRunsSessionFollowsItsStoredChain) {
    weigh(501);
    data->seals().memory() = {};
    lock_database();
    weigh(502.5);
    ASSERT_EQ(spool().rows().size(), 1u);
    EXPECT_EQ(spool().rows()[0].seal_place, 1);
    release_lock();
    EXPECT_TRUE(forward_spooled(*data, 1h));
    EXPECT_EQ(check().state, chain_state::clean);
}

TEST_F(SpooledStore, WithoutASpoolARefusalRaises) {
    data->attach_spool(nullptr);
    lock_database();
    EXPECT_THROW(store_or_spool(*data, row(0)), database_error);
}

} // namespace
} // namespace quilm
