// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program started in a working folder: the initialisation file, the database it
// names and the program's settings row decide whether the window comes up or start-up ends.

#include "startup_test.h"

#include "modal_boxes.h"

#include "console/program.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "db/header_spool.h"
#include "db/weighing_spool.h"
#include "stations/spooled_store.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace quilm::testing {
namespace {

// A database file with `program_rows` settings rows of program 1; a name ending in "/" is made
// a folder, which no engine opens as a database.
void make_database(const QString& path, int program_rows) {
    if (path.endsWith(u'/')) {
        QDir().mkpath(path);
        return;
    }
    database_location where;
    where.name = path;
    TData_modul data(where, program_rows > 0 ? 1 : 2);
    if (program_rows > 1) {
        QSqlQuery copy(data.database());
        QVERIFY(copy.exec(QStringLiteral("insert into Program_nastaveni select * from "
                                         "Program_nastaveni")));
    }
}

const QString ini_caption = QStringLiteral("Chyba čtení INI souboru");
const QString error_caption = QStringLiteral("Quilm");
const QString cannot_open = QStringLiteral("Databázi nelze otevřít, program nelze spustit.\n\n");
const QByteArray program_1 = "[PROGRAM]\r\nCISLO=1\r\n";

} // namespace

void startup_test::start_up_data() {
    QTest::addColumn<QByteArray>("ini");        // null: no file
    QTest::addColumn<QString>("database");      // made before the start; empty: none
    QTest::addColumn<int>("program_rows");      // its settings rows of program 1
    QTest::addColumn<bool>("window_runs");      // else start-up ends before the event loop
    QTest::addColumn<QStringList>("captions");  // of the boxes shown, the adapter's left out
    QTest::addColumn<QStringList>("texts");     // how each box's text begins; {ini}: the folder
    QTest::addColumn<QStringList>("databases"); // database files in the folder afterwards

    QTest::newRow("no initialisation file")
        << QByteArray() << QString() << 0 << false << QStringList{ini_caption}
        << QStringList{QStringLiteral("Nelze číst ze souboru {ini}inicializace.ini !!!")}
        << QStringList{};
    const QString garbled = QStringLiteral(
        "V souboru {ini}inicializace.ini nelze přečíst číslo programu (sekce PROGRAM, klíč "
        "CISLO) !!!");
    QTest::newRow("program number of letters")
        << QByteArray("[PROGRAM]\nCISLO=jedna\n") << QString() << 0 << false
        << QStringList{ini_caption} << QStringList{garbled} << QStringList{};
    QTest::newRow("no program section")
        << QByteArray("[DATABAZE]\nNAZEV=quilm.db\n") << QString() << 0 << false
        << QStringList{ini_caption} << QStringList{garbled} << QStringList{};
    QTest::newRow("not an INI file")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QString() << 0 << false
        << QStringList{ini_caption} << QStringList{garbled} << QStringList{};

    QTest::newRow("named database file missing")
        << program_1 + "[DATABAZE]\r\nNAZEV=linka1.db\r\n"
        << QStringLiteral("linka.db") << 1 << false << QStringList{error_caption}
        << QStringList{cannot_open + QStringLiteral("Databáze {ini}linka1.db: Soubor neexistuje.")}
        << QStringList{QStringLiteral("linka.db")};
    QTest::newRow("database file unusable")
        << program_1 << QStringLiteral("quilm.db/") << 0 << false << QStringList{error_caption}
        << QStringList{cannot_open + QStringLiteral("Databáze {ini}quilm.db: ")}
        << QStringList{QStringLiteral("quilm.db")};

    // The settings row is read after the window is up; its message must still end the program,
    // although the adapter's box would follow it.
    const QString no_program_row = QStringLiteral("Chyba čtení záznamu DB program_nastavení!!!");
    const QString program_row_caption = QStringLiteral("Chyba čtení nastavení programu!!!");
    QTest::newRow("no settings row of the program")
        << program_1 << QStringLiteral("quilm.db") << 0 << false << QStringList{program_row_caption}
        << QStringList{no_program_row} << QStringList{QStringLiteral("quilm.db")};
    QTest::newRow("two settings rows of the program")
        << program_1 << QStringLiteral("quilm.db") << 2 << false << QStringList{program_row_caption}
        << QStringList{no_program_row} << QStringList{QStringLiteral("quilm.db")};

    // A database without scales comes up with the hint where they are configured.
    const QStringList hint_caption{QStringLiteral("Nastavení linky")};
    const QStringList hint{QStringLiteral(
        "Pro program 1 není v databázi nastavena žádná povolená váha.\n\nPort adaptéru USB-CAN "
        "a váhy nastavíte v nabídce „Databáze“ → „Nastavení váh“.")};
    QTest::newRow("default database made on the first start")
        << program_1 << QString() << 0 << true << hint_caption << hint
        << QStringList{QStringLiteral("quilm.db")};
    QTest::newRow("default database named") << program_1 + "[DATABAZE]\r\nNAZEV=quilm.db\r\n"
                                            << QString() << 0 << true << hint_caption << hint
                                            << QStringList{QStringLiteral("quilm.db")};
    QTest::newRow("database named in Windows-1250")
        << program_1 + "[DATABAZE]\r\nNAZEV=v\xE1hy.db\r\n"
        << QStringLiteral("váhy.db") << 1 << true << hint_caption << hint
        << QStringList{QStringLiteral("váhy.db")};
    QTest::newRow("database named in UTF-8")
        << program_1 + QStringLiteral("[DATABAZE]\nNAZEV=váhy.db\n").toUtf8()
        << QStringLiteral("váhy.db") << 1 << true << hint_caption << hint
        << QStringList{QStringLiteral("váhy.db")};
}

namespace {

struct program_run {
    int result = -1;
    std::vector<message_box> boxes; // the adapter's left out: no adapter is plugged in here
};

// The whole program started in `folder`; `once_running` is called from the event loop, which
// then ends. Every box is answered as a modal box would be.
program_run run_program_in(const QString& folder, const std::function<void()>& once_running) {
    const QString previous_directory = QDir::currentPath();
    QDir::setCurrent(folder);
    program_run run;
    modal_boxes boxes;
    // Before the event loop runs, a quit does nothing; the timer fires only inside it.
    QTimer when_running;
    QObject::connect(&when_running, &QTimer::timeout, [&] {
        once_running();
        QCoreApplication::quit();
    });
    when_running.start(20);
    run.result = run_program();
    QDir::setCurrent(previous_directory);
    for (const message_box& box : boxes.shown()) {
        if (box.caption != QStringLiteral("Chyba přípojení adaptéru"))
            run.boxes.push_back(box);
    }
    return run;
}

// The working folder with its XLS_INI and, unless `ini` is null, the initialisation file.
QString make_ini_folder(const QTemporaryDir& folder, const QByteArray& ini) {
    const QString ini_folder = folder.filePath(QStringLiteral("XLS_INI/"));
    QDir().mkpath(ini_folder);
    if (!ini.isNull()) {
        QFile file(ini_folder + QStringLiteral("inicializace.ini"));
        file.open(QIODevice::WriteOnly);
        file.write(ini);
    }
    return ini_folder;
}

} // namespace

void startup_test::start_up() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, database);
    QFETCH(int, program_rows);
    QFETCH(bool, window_runs);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, databases);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ini_folder = make_ini_folder(folder, ini);
    if (!database.isEmpty())
        make_database(ini_folder + database, program_rows);

    const program_run run = run_program_in(folder.path(), [] {});
    QStringList shown_captions;
    QStringList shown_texts;
    for (const message_box& box : run.boxes) {
        shown_captions << box.caption;
        shown_texts << box.text;
    }
    QCOMPARE(shown_captions, captions);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString expected = QString(texts[i]).replace(QStringLiteral("{ini}"), ini_folder);
        QVERIFY2(shown_texts[i].startsWith(expected), qPrintable(shown_texts[i]));
    }
    QCOMPARE(run.result, window_runs ? 0 : start_up_failed);
    QCOMPARE(QDir(ini_folder).entryList({QStringLiteral("*.db")}, QDir::AllEntries), databases);
}

void startup_test::what_is_no_regular_file_ends_the_start_at_once_data() {
    QTest::addColumn<QString>("pipe"); // in XLS_INI
    QTest::addColumn<QString>("caption");
    QTest::newRow("initialisation file") << QStringLiteral("inicializace.ini") << ini_caption;
    QTest::newRow("database") << QStringLiteral("quilm.db") << error_caption;
    QTest::newRow("key of the seals")
        << QStringLiteral("pecete.klic") << QStringLiteral("Klíč pečetí záznamů");
}

// A named pipe where the program reads a file would hold it in its open for ever, with no window
// and no word. Start-up ends at once with a box that names the path, and the pipe stays. The
// program runs as a child with a deadline: a fault fails the row instead of holding the tests.
void startup_test::what_is_no_regular_file_ends_the_start_at_once() {
    QFETCH(QString, pipe);
    QFETCH(QString, caption);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ini_folder = make_ini_folder(folder, program_1);
    const QString path = ini_folder + pipe;
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(QUILM_START_UP_CHILD),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    if (!program.waitForFinished(30'000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end");
    }
    const QString boxes = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitCode(), start_up_failed);
    QVERIFY2(boxes.startsWith(caption + u'\n'), qPrintable(boxes));
    QVERIFY2(boxes.contains(path), qPrintable(boxes));
    QVERIFY2(boxes.contains(QStringLiteral("není obyčejný soubor, ale pojmenovaná roura")),
             qPrintable(boxes));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// A header spool that cannot be read keeps the weighing spool from the database as well: its
// weighings would go in without the headers of their sessions. Both files stay for the repair.
void startup_test::spooled_weighings_wait_while_their_headers_cannot_be_read() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ini_folder = make_ini_folder(folder, program_1);
    const QString weighings = ini_folder + QString::fromLatin1(spool_file_name);
    const QString headers = ini_folder + QString::fromLatin1(header_spool_file_name);
    database_location where;
    where.name = ini_folder + QStringLiteral("quilm.db");
    TData_modul data(where, 1);
    weighing_spool(weighings).append({.cislo_vazeni = 1,
                                      .reference = QStringLiteral("VYPADEK-1"),
                                      .typ_vazeni = 1,
                                      .netto = 500,
                                      .brutto = 520,
                                      .datum_cas = QDateTime::currentDateTime(),
                                      .prumer_vazeni = 500,
                                      .odchylka_prumeru = 0,
                                      .regulacni_zaznam = 0});
    const QByteArray damaged = R"([{"reference":"VYPADEK-1","datum":1e300}])";
    {
        QFile file(headers);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(damaged), damaged.size());
    }

    const modal_boxes boxes;
    attach_weighing_spool(data, ini_folder);
    QCOMPARE(boxes.shown().size(), std::size_t{1});
    QVERIFY2(boxes.shown()[0].text.contains(headers), qPrintable(boxes.shown()[0].text));
    // As the spool supervisor forwards while the window runs.
    forward_spooled(data, std::chrono::seconds(2));

    QSqlQuery stored(data.database());
    QVERIFY(stored.exec(QStringLiteral("select count(*) from vazeni")) && stored.next());
    QCOMPARE(stored.value(0).toInt(), 0);
    QVERIFY(!weighing_spool(weighings).empty());
    QFile file(headers);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

void startup_test::tne_rule_reaches_the_products_window_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("pzo_of_33_g");
    QTest::addColumn<bool>("reported");
    QTest::newRow("no key: the program's rule") << program_1 << "2,97" << false;
    QTest::newRow("empty: the program's rule") << program_1 + "TNE=\r\n"
                                               << "2,97" << false;
    QTest::newRow("the directive's table") << program_1 + "TNE=SMERNICE\r\n"
                                           << "3" << false;
    QTest::newRow("written in small letters") << program_1 + "tne = smernice ; EU\r\n"
                                              << "3" << false;
    QTest::newRow("unknown rule: told, the program's rule") << program_1 + "TNE=EU\r\n"
                                                            << "2,97" << true;
    QTest::newRow("key of another section")
        << QByteArray("[DATABAZE]\r\nTNE=SMERNICE\r\n") + program_1 << "2,97" << false;
}

// The setting is read at start-up and the products window computes by it.
void startup_test::tne_rule_reaches_the_products_window() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, pzo_of_33_g);
    QFETCH(bool, reported);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ini_folder = make_ini_folder(folder, ini);
    QString pzo_shown;
    const program_run run = run_program_in(folder.path(), [&] {
        QWidget* products = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("vyrobky"))
                products = window;
        }
        if (!products)
            return;
        products->show();
        products->findChild<QPushButton*>(QStringLiteral("btn_add"))->click();
        auto* qn = products->findChild<QLineEdit*>(QStringLiteral("Qn"));
        qn->setText(QStringLiteral("33"));
        products->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        pzo_shown = products->findChild<QLineEdit*>(QStringLiteral("Odchylka_PZO"))->text();
        products->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click();
    });
    QCOMPARE(run.result, 0);
    QCOMPARE(pzo_shown, pzo_of_33_g);
    // The database has no scale: the hint where they are configured comes last.
    QVERIFY(!run.boxes.empty());
    QCOMPARE(run.boxes.back().caption, QStringLiteral("Nastavení linky"));
    QCOMPARE(run.boxes.size(), std::size_t{reported ? 2u : 1u});
    if (reported) {
        QCOMPARE(run.boxes[0].caption, ini_caption);
        QVERIFY2(run.boxes[0].text.startsWith(
                     QStringLiteral("V souboru %1inicializace.ini je neznámé pravidlo záporné "
                                    "odchylky TNE=EU")
                         .arg(ini_folder)),
                 qPrintable(run.boxes[0].text));
    }
}

} // namespace quilm::testing
