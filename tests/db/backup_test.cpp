// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/backup_name.h"
#include "db/database_error.h"

#include <QDir>
#include <QFile>

namespace quilm::test {
namespace {

class backup_test : public database_test {
protected:
    // The weighings a backup file holds, read through a data module of its own.
    std::vector<double> netto_in_copy(const QString& file, const QString& reference) {
        database_location copy;
        copy.name = file;
        TData_modul reader(copy, test_program);
        query_dataset& q = reader.Obecne_dotazy;
        q.set_sql(QStringLiteral("select Netto from vazeni where reference=:r") +
                  reader.insertion_order());
        q.bind(QStringLiteral("r"), reference);
        q.open();
        std::vector<double> values;
        for (q.first(); !q.eof(); q.next()) {
            values.push_back(q.value(0).toDouble());
        }
        return values;
    }
};

TEST_F(backup_test, the_copy_of_the_open_database_holds_every_stored_weighing) {
    // The rows sit in the write-ahead log, not yet in the database file itself.
    for (int i = 0; i < 20; ++i) {
        store_weighing(QStringLiteral("Z"), i, 0, 480.0 + i);
    }
    const QString target = folder.filePath(QStringLiteral("zaloha.db"));
    data->backup(QString(), target);
    EXPECT_EQ(netto_in_copy(target, QStringLiteral("Z")).size(), 20u);

    store_weighing(QStringLiteral("Z"), 20, 0, 500.0);
    data->backup(QString(), target);
    EXPECT_EQ(netto_in_copy(target, QStringLiteral("Z")).size(), 21u) << "replaced, not kept";
    EXPECT_EQ(netto_of(QStringLiteral("Z")).size(), 21u) << "the source stays usable";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.part")}), QStringList());
}

TEST_F(backup_test, a_failed_backup_reports_why_and_leaves_no_partial_file) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("slozka.db")));
    for (const char* target : {"chybi/zaloha.db", "slozka.db"}) {
        try {
            data->backup(QString(), folder.filePath(QString::fromLatin1(target)));
            ADD_FAILURE() << target << ": no exception";
        } catch (const database_error& e) {
            EXPECT_FALSE(e.message().isEmpty()) << target;
        }
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("chybi"))));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("slozka.db"))).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.part")}), QStringList());
}

TEST(backup_file_name, carries_the_date_and_the_database_files_extension) {
    const QDate day(2026, 12, 22);
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/zalohy/", "/data/quilm.db", "/zalohy/2026-12-22.db"},
        {"/zalohy/", "C:/data/linka.mdb", "/zalohy/2026-12-22.mdb"},
        {"/zalohy", "/data/quilm.db", "/zalohy2026-12-22.db"},
        {"/zalohy/", "", "/zalohy/2026-12-22"},
    };
    for (const auto& [prefix, database, expected] : cases) {
        EXPECT_EQ(backup_file_name(QString::fromLatin1(prefix), QString::fromLatin1(database), day),
                  QString::fromLatin1(expected));
    }
}

} // namespace
} // namespace quilm::test
