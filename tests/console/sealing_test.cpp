// SPDX-License-Identifier: GPL-3.0-or-later
#include "sealing_test.h"

#include "console_fixture.h"
#include "modal_boxes.h"

#include "console/program.h"
#include "console/record_sealing.h"
#include "console/startup.h"
#include "core/formats.h"
#include "db/reader_connection.h"
#include "db/seal_key.h"
#include "db/session_check.h"
#include "protocols/protocol_export_print.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_export_thread.h"
#include "protocols/protocol_window.h"
#include "protocols/records_check.h"
#include "version/software_identity.h"
#include "version/version.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <algorithm>

namespace quilm::testing {
namespace {

// Checks the sealing of records from start-up to the reading of a protocol. One test prepares a
// folder with a database and a key file in a given state, runs the whole program in it and then
// reads the event log. The others drive a console fixture: sealing is started before the session
// is weighed, since the session's seals are what they check, and the stopped session is read back
// through the protocols window. The helpers read the event log and list the spellings of the key
// that must not turn up in files, boxes or events.
enum class key_before { none, own, readable_by_others, damaged };

const QString key_caption = QStringLiteral("Klíč pečetí záznamů");

// Lists the kinds in the order of Poradi, the same order as event_texts, so an index found here
// names the same event there as long as nothing is logged between the two calls. Both use the
// shared Obecne_dotazy, so a result still open in it is replaced.
QStringList event_kinds(TData_modul& data) {
    query_dataset& q = data.Obecne_dotazy;
    q.open(QStringLiteral("SELECT Druh FROM udalosti ORDER BY Poradi"));
    QStringList kinds;
    for (q.first(); !q.eof(); q.next())
        kinds << q.value(0).toString();
    return kinds;
}

QStringList event_texts(TData_modul& data) {
    query_dataset& q = data.Obecne_dotazy;
    q.open(QStringLiteral("SELECT Text FROM udalosti ORDER BY Poradi"));
    QStringList texts;
    for (q.first(); !q.eof(); q.next())
        texts << q.value(0).toString();
    return texts;
}

// The forms of the key a careless program would write somewhere.
std::vector<QByteArray> forms_of(const QByteArray& key) {
    // Hex is given in both cases because the byte search is case-sensitive. An empty key gives
    // empty forms, which are found in any text, so a caller whose key may be empty has to skip the
    // search.
    return {key, key.toHex(), key.toHex().toUpper(), key.toBase64()};
}

} // namespace

// The state of the key file and the presence of older seals are separate columns: no file with a
// sealed database is a lost key, while no file with an unsealed one is a first start. Where the
// window does not run, the last column stays empty because the test returns before reading it.
void sealing_test::start_up_with_the_key_data() {
    QTest::addColumn<key_before>("key");
    QTest::addColumn<bool>("database_sealed"); // holds seals under a key before the start
    QTest::addColumn<box_answer>("answer");    // to a question about the key
    QTest::addColumn<bool>("window_runs");
    QTest::addColumn<QStringList>("told"); // how the key's boxes begin
    QTest::addColumn<QString>("last_sealing_event");

    QTest::newRow("first start makes the key")
        << key_before::none << false << box_answer::no << true << QStringList{}
        << "Pečetění záznamů zahájeno.";
    // An existing key is taken without a question, so no box is expected and the event is worded
    // as on a first start.
    QTest::newRow("the key of an earlier start is used")
        << key_before::own << true << box_answer::no << true << QStringList{}
        << "Pečetění záznamů zahájeno.";
    QTest::newRow("a missing key is not replaced unasked")
        << key_before::none << true << box_answer::no << false
        << QStringList{"Soubor klíče pečetí záznamů"} << QString();
    // The one row that answers yes. The older seals cannot be checked under the new key, which the
    // event says and which makes the event log come out as broken at the end of the test.
    QTest::newRow("a new key when the operator says so")
        << key_before::none << true << box_answer::yes << true
        << QStringList{"Soubor klíče pečetí záznamů"}
        << "Vytvořen nový klíč pečetí; záznamy zapečetěné dřívějším klíčem jím nelze ověřit.";
    // The key itself is intact here; just the permissions of its file stop the start.
    QTest::newRow("a key others may read ends start-up")
        << key_before::readable_by_others << true << box_answer::no << false
        << QStringList{"Soubor klíče pečetí záznamů"} << QString();
    QTest::newRow("a damaged key ends start-up")
        << key_before::damaged << true << box_answer::no << false
        << QStringList{"Klíč pečetí záznamů nelze přečíst"} << QString();
}

// Builds the folder as the row describes, runs the program in it until the timer quits it or
// start-up fails, and then compares the result, the boxes, the key file and the event log.
void sealing_test::start_up_with_the_key() {
    QFETCH(key_before, key);
    QFETCH(bool, database_sealed);
    QFETCH(box_answer, answer);
    QFETCH(bool, window_runs);
    QFETCH(QStringList, told);
    QFETCH(QString, last_sealing_event);

    QTemporaryDir folder;
    const QString ini_folder = folder.filePath(QStringLiteral("XLS_INI/"));
    QVERIFY(QDir().mkpath(ini_folder));
    QFile ini(ini_folder + QStringLiteral("inicializace.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[PROGRAM]\nCISLO=1\n");
    ini.close();
    const QString key_path = seal_key_path(ini_folder);
    database_location where;
    where.name = ini_folder + QStringLiteral("quilm.db");
    // Stays empty in the rows that start without a key file.
    QByteArray key_bytes;
    {
        // The block ends the life of this data module before run_program works on the same
        // database.
        TData_modul data(where, 1);
        // The port names a device that does not exist, so the run does not depend on an adapter
        // attached to the machine.
        data.Obecne_dotazy.open(
            QStringLiteral("UPDATE Program_nastaveni SET COM_Port = '/nonexistent/adapter'"));
        if (key != key_before::none) {
            key_bytes = create_seal_key(key_path).bytes();
        }
        // Without a key file the seals are made under a generated key that is not written to the
        // folder, which leaves a database whose key is lost. Otherwise the key just created is
        // read back from its file.
        if (database_sealed)
            data.start_sealing(key == key_before::none ? seal_key::generate()
                                                       : *read_seal_key(key_path).key);
    }
    // The file is spoiled only now, because the preparation above still had to read the key from
    // it.
    if (key == key_before::readable_by_others)
        QCOMPARE(::chmod(QFile::encodeName(key_path).constData(), 0644), 0);
    if (key == key_before::damaged) {
        // Truncating first leaves nothing of the old key behind the six bytes written.
        QFile damaged(key_path);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("kratky");
    }

    // The digest is known before the start, so that the start is recorded before the quit.
    running_identity();
    // run_program takes no path, so the prepared folder becomes the current directory for the run.
    const QString previous_directory = QDir::currentPath();
    QDir::setCurrent(folder.path());
    int result = -1;
    QStringList shown;
    {
        modal_boxes boxes(answer);
        // The timer fires only while an event loop runs. It repeats every 50 ms because a quit
        // that comes before the main loop has no effect on it, and a later one then ends the
        // program.
        QTimer quit_when_running;
        QObject::connect(&quit_when_running, &QTimer::timeout, &QCoreApplication::quit);
        quit_when_running.start(50);
        result = run_program();
        // Boxes with other captions are left out, so only what is said about the key is compared
        // with the row.
        for (const message_box& box : boxes.shown()) {
            if (box.caption == key_caption)
                shown << box.text;
        }
    }
    // Restored before the first check: a failed QCOMPARE returns at once and would leave the later
    // tests in a temporary folder that is being deleted.
    QDir::setCurrent(previous_directory);

    QCOMPARE(result, window_runs ? 0 : start_up_failed);
    // Equal sizes are established first, so that the loop below can index both lists.
    QCOMPARE(shown.size(), told.size());
    for (qsizetype i = 0; i < told.size(); ++i)
        QVERIFY2(shown[i].startsWith(told[i]), qPrintable(shown[i]));
    // Where no key was made beforehand key_bytes is empty, and the first half of the condition
    // passes without a search.
    for (const QString& text : shown)
        for (const QByteArray& form : forms_of(key_bytes))
            QVERIFY(key_bytes.isEmpty() || !text.toUtf8().contains(form));

    TData_modul data(where, 1);
    // A refused start must leave the key file as it found it: present if there was one, and not
    // created if there was none.
    if (!window_runs) {
        QCOMPARE(QFileInfo::exists(key_path), key != key_before::none);
        return;
    }
    // st_mode also carries the file type, so the mask 0777 keeps just the permissions; 0600 lets
    // the owner read and write and gives others nothing.
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(key_path).constData(), &status), 0);
    if (key != key_before::readable_by_others)
        QCOMPARE(status.st_mode & 0777, 0600U);
    const QStringList kinds = event_kinds(data);
    const QStringList texts = event_texts(data);
    // The index comes from the list of kinds and is used in the list of texts. The newest sealing
    // event is the one of this run, whatever the preparation logged before it.
    QCOMPARE(texts[kinds.lastIndexOf(QStringLiteral("sealing"))], last_sealing_event);
    // The start and the end, each with the identity of the program.
    const QString identity = identity_text(running_identity());
    QVERIFY(texts.contains(QStringLiteral("Program spuštěn: ") + identity));
    // The end must be the last event of all, so opening the database again for these checks must
    // not add one.
    QCOMPARE(texts.last(), QStringLiteral("Program ukončen: ") + identity);
    // The log of a new key checks under it; the one of the key of an earlier start too.
    reader_connection reader(data.reader_engine());
    const key_file used = read_seal_key(key_path);
    // The flag stays false, so the check is not cancelled before it has gone through the log.
    const cancel_flag go_on{false};
    const chain_verdict log = check_event_log(reader, &*used.key, 1, go_on);
    if (answer == box_answer::yes)
        QCOMPARE(log.state, chain_state::broken); // the events sealed by the key that was lost
    else
        QCOMPARE(log.state, chain_state::clean);
}

// A whole session on the console: its header and weighings are sealed and check clean, START,
// STOP, the backup and the protocol print are in the event log, and no form of the key stands in
// any file of the folder but the key's own, nor in any box or event.
void sealing_test::a_session_is_sealed_and_recorded_and_the_key_stays_in_its_file() {
    console_fixture line;
    line.add_scale(1, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    const QString ini = line.path(QStringLiteral("XLS_INI/"));
    const QString backups = line.path(QStringLiteral("zaloha/"));
    QDir().mkpath(backups);
    line.set_program_setting(QStringLiteral("Cesta_ulozeni_zalohy_DB"), backups);
    // Sealing has to begin before the session, or its header and weighings would be stored without
    // seals.
    QVERIFY(start_record_sealing(line.data(), ini));
    const QByteArray key = read_seal_key(seal_key_path(ini)).key->bytes();

    line.start_quietly();
    line.click_scale_button(7);
    line.start_session(QStringLiteral("K-1"));
    // Three packages with the scale emptied between them make three weighings, the number expected
    // below in the stop event and in the count of seals.
    for (double grams : {0.0, 521.5, 0.0, 518.25, 0.0, 524.0, 0.0})
        line.weigh(grams);
    // The session is stopped before the backup and the print, so its closing is already sealed
    // when they run.
    line.press_start_stop();
    line.form().Zlohadatabze1Click();

    line.settings().path_xls = line.path(QStringLiteral("protokoly/"));
    QDir().mkpath(line.settings().path_xls);
    QVERIFY(install_protocol_template(ini));
    TProtokol protocols(line.data());
    protocol_export_runner& printer =
        install_protocol_export(protocols, line.rings().tx_queue, line.settings());
    protocols.show();
    protocols.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("K-1"));
    protocols.Button4Click();
    // The window reads in the background, so the event loop has to run until it is done; before
    // that the evaluation is not ready to compare.
    QTRY_VERIFY(!protocols.reading());
    QCOMPARE(protocols.evaluation().records.verdict.state, chain_state::clean);
    protocols.Button3Click();
    printer.wait_for_all();
    // The file and its event are awaited with the event loop running, and the search of the folder
    // further down needs the finished protocol.
    QTRY_VERIFY(QFileInfo::exists(line.path(QStringLiteral("protokoly/K-1.xlsx"))));
    QTRY_VERIFY(event_kinds(line.data()).contains(QStringLiteral("protocol_print")));

    // Checks the session once more straight from the database, apart from the verdict the window
    // gave.
    reader_connection reader(line.data().reader_engine());
    const cancel_flag go_on{false};
    const chain_verdict session =
        check_session(reader, line.data().seals().key(), QStringLiteral("K-1"), go_on);
    QCOMPARE(session.state, chain_state::clean);
    // The mark (with its list, empty here), the header, the weighings, the closing.
    QCOMPARE(line.count_rows(QStringLiteral("pecete")), 1 + 1 + 3 + 1);
    const QStringList kinds = event_kinds(line.data());
    for (const char* kind : {"session_start", "session_stop", "backup", "protocol_print"})
        QVERIFY2(kinds.contains(QString::fromUtf8(kind)), kind);
    const QStringList texts = event_texts(line.data());
    // Just the beginning is compared, since the text goes on with the seal, which depends on the
    // key generated for this run.
    const QString stop = texts[kinds.indexOf(QStringLiteral("session_stop"))];
    QVERIFY2(stop.startsWith(QStringLiteral("Váha 7, reference „K-1“, vážení: 3, pečeť: ")),
             qPrintable(stop));

    // Nowhere but in its own file.
    line.data().Obecne_dotazy.open(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Canonical paths are compared, so a different spelling of the same path or a symbolic link
    // cannot make the key's own file look like another one.
    const QString own_file = QFileInfo(seal_key_path(ini)).canonicalFilePath();
    int files = 0;
    // Goes through the fixture's whole folder with its subfolders. The checkpoint just before has
    // moved the write-ahead log into the database file, so the search covers the latest records
    // there too.
    for (QDirIterator it(line.path(QString()), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        if (QFileInfo(file).canonicalFilePath() == own_file)
            continue;
        QFile content(file);
        QVERIFY(content.open(QIODevice::ReadOnly));
        const QByteArray bytes = content.readAll();
        for (const QByteArray& form : forms_of(key))
            QVERIFY2(!bytes.contains(form), qPrintable(file));
        ++files;
    }
    QVERIFY(files >= 4); // the database, its backup, the protocol and its graph at least
    for (const message_box& box : line.boxes().boxes())
        for (const QByteArray& form : forms_of(key))
            QVERIFY(!box.text.toUtf8().contains(form));
    for (const QString& text : texts)
        for (const QByteArray& form : forms_of(key))
            QVERIFY(!text.toUtf8().contains(form));
}

// Changes made behind the program's back to a session weighed and stopped on the console, as
// the protocols window tells them: its check of the records, or the box of a search.
void sealing_test::a_change_to_a_stopped_session_is_told_data() {
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("told"); // how the check, or the box, begins
    QTest::addColumn<int>("key_mode"); // of the key file after the session

    // The fragments begin with a space because they are appended to statements.
    const QString session = QStringLiteral(" WHERE reference = 'K-1'");
    // Weighings are numbered from 0, so of the five of the session this takes numbers 2, 3 and 4
    // and leaves 0 and 1.
    const QString last_three = QStringLiteral(" AND Typ_vazeni = 0 AND Cislo_vazeni >= 2");
    QTest::newRow("untouched") << QStringList{} << "Záznamy neporušené" << 0600;
    // The closing still states 5 weighings while 2 are left, so it is the one record counted as
    // changed, and the missing weighings are told after it.
    QTest::newRow("the last weighings deleted with their seals")
        << QStringList{"DELETE FROM vazeni" + session + last_three,
                       "DELETE FROM pecete" + session + " AND druh = 1" + last_three}
        << "Záznamy byly změněny: 1 (první: uzavření relace (vážení: 5)), chybí vážení" << 0600;
    // With the closing gone too, no remaining record is named as changed, but the missing
    // weighings must still be noticed. The parentheses keep the session condition on both halves
    // of the OR.
    QTest::newRow("the last weighings deleted with their seals and the closing")
        << QStringList{"DELETE FROM vazeni" + session + last_three,
                       "DELETE FROM pecete" + session + " AND (druh = 4 OR (druh = 1" + last_three +
                           "))"}
        << "Záznamy byly změněny: chybí vážení" << 0600;
    QTest::newRow("a date with text after it")
        << QStringList{"UPDATE vazeni SET Datum_cas = Datum_cas || ' x'" + session +
                       " AND Cislo_vazeni = 0"}
        << "Záznamy byly změněny: 1 (první: vážení č. 0)" << 0600;
    // The header and the five weighings make the 6 changed records, and the header comes first.
    // The raised net belongs to one of those five and adds nothing to the count.
    QTest::newRow("every seal deleted, the dates moved before sealing began, a net raised")
        << QStringList{"DELETE FROM pecete" + session,
                       "UPDATE vazeni SET Datum_cas = '2020-01-02 08:00:00.000'" + session,
                       "UPDATE vazeni_hlavicka SET datum = '2020-01-02 08:00:00.000'" + session,
                       "UPDATE vazeni SET Netto = 530" + session + " AND Cislo_vazeni = 1"}
        << "Záznamy byly změněny: 6 (první: záhlaví relace), chybí vážení" << 0600;
    // SQLite keeps a fraction even in a column declared INTEGER, so the update goes through and
    // the reader meets the value 1.6.
    QTest::newRow("a fraction in the header's shift")
        << QStringList{"UPDATE vazeni_hlavicka SET smena = 1.6" + session}
        << "Záznamy byly změněny: záhlaví relace má ve sloupci „smena“ hodnotu „1.6“" << 0600;
    // No record is touched, so the verdict stays good and only the warning about the file is
    // added.
    QTest::newRow("the key file made readable by others")
        << QStringList{}
        << "Záznamy neporušené (pozor: soubor klíče pečetí mohou číst i jiní "
           "uživatelé)"
        << 0644;
    // Header, weighings and seals are all gone; what still names the session is the event log.
    QTest::newRow("the whole session deleted")
        << QStringList{"DELETE FROM vazeni" + session, "DELETE FROM vazeni_hlavicka" + session,
                       "DELETE FROM pecete" + session}
        << "Záznamy byly změněny: relace „K-1“ chybí – protokol událostí" << 0600;
}

// Weighs and stops a sealed session of five packages, applies the row's changes by plain SQL, and
// then opens the protocols window on the result. The session is first listed by day and then
// searched by reference, and the finding may come in a box or in the check of the records.
void sealing_test::a_change_to_a_stopped_session_is_told() {
    QFETCH(QStringList, changes);
    QFETCH(QString, told);
    QFETCH(int, key_mode);

    console_fixture line;
    line.add_scale(1, 7);
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
    QVERIFY(start_record_sealing(line.data(), line.path(QStringLiteral("XLS_INI/"))));
    line.start_quietly();
    line.click_scale_button(7);
    line.start_session(QStringLiteral("K-1"));
    // The scale is emptied before each package, so the five readings become weighings 0 to 4, the
    // numbers the changes refer to.
    for (double grams : {521.5, 518.25, 524.0, 519.5, 522.0}) {
        line.weigh(0);
        line.weigh(grams);
    }
    line.weigh(0);
    line.press_start_stop();
    // Applied after the stop, when the closing with its count of weighings is already sealed.
    for (const QString& change : changes)
        line.data().Obecne_dotazy.open(change);
    QCOMPARE(
        ::chmod(QFile::encodeName(seal_key_path(line.path(QStringLiteral("XLS_INI/")))).constData(),
                static_cast<mode_t>(key_mode)),
        0);

    TProtokol protocols(line.data());
    protocols.show();
    // The sessions of the day list it still, gone or not.
    protocols.findChild<QCheckBox*>(QStringLiteral("CheckBox5"))->setChecked(true);
    // Both ends of the range are set to today, the day on which the session was just weighed.
    for (const char* day : {"DateTimePicker1", "DateTimePicker2"})
        protocols.findChild<QDateEdit*>(QString::fromLatin1(day))->setDate(QDate::currentDate());
    protocols.ComboBox2DropDown();
    QTRY_VERIFY(!protocols.reading());
    const auto* list = protocols.findChild<QTableView*>(QStringLiteral("DBGrid2"));
    // Only the row with the whole session deleted expects this text; there the list must hold K-1
    // as its single entry, marked as missing.
    if (told.contains(QStringLiteral("chybí – protokol událostí"))) {
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("K-1"));
        QCOMPARE(list->model()->index(0, 3).data().toString(),
                 QStringLiteral("Záznamy byly změněny: relace chybí"));
    }
    protocols.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("K-1"));
    // Remembers how many boxes there were, so that one shown before the search is not taken for
    // its answer.
    const std::size_t boxes_before = line.boxes().boxes().size();
    protocols.findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    QTRY_VERIFY(!protocols.reading());
    // A session that cannot be evaluated is told in a box.
    const auto& boxes = line.boxes().boxes();
    // When a box has told the finding, there is no evaluation to compare and the test ends here.
    // Otherwise the text of the records check must begin with it.
    if (std::any_of(boxes.begin() + static_cast<std::ptrdiff_t>(boxes_before), boxes.end(),
                    [&](const message_box& box) { return box.text.startsWith(told); }))
        return;
    const records_check& check = protocols.evaluation().records;
    QVERIFY2(records_check_text(check).startsWith(told), qPrintable(records_check_text(check)));
    // The first weighing is shown when it was weighed, whatever stands in its date.
    QCOMPARE(date_time_from_days(protocols.evaluation().results.first_time).date(),
             changes.join(u' ').contains(QStringLiteral("2020-01-02")) ? QDate(2020, 1, 2)
                                                                       : QDate::currentDate());
}

// Triggers the menu action and compares its box with a digest the test computes itself from the
// executable on disk, here the test program, so a wrong digest in the box would show.
void sealing_test::about_shows_the_running_programs_identity() {
    console_fixture line;
    line.start_quietly();
    QAction* about = line.control<QAction>("Oprogramu1");
    QVERIFY(about);
    about->trigger();
    // Exactly one box also means that the quiet start before it showed none.
    QCOMPARE(line.boxes().boxes().size(), std::size_t{1});
    const message_box& box = line.boxes().boxes().front();
    QCOMPARE(box.caption, QStringLiteral("O programu"));
    QFile executable(QCoreApplication::applicationFilePath());
    QVERIFY(executable.open(QIODevice::ReadOnly));
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(&executable);
    QVERIFY2(box.text.contains(QString::fromLatin1(digest.result().toHex())), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("Verze: ") + QString::fromUtf8(program_version)));
    QVERIFY(box.text.contains(QStringLiteral("Revize zdrojů: ")));
}

} // namespace quilm::testing
