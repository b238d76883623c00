// SPDX-License-Identifier: GPL-3.0-or-later
// The real quilm-protokol program run on a working folder as the console leaves it: its figures
// against the protocols window's for the same sessions, its exit codes and messages, the
// databases it cannot read, its workbook, and a database it leaves as it found it.
#include "../process_locale.h"
#include "../protocols_export/workbook_reader.h"
#include "db/event_log.h"
#include "db/seal_key.h"
#include "protocol_command/session_report.h"
#include "protocol_seed_sessions.h"
#include "protocols/protocol_window.h"
#include "test_database.h"
#include "widgets/dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

using namespace quilm;
using namespace quilm::test;

namespace {

// Runs the command as a child process in a temporary folder and judges it from outside by exit
// code, standard output, standard error and the files it leaves. Before each data row, init()
// builds a folder with an initialisation file and seeded sessions, run() starts the child there,
// and cleanup() removes the folder. The test and the child share only what lies on disk or in a
// database server, so a data module that seeds or alters rows is closed by the end of its scope
// before the child starts. Tests of sealed records replace init()'s folder, because sealing has to
// begin before the sessions are stored.
struct command_run {
    int exit_code = -1;
    QString out;
    QString err;
};

// What the program leaves of a file: its bytes and its modification time.
struct file_state {
    // A rewrite with the same bytes leaves digest and size equal, and then only the modification
    // time can show it, so the comparison takes in all three.
    QByteArray digest;
    QDateTime modified;
    // -1 marks a file that could not be opened; an empty file that opens has size 0, so the two
    // never compare equal.
    qint64 size = -1;
    bool operator==(const file_state&) const = default;
};

// A file that cannot be opened gives the default state instead of failing the test, so two such
// readings compare equal: absent before and absent after counts as unchanged.
file_state state_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return {QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256),
            QFileInfo(path).lastModified(), file.size()};
}

} // namespace

// Lets test_engine travel through QVariant, which addColumn and QFETCH use. The macro specialises
// a Qt template, so it has to stand at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(quilm::test::test_engine)

class test_protocol_command : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, and a failure here keeps the tests from
    // running. The default locale set here holds for this process, where the protocols window is
    // shown; the child takes its locale from the environment instead.
    void initTestCase() {
        QVERIFY(test::requested_locale_is_installed());
        QLocale::setDefault(QLocale(QLocale::Czech));
    }
    // Called before each data row, not once per test function, so changes one row makes to the
    // database cannot reach the next. The _data functions run before it, when there is no folder
    // yet; rows that need a path therefore carry a marker which the test fills in.
    void init();
    void cleanup();

    // QtTest joins a test to its rows by name alone: the slot X_data fills the table for the slot
    // X. Renaming one without the other leaves the test without its rows, and QFETCH then finds no
    // data.
    void json_figures_equal_the_windows_data();
    void json_figures_equal_the_windows();
    void exit_codes_and_messages_data();
    void exit_codes_and_messages();
    void text_numbers_ignore_the_regional_settings();
    void every_session_of_a_day_as_json();
    void every_engine_gives_the_same_figures_data();
    void every_engine_gives_the_same_figures();
    void initialisation_file_from_elsewhere();
    void databases_it_cannot_read_data();
    void databases_it_cannot_read();
    void workbook_and_pdf_are_the_print_buttons();
    void sealed_records_are_checked_with_the_key_beside_the_ini();
    void a_session_without_acceptance_is_judged_by_the_e_rules_data();
    void a_session_without_acceptance_is_judged_by_the_e_rules();
    void the_key_file_is_told_data();
    void the_key_file_is_told();
    void changes_to_a_stopped_session_are_told_data();
    void changes_to_a_stopped_session_are_told();
    void database_is_left_as_it_was();
    void what_is_no_regular_file_is_refused_at_once_data();
    void what_is_no_regular_file_is_refused_at_once();

private:
    // An empty working_folder stands for the row's own folder; a test passes another one to see
    // what the program does away from its initialisation file.
    command_run run(const QStringList& arguments, const QString& working_folder = {}) const;
    // The slash at the end is part of the value, since callers append file names to it directly.
    QString ini_folder() const { return folder->filePath(QStringLiteral("XLS_INI/")); }
    // The seeded database is taken to have this name when the initialisation file names none. The
    // snapshots before and after a run look here, so the name must stay the one that
    // read_database_location() arrives at.
    QString database_file() const { return ini_folder() + QStringLiteral("quilm.db"); }
    void write_ini(const QByteArray& content) const;

    // Owned for one row. Assigning a new folder deletes the old one with its contents, which is
    // how the sealing tests drop the unsealed sessions that init() stored.
    std::unique_ptr<QTemporaryDir> folder;
};

// The order matters: the folder must exist before the initialisation file can be written, and the
// file must be there before the database location is read from it.
void test_protocol_command::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir().mkpath(ini_folder()));
    write_ini("[PROGRAM]\nCISLO=1\n");
    // Written and closed before the program runs, as a console that has ended leaves it.
    TData_modul data(read_database_location(ini_folder()), 1);
    // No start_sealing() comes before this, so these sessions are stored without it. The data
    // module goes out of scope right after, which closes the database before the test body starts
    // a child.
    seed_command_sessions(data);
}

void test_protocol_command::cleanup() {
    folder.reset();
}

// Replaces the whole file, so a second call in a test drops the sections written by init(). The
// file is closed when the local QFile is destroyed, and a child started after the call reads the
// complete content.
void test_protocol_command::write_ini(const QByteArray& content) const {
    QFile ini(ini_folder() + QStringLiteral("inicializace.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(ini.write(content) == content.size());
}

// Gives back exit code -1 with empty output when the program does not start or does not end within
// 60 seconds, and -1 with the output it managed to write when it crashes. A process that ends
// normally has a code of 0 or more, so -1 cannot pass for a result of the command.
command_run test_protocol_command::run(const QStringList& arguments,
                                       const QString& working_folder) const {
    QProcess process;
    process.setWorkingDirectory(working_folder.isEmpty() ? folder->path() : working_folder);
    // Without a display, as from a nightly job.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables have to go: with DISPLAY alone removed, a platform chosen for the test's own
    // run would still reach the child and hide that it needs a display. The rest is inherited,
    // LC_ALL included, so the child runs in the same locale as the test.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // The arguments go to the program as a list, without a shell, so a path with a space such as
    // "protokol OK-1.xlsx" arrives as one argument. QUILM_PROTOKOL must expand to a string
    // literal, because QStringLiteral accepts nothing else.
    process.start(QStringLiteral(QUILM_PROTOKOL), arguments);
    if (!process.waitForFinished(60'000)) {
        // The second wait lets the killed child be collected before the QProcess is destroyed; it
        // would otherwise be destroyed while its process is still running.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void test_protocol_command::json_figures_equal_the_windows_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("accepted") << accepted_reference << QStringLiteral("OK");
    QTest::newRow("rejected") << rejected_reference << QStringLiteral("NOK");
}

// The program's printed JSON is compared with report_json() applied to what the window evaluated.
// Both sides share that formatting, so a difference points to the reading or the evaluation, or to
// what was lost in printing.
void test_protocol_command::json_figures_equal_the_windows() {
    QFETCH(QString, reference);
    QFETCH(QString, verdict);
    const command_run command = run({reference, QStringLiteral("--json")});
    QCOMPARE(command.exit_code, verdict == QStringLiteral("OK") ? exit_ok : exit_nok);
    QCOMPARE(command.err, QString());
    // Output that is no JSON object parses to an empty one, so the verdict below then reads as an
    // empty string and the comparison fails with a message.
    const QJsonObject printed = QJsonDocument::fromJson(command.out.toUtf8()).object();
    QCOMPARE(printed.value(QStringLiteral("verdict")).toString(), verdict);

    // The same session through the protocols window's "Výpočet".
    TData_modul data(read_database_location(ini_folder()), 1);
    const box_recorder boxes;
    TProtokol window(data);
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(reference);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
    // The click only starts the reading. QTRY_VERIFY runs the event loop while it polls, so the
    // reading can finish, and evaluation() is taken only after that.
    QTRY_VERIFY(!window.reading());
    const session_outcome shown{
        .reference = reference, .evaluation = window.evaluation(), .error = {}, .workbook = {}};
    QCOMPARE(printed, report_json(shown));
}

// An empty out or err demands that the stream be empty; other text has to occur somewhere in it.
// The rows also fix which stream speaks: results and verdicts go to standard output, while the
// error rows leave it empty.
void test_protocol_command::exit_codes_and_messages_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString none;
    QTest::newRow("accepted") << QStringList{accepted_reference} << exit_ok
                              << QStringLiteral("Výsledek: OK\n") << none;
    QTest::newRow("rejected") << QStringList{rejected_reference} << exit_nok
                              << QStringLiteral("Důvod: Špatný počet návažek prvního výběru.")
                              << none;
    QTest::newRow("missing reference")
        << QStringList{QStringLiteral("A17")} << exit_error << none
        << QStringLiteral("quilm-protokol: A17: Vážení s referencí „A17“ v databázi není.\n");
    // The session itself is accepted, yet the run ends as an error and prints no verdict: a
    // protocol that was asked for and not saved outweighs the result.
    QTest::newRow("workbook that cannot be written")
        << QStringList{accepted_reference, QStringLiteral("--xlsx"),
                       QStringLiteral("/nonexistent-folder/OK-1.xlsx")}
        << exit_error << none
        << QStringLiteral("OK-1: Protokol nebyl uložen. Protokol nelze uložit do souboru "
                          "/nonexistent-folder/OK-1.xlsx");
    // The day holds OK-1 and NOK-1, and one rejected session is enough to make the exit code of
    // the whole day exit_nok.
    QTest::newRow("day with a rejected session")
        << QStringList{QStringLiteral("--den"), QStringLiteral("2024-03-11")} << exit_nok
        << QStringLiteral("Reference: NOK-1\n") << none;
    QTest::newRow("day of accepted sessions")
        << QStringList{QStringLiteral("--den"), QStringLiteral("2024-03-12")} << exit_ok
        << QStringLiteral("Reference: OK-2\n") << none;
    // A day on which nothing was weighed is a valid answer, told on standard output with exit_ok,
    // unlike a reference that does not exist, which is an error.
    QTest::newRow("day without sessions")
        << QStringList{QStringLiteral("--den"), QStringLiteral("2024-03-13")} << exit_ok
        << QStringLiteral("Dne 2024-03-13 nebylo zahájeno žádné vážení.") << none;
    QTest::newRow("no reference") << QStringList{} << exit_error << none
                                  << QStringLiteral("Chybí reference vážení.\nPoužití:");
    QTest::newRow("not a day") << QStringList{QStringLiteral("--den"), QStringLiteral("11.3.2024")}
                               << exit_error << none
                               << QStringLiteral("Den „11.3.2024“ není platné datum");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bez-grafu"), accepted_reference} << exit_error << none
        << QStringLiteral("Neznámá volba --bez-grafu.");
}

void test_protocol_command::exit_codes_and_messages() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const command_run command = run(arguments);
    QCOMPARE(command.exit_code, exit_code);
    // contains() is true for an empty string, so an expected silence needs an exact comparison of
    // its own.
    if (out.isEmpty()) {
        QCOMPARE(command.out, QString());
    } else {
        QVERIFY2(command.out.contains(out), qPrintable(command.out));
    }
    if (err.isEmpty()) {
        QCOMPARE(command.err, QString());
    } else {
        QVERIFY2(command.err.contains(err), qPrintable(command.err));
    }
}

void test_protocol_command::text_numbers_ignore_the_regional_settings() {
    // The tests run once in the Czech locale too, which the program inherits.
    const command_run command = run({accepted_reference});
    QCOMPARE(command.exit_code, exit_ok);
    // The decimal point is the thing tested: a number written by the Czech locale would read
    // "500,00g" and not match. Leading spaces and line ends belong to the expected text, so
    // indentation and anything added after a figure show as well.
    for (const char* line :
         {"Qn: 500.00g\n", "  Minimum: 499.00g\n", "  První vážení: 2024-03-11 08:05:00\n",
          "  Celkový čas vážení: 1:00:00\n", "  Směrodatná odchylka s: 3.65g\n"}) {
        QVERIFY2(command.out.contains(QString::fromUtf8(line)), line);
    }
}

// With --den the JSON is an array, not the single object a reference gives. The positions are part
// of the check: the accepted session comes first and the rejected one second, and the latter
// decides the exit code.
void test_protocol_command::every_session_of_a_day_as_json() {
    const command_run command =
        run({QStringLiteral("--den"), QStringLiteral("2024-03-11"), QStringLiteral("--json")});
    QCOMPARE(command.exit_code, exit_nok);
    const QJsonArray sessions = QJsonDocument::fromJson(command.out.toUtf8()).array();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions[0][QStringLiteral("reference")].toString(), accepted_reference);
    QCOMPARE(sessions[0][QStringLiteral("verdict")].toString(), QStringLiteral("OK"));
    QCOMPARE(sessions[1][QStringLiteral("reference")].toString(), rejected_reference);
    QCOMPARE(sessions[1][QStringLiteral("verdict")].toString(), QStringLiteral("NOK"));
}

// SQLite has no row of its own, because the test runs it each time as the reference that the other
// engines are compared with.
void test_protocol_command::every_engine_gives_the_same_figures_data() {
    QTest::addColumn<test_engine>("engine");
    QTest::newRow("ODBC") << test_engine::odbc;
    QTest::newRow("PostgreSQL") << test_engine::postgres;
}

// The rows of a session are read in stored order on every engine (the acceptance's mean test
// takes the first n of them), by a reader that learnt the engine without preparing it.
void test_protocol_command::every_engine_gives_the_same_figures() {
    QFETCH(test_engine, engine);
    // An engine this machine cannot offer skips its own row with the reason; the other row still
    // runs.
    if (const QString why = engine_unavailable(engine); !why.isEmpty()) {
        QSKIP(qPrintable(why));
    }
    // Has to run before write_ini() below, since from then on the same folder points the program
    // to the other engine.
    const command_run on_sqlite = run({accepted_reference, QStringLiteral("--json")});
    QCOMPARE(on_sqlite.exit_code, exit_ok);

    const test_database database(engine, 1);
    {
        // The inner scope closes the connection after seeding, so the child reads rows that a
        // finished writer left behind.
        TData_modul data(database.location(), 1);
        seed_command_sessions(data);
    }
    const database_location& where = database.location();
    // The first arg() fills %1 to %3 in a single pass, so a percent sign inside one of those
    // values is not taken for a marker. The port and the user then each take the lowest marker
    // left, %4 and %5.
    write_ini(QStringLiteral("[PROGRAM]\nCISLO=1\n[DATABAZE]\nOVLADAC=%1\nNAZEV=%2\nSERVER=%3\n"
                             "PORT=%4\nUZIVATEL=%5\n")
                  .arg(where.driver, where.name, where.server)
                  .arg(where.port)
                  .arg(where.user)
                  .toUtf8());
    const command_run on_engine = run({accepted_reference, QStringLiteral("--json")});
    QCOMPARE(on_engine.err, QString());
    QCOMPARE(on_engine.exit_code, exit_ok);
    // Comparing parsed documents makes the order of keys and the spacing irrelevant, while a
    // figure that differs anywhere in the report fails the row.
    QCOMPARE(QJsonDocument::fromJson(on_engine.out.toUtf8()),
             QJsonDocument::fromJson(on_sqlite.out.toUtf8()));
}

// Without --ini the program looks for XLS_INI below its working folder and finds nothing there.
// With --ini it must also find the database beside the named file, because the working folder is
// empty in both runs.
void test_protocol_command::initialisation_file_from_elsewhere() {
    const QTemporaryDir elsewhere;
    const command_run without = run({accepted_reference}, elsewhere.path());
    QCOMPARE(without.exit_code, exit_error);
    QVERIFY2(without.err.contains(QStringLiteral("/XLS_INI/inicializace.ini: soubor neexistuje.")),
             qPrintable(without.err));
    const command_run with = run({accepted_reference, QStringLiteral("--ini"),
                                  ini_folder() + QStringLiteral("inicializace.ini")},
                                 elsewhere.path());
    QCOMPARE(with.exit_code, exit_ok);
    // Checked after both runs, so neither the failed nor the successful one may leave a file or
    // folder where it was started.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void test_protocol_command::databases_it_cannot_read_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QString>("err");
    // "keep": the seeded database stays.
    QTest::newRow("not a database")
        << QByteArray("[PROGRAM]\nCISLO=1\n") << QByteArray("this is no SQLite file\n")
        << QStringLiteral("not a database");
    // SQLite opens a file of zero length as a valid database without tables, so the error comes
    // from the first query and names a table, not from the opening.
    QTest::newRow("empty file, no tables") << QByteArray("[PROGRAM]\nCISLO=1\n") << QByteArray("")
                                           << QStringLiteral("no such table: vazeni_hlavicka");
    QTest::newRow("missing file named")
        << QByteArray("[PROGRAM]\nCISLO=1\n[DATABAZE]\nNAZEV=jina.db\n") << QByteArray("keep")
        << QStringLiteral("nelze otevřít");
    QTest::newRow("unknown driver")
        << QByteArray("[PROGRAM]\nCISLO=1\n[DATABAZE]\nOVLADAC=QMYSQL\n") << QByteArray("keep")
        << QStringLiteral("nelze otevřít");
}

void test_protocol_command::databases_it_cannot_read() {
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, database);
    QFETCH(QString, err);
    write_ini(ini);
    // For "keep" the seeded database stays in place and the fault lies in the initialisation file
    // alone. Otherwise the file is overwritten, and the snapshot below must come after that, or
    // the test's own write would count as the program's.
    if (database != "keep") {
        QFile file(database_file());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(database) == database.size());
    }
    const file_state before = state_of(database_file());
    const command_run command = run({accepted_reference});
    QCOMPARE(command.exit_code, exit_error);
    QCOMPARE(command.out, QString());
    QVERIFY2(command.err.startsWith(QStringLiteral("quilm-protokol: ")), qPrintable(command.err));
    QVERIFY2(command.err.contains(err), qPrintable(command.err));
    // Nothing is made in its place: no tables in an empty file, no file of a mistyped name.
    QCOMPARE(state_of(database_file()), before);
    QVERIFY(!QFileInfo::exists(ini_folder() + QStringLiteral("jina.db")));
}

// Checks one session written to a named file, then a whole day written to a folder. Cells are
// compared by their address in the template, so moving a field in the template means changing the
// addresses here.
void test_protocol_command::workbook_and_pdf_are_the_print_buttons() {
    const QString workbook = folder->filePath(QStringLiteral("protokol OK-1.xlsx"));
    const command_run command = run({accepted_reference, QStringLiteral("--xlsx"), workbook});
    QCOMPARE(command.exit_code, exit_ok);
    QVERIFY2(command.out.contains(QStringLiteral("Protokol: ") + workbook),
             qPrintable(command.out));
    const QJsonObject facts = read_workbook(workbook);
    QCOMPARE(cell(facts, QStringLiteral("B10"))[QStringLiteral("value")].toString(),
             accepted_reference);
    QCOMPARE(cell(facts, QStringLiteral("H6"))[QStringLiteral("value")].toInt(), 3);
    QCOMPARE(cell(facts, QStringLiteral("C32"))[QStringLiteral("value")].toString(),
             QStringLiteral("ANO"));
    // The graph and, where the template names its place, the histogram.
    QCOMPARE(facts[QStringLiteral("images")].toArray().size(), 2);

    // With --den, one workbook per session in the folder given, named as the window names them.
    const QString day_folder = folder->filePath(QStringLiteral("den"));
    QVERIFY(QDir().mkpath(day_folder));
    // exit_nok comes from the rejected session of that day and does not stop the output: both
    // sessions still get their workbook and PDF.
    QCOMPARE(run({QStringLiteral("--den"), QStringLiteral("2024-03-11"), QStringLiteral("--xlsx"),
                  day_folder, QStringLiteral("--pdf"), day_folder})
                 .exit_code,
             exit_nok);
    // entryList() sorts by name, which puts the NOK files first. The whole list is compared, so a
    // temporary file left behind would fail the test too.
    QCOMPARE(QDir(day_folder).entryList(QDir::Files),
             (QStringList{QStringLiteral("NOK-1.pdf"), QStringLiteral("NOK-1.xlsx"),
                          QStringLiteral("OK-1.pdf"), QStringLiteral("OK-1.xlsx")}));
}

// The console's seals are checked with its key: an untouched session is clean, a changed weighing
// is told with its number, and changed records never pass, whatever their figures say.
void test_protocol_command::sealed_records_are_checked_with_the_key_beside_the_ini() {
    // A new folder replaces the one from init(), whose sessions were stored before any sealing was
    // started.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(ini_folder()));
    write_ini("[PROGRAM]\nCISLO=1\n");
    {
        TData_modul data(read_database_location(ini_folder()), 1);
        // Sealing must start before the sessions are seeded, so that they are stored under the new
        // key. The key is written beside the initialisation file, which is where the program is
        // expected to look for it.
        data.start_sealing(create_seal_key(seal_key_path(ini_folder())));
        seed_command_sessions(data);
    }
    const command_run clean = run({accepted_reference, QStringLiteral("--json")});
    QCOMPARE(clean.err, QString());
    QCOMPARE(clean.exit_code, exit_ok);
    const QJsonObject intact =
        QJsonDocument::fromJson(clean.out.toUtf8()).object()[QStringLiteral("records")].toObject();
    QCOMPARE(intact[QStringLiteral("state")].toString(), QStringLiteral("clean"));
    QCOMPARE(intact[QStringLiteral("changed")].toInt(), 0);
    // The JSON carries the seal in full, 64 characters, while the text output below is only
    // required to show its first eight.
    QCOMPARE(intact[QStringLiteral("last_seal")].toString().size(), 64);
    const command_run text = run({accepted_reference});
    QVERIFY2(text.out.contains(QStringLiteral("Záznamy: Záznamy neporušené\n")),
             qPrintable(text.out));
    QVERIFY2(text.out.contains(QStringLiteral("Pečeť záznamů: ") +
                               intact[QStringLiteral("last_seal")].toString().left(8)),
             qPrintable(text.out));

    // The second continuous weighing made lighter behind the program's back.
    {
        TData_modul data(read_database_location(ini_folder()), 1);
        // The row is altered by a plain statement and nothing seals it again, so the stored net of
        // 500.5 no longer agrees with what was sealed for 501.
        data.Obecne_dotazy.open(QStringLiteral(
            "UPDATE vazeni SET Netto = 500.5 WHERE reference = 'OK-1' AND Netto = 501"));
    }
    const command_run changed = run({accepted_reference, QStringLiteral("--json")});
    QCOMPARE(changed.exit_code, exit_nok);
    const QJsonObject report = QJsonDocument::fromJson(changed.out.toUtf8()).object();
    QCOMPARE(report[QStringLiteral("verdict")].toString(), QStringLiteral("INVALID"));
    QVERIFY2(run({accepted_reference})
                 .out.contains(QStringLiteral("Výsledek: NEPLATNÉ – záznamy byly změněny\n")),
             "the text names the verdict");
    const QString workbook = folder->filePath(QStringLiteral("changed.xlsx"));
    // Changed records do not prevent the workbook: it is written, and its result cell carries the
    // invalid verdict in place of the usual answer.
    QCOMPARE(run({accepted_reference, QStringLiteral("--xlsx"), workbook}).exit_code, exit_nok);
    QCOMPARE(
        cell(read_workbook(workbook), QStringLiteral("C32"))[QStringLiteral("value")].toString(),
        QStringLiteral("NEPLATNÉ – záznamy byly změněny"));
    const QJsonObject records = report[QStringLiteral("records")].toObject();
    QCOMPARE(records[QStringLiteral("state")].toString(), QStringLiteral("broken"));
    QCOMPARE(records[QStringLiteral("changed")].toInt(), 1);
    // The default of -1 keeps a missing field from being read as 0, which is the very number
    // expected here.
    QCOMPARE(records[QStringLiteral("first_changed_weighing")].toInt(-1), 0);
    QVERIFY2(records[QStringLiteral("text")].toString().startsWith(
                 QStringLiteral("Záznamy byly změněny: 1")),
             qPrintable(records[QStringLiteral("text")].toString()));
    // The other sessions of the day are untouched.
    const command_run day =
        run({QStringLiteral("--den"), QStringLiteral("2024-03-11"), QStringLiteral("--json")});
    const QJsonArray sessions = QJsonDocument::fromJson(day.out.toUtf8()).array();
    QCOMPARE(sessions.size(), 2);
    // The second session of the day is the rejected one. Its records stay clean although its
    // neighbour's are broken, so the check is made for each session separately.
    QCOMPARE(sessions[1][QStringLiteral("records")][QStringLiteral("state")].toString(),
             QStringLiteral("clean"));
}

void test_protocol_command::a_session_without_acceptance_is_judged_by_the_e_rules_data() {
    QTest::addColumn<QList<double>>("nets");
    QTest::addColumn<int>("exit_code");
    QList<double> thirty(30, 500.0);
    QTest::newRow("rules met") << thirty << exit_ok;
    // One light package is added to the thirty, giving 31. For a nominal 500 g the tolerable error
    // is 15 g, which puts T2 at 500 - 2 × 15 = 470 g, and 460 g lies below it.
    QTest::newRow("a package under T2") << (QList<double>(thirty) << 460.0) << exit_nok;
    // Three weighings, or none as in the next row, are not held against the session: both rows
    // expect exit_ok, although no sampling rule could be applied to so few.
    QTest::newRow("too few to judge") << QList<double>{500, 501, 499} << exit_ok;
    QTest::newRow("no weighing at all") << QList<double>{} << exit_ok;
}

// Without a sample weighing no acceptance was made: the session is not failed for it, and its
// exit code is that of the rules for prepackages on its continuous weighings.
void test_protocol_command::a_session_without_acceptance_is_judged_by_the_e_rules() {
    QFETCH(QList<double>, nets);
    QFETCH(int, exit_code);
    const QString reference = QStringLiteral("E-1");
    {
        TData_modul data(read_database_location(ini_folder()), 1);
        // Only a header and continuous weighings are stored. The verdict below must therefore read
        // NOT_DONE in each row, and the exit code alone tells whether the rules were met.
        insert_header(data, {.reference = reference});
        for (double net : nets)
            insert_weighing(data, reference, 0, net);
    }
    const command_run json = run({reference, QStringLiteral("--json")});
    QCOMPARE(json.exit_code, exit_code);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(report[QStringLiteral("verdict")].toString(), QStringLiteral("NOT_DONE"));
    QCOMPARE(report[QStringLiteral("result_text")].toString(), QString());
    const QJsonObject continuous = report[QStringLiteral("continuous")].toObject();
    // isNull() is false for a key that is absent, so with no weighings the figures must be present
    // as explicit nulls. A zero in their place would look like a measured value.
    for (const char* figure : {"mean_net", "mean_dev", "min_netto", "max_netto"})
        QCOMPARE(continuous[QString::fromLatin1(figure)].isNull(), nets.isEmpty());
    // A standard deviation needs at least two values: s is null in the row without weighings and a
    // number in the rows with 3, 30 and 31.
    QCOMPARE(report[QStringLiteral("e_rules")][QStringLiteral("s")].isNull(), nets.size() < 2);
    // Nor was the mean test of the acceptance reached.
    for (const char* figure : {"sample_std_dev", "mean_limit", "sample_mean"})
        QVERIFY(report[QStringLiteral("acceptance")][QString::fromLatin1(figure)].isNull());

    const command_run text = run({reference});
    QCOMPARE(text.exit_code, exit_code);
    QVERIFY2(text.out.contains(QStringLiteral("Výsledek: Statistická přejímka neprovedena\n")),
             qPrintable(text.out));
    QVERIFY2(!text.out.contains(QStringLiteral("Důvod")), qPrintable(text.out));
    // In the text output a figure without a value is a dash, matching the null in the JSON.
    if (nets.isEmpty()) {
        for (const char* line : {"  Průměr: –\n", "  Minimum: –\n", "  Maximum: –\n"})
            QVERIFY2(text.out.contains(QString::fromUtf8(line)), qPrintable(text.out));
    }
}

// A key file others may read is told with every check; one that is a link is not used, and the
// check says why and what to do.
void test_protocol_command::the_key_file_is_told_data() {
    QTest::addColumn<bool>("as_link");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("told");
    QTest::newRow("readable by its user alone")
        << false << 0600 << QStringLiteral("Záznamy neporušené");
    QTest::newRow("readable by others")
        << false << 0644
        << QStringLiteral(
               "Záznamy neporušené (pozor: soubor klíče pečetí mohou číst i jiní uživatelé)");
    // %1 stands for the path of the key, which the test inserts later because the folder does not
    // exist while the rows are built. The mode is 0600 here, so the link alone is the reason for
    // the refusal.
    QTest::newRow("a link to the key")
        << true << 0600
        << QStringLiteral("Záznamy nelze ověřit: Soubor klíče pečetí %1: je to symbolický odkaz");
}

void test_protocol_command::the_key_file_is_told() {
    QFETCH(bool, as_link);
    QFETCH(int, mode);
    QFETCH(QString, told);
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(ini_folder()));
    write_ini("[PROGRAM]\nCISLO=1\n");
    const QString key = seal_key_path(ini_folder());
    {
        TData_modul data(read_database_location(ini_folder()), 1);
        data.start_sealing(create_seal_key(key));
        seed_command_sessions(data);
    }
    // The mode is set after the key was created and before it may be moved, so the row's value
    // replaces whatever create_seal_key() gave the file, and a rename carries it along.
    QCOMPARE(::chmod(QFile::encodeName(key).constData(), static_cast<mode_t>(mode)), 0);
    if (as_link) {
        const QString moved = folder->filePath(QStringLiteral("jinde.klic"));
        // The file is moved away first because QFile::link() does not replace an existing name.
        // The key's content stays reachable through the link, so a refusal cannot come from a
        // missing key.
        QVERIFY(QFile::rename(key, moved));
        QVERIFY(QFile::link(moved, key));
    }
    const command_run command = run({accepted_reference, QStringLiteral("--json")});
    const QString text = QJsonDocument::fromJson(command.out.toUtf8())
                             .object()[QStringLiteral("records")][QStringLiteral("text")]
                             .toString();
    QVERIFY2(text == told || text.startsWith(told.arg(key)), qPrintable(text));
}

// A session weighed today and stopped as the console stops it (its closing, its START and STOP in
// the event log), then changed behind the program's back: the command, by its reference and by
// its day, tells every change.
void test_protocol_command::changes_to_a_stopped_session_are_told_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("by_day");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("told"); // how the records' check, or the error, begins

    const QString session = QStringLiteral(" WHERE reference = 'DNES-1'");
    // The bound is inclusive, so four seals go: with a highest poradi of 35, those from 32 to 35.
    // That is one for each of the three deleted weighings and one for the closing.
    const QStringList last_three{"DELETE FROM vazeni WHERE rowid IN (SELECT rowid FROM vazeni" +
                                     session + " ORDER BY rowid DESC LIMIT 3)",
                                 "DELETE FROM pecete" + session +
                                     " AND poradi >= (SELECT MAX(poradi) - 3 FROM pecete" +
                                     session + ")"};
    // Removes the session from the weighings, the headers and the seals. Its start and stop stay
    // in the event log, and the row expects the program to miss the session by name.
    const QStringList deleted{"DELETE FROM vazeni" + session,
                              "DELETE FROM vazeni_hlavicka" + session,
                              "DELETE FROM pecete" + session};
    // Makes the session look like an old one that was never sealed, then raises one net. The --den
    // row still asks for today although the header now says 2020, so the session has to be found
    // and told without relying on the header's date.
    const QStringList downgraded{
        "DELETE FROM pecete" + session,
        "UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00.000'" + session,
        "UPDATE vazeni_hlavicka SET datum = '2020-01-02 08:00:00.000'" + session,
        "UPDATE vazeni SET Netto = 505 WHERE rowid = (SELECT MIN(rowid) FROM vazeni" + session +
            ")"};
    // Each change is tried by reference and by day, since the two ways find the session
    // differently. The suffix keeps the row names apart.
    for (const bool by_day : {false, true}) {
        const char* form = by_day ? " (--den)" : " (REF)";
        QTest::addRow("untouched%s", form)
            << QStringList{} << by_day << exit_ok << QStringLiteral("Záznamy neporušené");
        QTest::addRow("the last weighings, their seals and the closing deleted%s", form)
            << last_three << by_day << exit_nok
            << QStringLiteral("Záznamy byly změněny: chybí vážení");
        QTest::addRow("every seal deleted, the dates moved, a net raised%s", form)
            << downgraded << by_day << exit_nok
            << QStringLiteral("Záznamy byly změněny: 34 (první: záhlaví relace), chybí vážení");
        QTest::addRow("a date with text after it%s", form)
            << QStringList{"UPDATE vazeni SET Datum_cas = Datum_cas || ' x' WHERE rowid = "
                           "(SELECT MIN(rowid) FROM vazeni" +
                           session + ")"}
            << by_day << exit_nok << QStringLiteral("Záznamy byly změněny: 1 (první: vážení č. 0)");
        // This is exit_error, not exit_nok: with a header value that cannot be read as its column
        // demands, no report is made, and the message names the column and the value.
        QTest::addRow("a fraction in the header's lot%s", form)
            << QStringList{"UPDATE vazeni_hlavicka SET Max_hod_produkce = 300.5" + session}
            << by_day << exit_error
            << QStringLiteral("Záznamy byly změněny: záhlaví relace má ve sloupci "
                              "„max_hod_produkce“ hodnotu „300.5“");
        QTest::addRow("the whole session deleted%s", form)
            << deleted << by_day << exit_error
            << QStringLiteral("Záznamy byly změněny: relace „DNES-1“ chybí");
    }
}

void test_protocol_command::changes_to_a_stopped_session_are_told() {
    QFETCH(QStringList, changes);
    QFETCH(bool, by_day);
    QFETCH(int, exit_code);
    QFETCH(QString, told);

    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(ini_folder()));
    write_ini("[PROGRAM]\nCISLO=1\n");
    const QString reference = QStringLiteral("DNES-1");
    {
        TData_modul data(read_database_location(ini_folder()), 1);
        // The order follows a real session: sealing on, start event, weighings, closing, stop
        // event. The stop event repeats the closing in the log, outside the table of seals, so
        // deleting seals does not erase that trace.
        data.start_sealing(create_seal_key(seal_key_path(ini_folder())));
        data.events().record(event_kind::session_start,
                             QStringLiteral("Váha 2, reference „DNES-1“, výrobek „Cukr“, "
                                            "pracovník Jana Nováková"));
        // The present time is used because the --den rows ask for the current date.
        seed_accepted(data, reference, QDateTime::currentDateTime());
        const std::optional<record_seals::closing> closing =
            data.seals().close_session(reference, 0);
        QVERIFY(closing);
        data.events().record(event_kind::session_stop,
                             QStringLiteral("Váha 2, reference „DNES-1“") +
                                 closing_event_text(*closing));
        // The statements run in the order listed and only after the closing, as a change to a
        // finished session would. They go straight to the database, so no seal follows them.
        for (const QString& change : changes)
            data.Obecne_dotazy.open(change);
    }
    const command_run command =
        by_day ? run({QStringLiteral("--den"), QDate::currentDate().toString(Qt::ISODate),
                      QStringLiteral("--json")})
               : run({reference, QStringLiteral("--json")});
    QCOMPARE(command.exit_code, exit_code);
    // An error is told on standard error with the reference in front of it, and there is no report
    // to examine, so the JSON checks below are left out.
    if (exit_code == exit_error) {
        QVERIFY2(command.err.contains(reference + QStringLiteral(": ") + told),
                 qPrintable(command.err));
        return;
    }
    const QJsonDocument json = QJsonDocument::fromJson(command.out.toUtf8());
    const QJsonObject report = by_day ? json.array().at(0).toObject() : json.object();
    const QString text = report[QStringLiteral("records")][QStringLiteral("text")].toString();
    QVERIFY2(text.startsWith(told), qPrintable(text));
    // The first weighing as it was weighed (today, or the day the dates were moved to).
    const QString first =
        report[QStringLiteral("continuous")][QStringLiteral("first_time")].toString();
    // Only the row that moves the dates contains 2020-01-02 in its statements, and the report must
    // show that stored date. The row that appends text to a date still begins with today's.
    QVERIFY2(first.startsWith(changes.join(u' ').contains(QStringLiteral("2020-01-02"))
                                  ? QStringLiteral("2020-01-02")
                                  : QDate::currentDate().toString(Qt::ISODate)),
             qPrintable(first));
}

void test_protocol_command::database_is_left_as_it_was() {
    const QStringList before_files = QDir(ini_folder()).entryList(QDir::Files);
    // Dated a day back, so that a write would show in the modification time.
    const std::filesystem::path database = database_file().toStdString();
    std::filesystem::last_write_time(database, std::filesystem::last_write_time(database) -
                                                   std::chrono::hours(24));
    // Taken after the date was moved back, so that the test's own change of the modification time
    // is part of the starting state.
    const file_state before = state_of(database_file());
    for (const QStringList& arguments :
         {QStringList{accepted_reference, QStringLiteral("--json")},
          QStringList{rejected_reference, QStringLiteral("--xlsx"),
                      folder->filePath(QStringLiteral("p.xlsx"))},
          QStringList{QStringLiteral("--den"), QStringLiteral("2024-03-11")},
          QStringList{QStringLiteral("chybí")}}) {
        // Runs a JSON report, a workbook, a whole day and an unknown reference in turn. Their
        // results differ, so the loop only demands a normal end; -1 would mean a crash or a
        // timeout, and the comparison below would then prove little.
        const command_run command = run(arguments);
        QVERIFY2(command.exit_code >= 0, qPrintable(arguments.join(u' ')));
    }
    QCOMPARE(state_of(database_file()), before);
    // No spool, no template written into the working folder; SQLite's shared-memory index
    // of a reader may stay beside the database.
    QStringList after_files = QDir(ini_folder()).entryList(QDir::Files);
    after_files.removeAll(QStringLiteral("quilm.db-shm"));
    after_files.removeAll(QStringLiteral("quilm.db-wal"));
    QCOMPARE(after_files, before_files);
    // A write could sit in the write-ahead log and leave the database file's own bytes and date
    // unchanged, so the log must hold nothing. A missing file has size 0 for QFileInfo and passes
    // too.
    QCOMPARE(QFileInfo(database_file() + QStringLiteral("-wal")).size() > 0, false);
}

void test_protocol_command::what_is_no_regular_file_is_refused_at_once_data() {
    // Given relative to the row's folder, which does not exist yet while the rows are built; hence
    // also the {special} marker in the arguments. Rows without the marker put the pipe where the
    // program looks by itself.
    QTest::addColumn<QString>("special");       // made a named pipe, in the working folder
    QTest::addColumn<QStringList>("arguments"); // {special}: its path
    QTest::addColumn<QString>("kind");
    const QString pipe = QStringLiteral("pojmenovaná roura");
    const QString ini = QStringLiteral("XLS_INI/inicializace.ini");
    QTest::newRow("database") << QStringLiteral("XLS_INI/quilm.db")
                              << QStringList{accepted_reference} << pipe;
    QTest::newRow("initialisation file named")
        << QStringLiteral("jina.ini")
        << QStringList{accepted_reference, QStringLiteral("--ini"), QStringLiteral("{special}")}
        << pipe;
    QTest::newRow("initialisation file of the working folder")
        << ini << QStringList{accepted_reference} << pipe;
    QTest::newRow("key of the seals")
        << QStringLiteral("XLS_INI/pecete.klic") << QStringList{accepted_reference} << pipe;
    QTest::newRow("template") << QStringLiteral("XLS_INI/protokol.xlsx")
                              << QStringList{accepted_reference, QStringLiteral("--xlsx"),
                                             QStringLiteral("p.xlsx")}
                              << pipe;
    QTest::newRow("workbook written")
        << QStringLiteral("p.xlsx")
        << QStringList{accepted_reference, QStringLiteral("--xlsx"), QStringLiteral("{special}")}
        << pipe;
    QTest::newRow("PDF written") << QStringLiteral("p.pdf")
                                 << QStringList{accepted_reference, QStringLiteral("--pdf"),
                                                QStringLiteral("{special}")}
                                 << pipe;
    // Written into, /dev/null would swallow the protocol and the command would say it is saved.
    QTest::newRow("PDF into a device")
        << QString()
        << QStringList{accepted_reference, QStringLiteral("--pdf"), QStringLiteral("/dev/null")}
        << QStringLiteral("zařízení");
}

// A pipe would hold the program in its open for ever, and a pipe or a device written over
// would be replaced by a file or swallow the protocol. The program says so at once, names the
// path, ends with an error, and leaves what stands there as it is. The program runs as a child
// with a deadline: a fault shows as a failed row, not as a test that never ends.
void test_protocol_command::what_is_no_regular_file_is_refused_at_once() {
    QFETCH(QString, special);
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    const QString special_path =
        special.isEmpty() ? QStringLiteral("/dev/null") : folder->filePath(special);
    if (!special.isEmpty()) {
        // mkfifo() fails if the name is taken, so a seeded database or initialisation file has to
        // go first. Where nothing stands at the path, the failed removal has no effect.
        QFile::remove(special_path);
        QCOMPARE(::mkfifo(QFile::encodeName(special_path).constData(), 0600), 0);
    }
    arguments.replaceInStrings(QStringLiteral("{special}"), special_path);

    const command_run command = run(arguments);
    // A program held by the pipe would be killed after the time limit in run() and give -1, which
    // differs from the error code expected here.
    QCOMPARE(command.exit_code, exit_error);
    QVERIFY2(command.err.contains(special_path), qPrintable(command.err));
    QVERIFY2(command.err.contains(QStringLiteral("není obyčejný soubor, ale ") + kind),
             qPrintable(command.err));
    // stat() looks at the path without opening it, so the check itself cannot hang on the pipe.
    // The word struct is needed because a function has the same name.
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(special_path).constData(), &status), 0);
    QVERIFY(special.isEmpty() ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
}

// The application object is created before initTestCase() runs, as the locale check there
// requires, and the protocols window needs it as well. The moc file is included after the class
// because the class is declared in this source file and not in a header.
QTEST_MAIN(test_protocol_command)
#include "protocol_command_test.moc"
