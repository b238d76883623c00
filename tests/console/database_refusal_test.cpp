// SPDX-License-Identifier: GPL-3.0-or-later
// The database refuses to store weighings for a while, for the reasons a plant meets: another
// program holding it, no room left (in the database or on the disk) and a file the system will
// not write. The line goes on: every package is answered and counted, the operator is told once,
// and the rows reach the database in the order they were weighed once it takes them again.

#include "database_refusal_test.h"
#include "console_fixture.h"

#include "db/weighing_spool.h"
#include "stations/terminal_commands.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace quilm::testing {
namespace {

enum class refusal { locked, full_disk, io_error };

const QString reference = QStringLiteral("R-1");

// Sets or clears the file system's immutable flag; false where the system does not allow it
// (not root, or a file system without the flag).
bool set_immutable(const QString& file, bool immutable) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes the line's database refuse writes and take them again.
class refusing_database {
public:
    explicit refusing_database(refusal kind)
        : kind_(kind) {
        if (kind_ == refusal::full_disk) {
            // A small file system of its own, so that filling it touches nothing else; room
            // for the reserved spool, the database and a little more.
            mounted_ = ::mount("tmpfs", QFile::encodeName(mount_point_.path()).constData(), "tmpfs",
                               0, "size=40m") == 0;
        }
    }
    ~refusing_database() {
        if (mounted_)
            ::umount2(QFile::encodeName(mount_point_.path()).constData(), 0);
    }

    // Why the case cannot run here, or empty.
    QString unavailable() const {
        if (kind_ == refusal::full_disk && !mounted_)
            return QStringLiteral("mounting a tmpfs needs root");
        if (kind_ == refusal::io_error) {
            QTemporaryDir probe_folder;
            const QString probe = probe_folder.filePath(QStringLiteral("probe"));
            QFile(probe).open(QIODevice::WriteOnly);
            if (!set_immutable(probe, true))
                return QStringLiteral("making a file immutable needs root and a file system "
                                      "that knows the flag");
            set_immutable(probe, false);
        }
        return {};
    }

    QString parent_folder() const { return mounted_ ? mount_point_.path() : QString(); }

    void refuse(console_fixture& line) {
        const QString database = line.path(QStringLiteral("XLS_INI/quilm.db"));
        switch (kind_) {
        case refusal::locked: {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other_program);
            other.setDatabaseName(database);
            QVERIFY(other.open());
            QSqlQuery begin(other);
            QVERIFY2(begin.exec(QStringLiteral("BEGIN EXCLUSIVE")),
                     qPrintable(begin.lastError().text()));
            break;
        }
        case refusal::full_disk: {
            QFile filler(QDir(mount_point_.path()).filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            for (qint64 chunk = 1 << 20; chunk > 0; chunk /= 16) {
                const QByteArray bytes(chunk, 'x');
                while (filler.write(bytes) == chunk) {
                }
            }
            break;
        }
        case refusal::io_error:
            // The write-ahead log is where every insert goes first.
            QVERIFY(set_immutable(database + QStringLiteral("-wal"), true));
            immutable_ = database + QStringLiteral("-wal");
            break;
        }
    }

    void accept(console_fixture&) {
        switch (kind_) {
        case refusal::locked:
            if (QSqlDatabase::contains(other_program)) {
                {
                    auto other = QSqlDatabase::database(other_program);
                    QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                    other.close();
                }
                QSqlDatabase::removeDatabase(other_program);
            }
            break;
        case refusal::full_disk:
            QFile::remove(QDir(mount_point_.path()).filePath(QStringLiteral("filler")));
            break;
        case refusal::io_error:
            if (!immutable_.isEmpty())
                set_immutable(immutable_, false);
            immutable_.clear();
            break;
        }
    }

private:
    const QString other_program = QStringLiteral("other_program");
    refusal kind_;
    QTemporaryDir mount_point_;
    bool mounted_ = false;
    QString immutable_;
};

// A package on the selected scale and off again; true when the terminal got its beep.
bool weigh_package(console_fixture& line, double gross) {
    line.weigh(gross);
    const auto sent = line.take_sent_messages();
    line.weigh(0);
    line.take_sent_messages();
    return std::any_of(sent.begin(), sent.end(),
                       [](const can_message& m) { return m.ext_id == command_beep; });
}

struct stored {
    int number = 0;
    double net = 0;
    QDateTime when;
};

std::vector<stored> stored_rows(console_fixture& line) {
    QSqlQuery rows(line.data().database());
    rows.prepare(QStringLiteral("select Cislo_vazeni, Netto, Datum_cas from vazeni "
                                "where reference = ? order by rowid"));
    rows.addBindValue(reference);
    rows.exec();
    std::vector<stored> out;
    while (rows.next())
        out.push_back(
            {rows.value(0).toInt(), rows.value(1).toDouble(), rows.value(2).toDateTime()});
    return out;
}

QDateTime this_minute() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

} // namespace

void database_refusal_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void database_refusal_test::every_package_is_answered_and_stored_in_order_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("locked by another program") << int(refusal::locked) << "locked";
    QTest::newRow("full disk") << int(refusal::full_disk) << "full";
    QTest::newRow("I/O error") << int(refusal::io_error) << "I/O error";
}

void database_refusal_test::every_package_is_answered_and_stored_in_order() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    refusing_database refusing(static_cast<refusal>(kind));
    if (const QString why = refusing.unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QDateTime first_minute = this_minute();
    console_fixture line(std::nullopt, refusing.parent_folder());
    struct accept_on_exit {
        refusing_database& refusing;
        console_fixture& line;
        ~accept_on_exit() { refusing.accept(line); }
    } accepting{refusing, line};
    line.add_scale(1, 1);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    line.attach_spool();
    TForm1& form = line.start_quietly();
    line.click_scale_button(1);
    line.start_session(reference);
    line.weigh(0); // a session starts on an empty scale
    spool_supervisor& spool_watch = form.spool_watch();
    const auto unsaved = [&] { return line.text_of("StatusPanel5"); };

    int weighed = 0;
    const auto weigh_packages = [&](int count) {
        for (int i = 0; i < count; ++i, ++weighed)
            QVERIFY2(weigh_package(line, 520 + weighed), qPrintable(QString::number(weighed)));
    };
    weigh_packages(2);
    // The writer stores them on a connection of its own.
    QTRY_COMPARE_WITH_TIMEOUT(stored_rows(line).size(), std::size_t(2), 10000);
    QVERIFY(unsaved().isEmpty());
    refusing.refuse(line);
    weigh_packages(5);
    QCOMPARE(line.text_of("Label15"), QStringLiteral("7"));
    // Shown once the writer is behind: how many wait, and since when.
    QTRY_VERIFY_WITH_TIMEOUT(
        (spool_watch.Timer3Timer(), unsaved().startsWith(QStringLiteral("Neuloženo: 5 od "))),
        10000);
    QVERIFY(line.control<QLabel>("StatusPanel5")->isVisibleTo(&form));
    // Above the tiles too.
    const auto* not_stored = line.control<QLabel>("line_overview_not_stored");
    QCOMPARE(not_stored->text(), unsaved());
    QVERIFY(not_stored->isVisibleTo(&form));
    const QString since = unsaved().section(QStringLiteral(" od "), 1);
    weigh_packages(3);
    spool_watch.Timer3Timer();
    QCOMPARE(unsaved(), QStringLiteral("Neuloženo: 8 od ") + since);
    QCOMPARE(stored_rows(line).size(), std::size_t(2));

    refusing.accept(line);
    QTRY_VERIFY_WITH_TIMEOUT((spool_watch.Timer3Timer(), unsaved().isEmpty()), 10000);
    QVERIFY(!line.control<QLabel>("StatusPanel5")->isVisibleTo(&form));
    QVERIFY(!not_stored->isVisibleTo(&form));
    weigh_packages(1);
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(stored_rows(line).size()), weighed, 10000);

    const auto rows = stored_rows(line);
    QCOMPARE(static_cast<int>(rows.size()), weighed);
    for (int i = 0; i < weighed; ++i) {
        QCOMPARE(rows[i].number, i);
        QCOMPARE(rows[i].net, 500.0 + i);
        QVERIFY(rows[i].when >= first_minute && rows[i].when <= this_minute());
    }
    QCOMPARE(line.boxes().boxes().size(), std::size_t(1));
    const message_box& told = line.boxes().boxes().front();
    QCOMPARE(told.caption, QStringLiteral("Databáze neukládá vážení"));
    QVERIFY2(told.text.contains(reason), qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("neulozena_vazeni.spool")), qPrintable(told.text));
}

// Two consoles started in one working folder: the second says it has no spool and runs on.
void database_refusal_test::a_spool_another_console_holds_is_reported() {
    console_fixture line;
    const weighing_spool first(line.path(QStringLiteral("XLS_INI/neulozena_vazeni.spool")));
    line.attach_spool();
    QVERIFY(line.data().spool() == nullptr);
    QCOMPARE(line.boxes().boxes().size(), std::size_t(1));
    const QString text = line.boxes().boxes().front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Soubor pro vážení, která databáze odmítne uložit, "
                                            "nelze připravit.")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("jiný spuštěný program")), qPrintable(text));
}

} // namespace quilm::testing
