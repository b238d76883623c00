// SPDX-License-Identifier: GPL-3.0-or-later
// The header spool's file as the disk holds it: what an earlier run wrote is read back whole,
// and a file that holds anything else is refused as it stands, not read into headers nobody
// started or into fewer than were started.
#include "db/header_spool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace quilm::test {
namespace {

// Fills a header_spool with known headers, lets it go, and opens another on the same path to see
// what the file gives back. append() and mark_stored() write the file; the constructor reads it
// and throws spool_error for content it cannot take. The refusal cases start from an entry the
// spool wrote itself, damage one thing in its JSON and put it back. started_header() supplies the
// same values on each call, so entries can be compared as a whole.
session_header_row started_header() {
    session_header_row h;
    h.reference = QStringLiteral("VYPADEK-1");
    h.product_id = 3;
    h.scale_number = 7;
    h.scale_description = QStringLiteral("Linka 7");
    h.ean_code = QStringLiteral("859");
    h.product_name = QStringLiteral("Mouka");
    // A fractional value, so a tare cut to a whole number on its way through the file would show
    // in the comparison.
    h.tare = 20.5;
    h.qn = 500;
    h.pzo = 15;
    h.worker_first_name = QStringLiteral("Jan");
    h.worker_surname = QStringLiteral("Novák");
    h.shift = 2;
    h.batch = QStringLiteral("S-1");
    h.batch_size = 100;
    h.max_hourly_output = 1200;
    // Whole milliseconds, because a start holding a fraction of one is refused on reading.
    h.started = QDateTime(QDate(2024, 3, 11), QTime(8, 5));
    h.program_number = 1;
    return h;
}

class header_spool_test : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no case works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path() const { return folder.filePath(QStringLiteral("hlavicky.json")); }

    QByteArray file_bytes() const {
        QFile file(path());
        // A file that cannot be opened gives the same empty bytes as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write_file(const QByteArray& bytes) const {
        // The file is closed when this object goes out of scope, so the spool opened next finds
        // all the bytes on disk.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir folder;
};

TEST_F(header_spool_test, what_an_earlier_run_wrote_is_read_back_whole) {
    {
        // The inner block ends this spool before the next one opens the path, as between two runs
        // of the program.
        header_spool written(path());
        written.append(started_header());
        written.append(started_header());
        // The index counts from 0, so this marks the second entry. The two headers are equal,
        // which leaves position as the only thing to tell them apart.
        written.mark_stored(1, QStringLiteral("VYPADEK-1-2"));
    }
    const header_spool read(path());
    ASSERT_EQ(read.entries().size(), 2u);
    EXPECT_EQ(read.entries()[0], (header_spool::entry{started_header(), false, QString()}));
    // The reference it was stored under is kept beside the header, whose own reference stays
    // VYPADEK-1.
    EXPECT_EQ(read.entries()[1],
              (header_spool::entry{started_header(), true, QStringLiteral("VYPADEK-1-2")}));
}

// Each case changes the one entry a run wrote; every change is refused with the file's name and
// the entry's ordinal, and the file stays as it was for whoever repairs it.
TEST_F(header_spool_test, an_entry_it_cannot_hold_refuses_the_file_as_it_stands) {
    using change = std::function<QJsonValue(QJsonObject)>;
    const auto set = [](const char* field, QJsonValue value) {
        // Captured by value, because the returned function outlives the call of set(). The field
        // is copied as a pointer, so it has to be a string literal. The object comes in as a copy
        // and the good entry stays intact for the next case.
        return change([=](QJsonObject o) {
            o[QLatin1StringView(field)] = value;
            return QJsonValue(o);
        });
    };
    struct refusal_case {
        const char* name;
        // Gets the good entry and returns what takes its place, which need not be an object.
        change damage;
        QString reason;
    };
    // The messages count entries from 1, unlike the index of entries(). An entry with several
    // faults is refused for the first one met: with nothing but a bad datum, the missing reference
    // is named. 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32
    // bits.
    const refusal_case cases[] = {
        {"a number instead of a header", [](QJsonObject) { return QJsonValue(1); },
         QStringLiteral("záznam 1 není hlavička vážení")},
        {"nothing but a start beyond any time",
         [](QJsonObject) {
             return QJsonValue(QJsonObject{{QStringLiteral("datum"), 1e300}});
         },
         QStringLiteral("záznam 1 nemá čitelné pole reference")},
        {"a start beyond any time", set("datum", 1e300),
         QStringLiteral("záznam 1 nemá čitelné pole datum")},
        {"a start of a fraction of a millisecond", set("datum", 1.5),
         QStringLiteral("záznam 1 nemá čitelné pole datum")},
        {"a scale number beyond 32 bits", set("cislo_vahy", 4294967296.0),
         QStringLiteral("záznam 1 nemá čitelné pole cislo_vahy")},
        {"a nominal quantity as text", set("Qn", QStringLiteral("500")),
         QStringLiteral("záznam 1 nemá čitelné pole Qn")},
        {"no reference",
         [](QJsonObject o) {
             o.remove(QStringLiteral("reference"));
             return QJsonValue(o);
         },
         QStringLiteral("záznam 1 nemá čitelné pole reference")},
    };
    {
        header_spool written(path());
        written.append(started_header());
    }
    // The file is a JSON array with one object for each header; taking the spool's own output
    // keeps the other fields valid in each case.
    const QJsonObject entry = QJsonDocument::fromJson(file_bytes()).array().at(0).toObject();
    for (const refusal_case& c : cases) {
        const QByteArray damaged =
            QJsonDocument(QJsonArray{c.damage(entry)}).toJson(QJsonDocument::Compact);
        write_file(damaged);
        try {
            const header_spool read(path());
            // Reached only if the constructor accepted the damaged file. It is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": read as " << read.entries().size() << " entries";
        } catch (const spool_error& error) {
            EXPECT_TRUE(error.message().contains(path())) << c.name;
            EXPECT_TRUE(error.message().contains(c.reason))
                << c.name << ": " << error.message().toStdString();
        }
        EXPECT_EQ(file_bytes(), damaged) << c.name;
    }
}

} // namespace
} // namespace quilm::test
