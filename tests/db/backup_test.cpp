// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include "db/backup_name.h"
#include "db/database_error.h"
#include "db/engine_postgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace quilm::test {
namespace {

// Backs up the open database through data->backup and judges the result by reading it with a
// second TData_modul. netto_in_copy() hides the engine: a SQLite copy is opened by its file name,
// a PostgreSQL dump goes through restore() into a database of its own. The failure case expects an
// unusable target to end in database_error and to leave the folder as it was. The last case needs
// no database and checks how a backup's file name is put together.
class backup_test : public database_test {
protected:
    // The weighings a backup holds, read through a data module of its own: a copied file is
    // opened as it is, a server's dump is restored into a new database first.
    std::vector<double> netto_in_copy(const QString& file, const QString& reference) {
        if (engine() == test_engine::postgres) {
            // Declared before the reader and so destroyed after it: the reader's connection is
            // closed before the restored database goes.
            const test_database restored(test_engine::postgres, test_program);
            restore(file, restored.location());
            TData_modul reader(restored.location(), test_program);
            return netto_of(reader, reference);
        }
        database_location copy;
        copy.name = file;
        TData_modul reader(copy, test_program);
        return netto_of(reader, reference);
    }

    static void restore(const QString& file, const database_location& into) {
        QProcess restore;
        // pg_restore carries on after a failed statement unless told to exit on error; --no-owner
        // spares it the roles that owned the source's tables.
        restore.start(QStringLiteral("pg_restore"),
                      {QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
                       QStringLiteral("--dbname=") + postgres_connection_string(into, connection_role::writer), file});
        // False after 60 seconds, and also when pg_restore could not be started.
        ASSERT_TRUE(restore.waitForFinished(60000));
        ASSERT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
    }

    // The database file of the program settings, which the copy behind a data source needs.
    QString path_db() const { return database->file(); }
};

TEST_P(backup_test, the_copy_of_the_open_database_holds_every_stored_weighing) {
    // SQLite: the rows sit in the write-ahead log, not yet in the database file itself.
    std::vector<double> stored;
    // 7 and 20 share no factor, so the values are 480 to 499, once each but out of order (480,
    // 487, 494, 481, ...); a lost, doubled or re-sorted row shows.
    for (int i = 0; i < 20; ++i) {
        stored.push_back(480.0 + (i * 7) % 20);
        store_weighing(QStringLiteral("Z"), i, 0, stored.back());
    }
    const QString target = database->path(QStringLiteral("zaloha.db"));
    data->backup(path_db(), target);
    EXPECT_EQ(netto_in_copy(target, QStringLiteral("Z")), stored) << "all rows, in their order";

    store_weighing(QStringLiteral("Z"), 20, 0, 500.0);
    data->backup(path_db(), target);
    EXPECT_EQ(netto_in_copy(target, QStringLiteral("Z")).size(), 21u) << "replaced, not kept";
    EXPECT_EQ(netto_of(QStringLiteral("Z")).size(), 21u) << "the source stays usable";
    EXPECT_EQ(QDir(database->path(QString())).entryList({QStringLiteral("*.part")}), QStringList());
}

TEST_P(backup_test, a_failed_backup_reports_why_and_leaves_no_partial_file) {
    const QString folder = database->path(QString());
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("slozka.db")));
    // The first target lies in a folder that does not exist; the second is the name of an existing
    // folder, which a backup file must not replace.
    for (const char* target : {"chybi/zaloha.db", "slozka.db"}) {
        try {
            data->backup(path_db(), database->path(QString::fromLatin1(target)));
            ADD_FAILURE() << target << ": no exception";
        } catch (const database_error& e) {
            EXPECT_FALSE(e.message().isEmpty()) << target;
        }
    }
    EXPECT_FALSE(QFile::exists(database->path(QStringLiteral("chybi"))));
    EXPECT_TRUE(QFileInfo(database->path(QStringLiteral("slozka.db"))).isDir());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.part")}), QStringList());
}

QUILM_ON_EVERY_ENGINE(backup_test);

TEST(backup_file_name, carries_the_date_and_the_engines_extension) {
    const QDate day(2026, 12, 22);
    // The prefix goes before the date as it stands, so "/zalohy" without a closing slash gives
    // "/zalohy2026-12-22.db"; an empty suffix leaves out the dot too.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/zalohy/", "db", "/zalohy/2026-12-22.db"},
        {"/zalohy/", "dump", "/zalohy/2026-12-22.dump"},
        {"/zalohy", "db", "/zalohy2026-12-22.db"},
        {"/zalohy/", "", "/zalohy/2026-12-22"},
    };
    for (const auto& [prefix, suffix, expected] : cases) {
        EXPECT_EQ(backup_file_name(QString::fromLatin1(prefix), QString::fromLatin1(suffix), day),
                  QString::fromLatin1(expected));
    }
}

} // namespace
} // namespace quilm::test
