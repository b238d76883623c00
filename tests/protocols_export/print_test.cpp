// SPDX-License-Identifier: GPL-3.0-or-later
// "TISK" in the protocols window: the beep, the graph picture, the export thread and what the
// operator is told, on a stored session in a real SQLite file.

#include "../process_locale.h"
#include "../protocols/protocol_seed.h"
#include "link/message_queue.h"
#include "protocols/protocol_export_print.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_export_thread.h"
#include "protocols/protocol_window.h"
#include "stations/program_settings.h"
#include "stations/terminal_commands.h"
#include "translations/program_translations.h"
#include "version/software_identity.h"
#include "widgets/dialogs.h"
#include "workbook_reader.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>

#include <memory>
#include <vector>

using namespace quilm;

namespace {

// The session most tests print. Its reference also names the files written, A17.xlsx and A17.pdf.
const QString reference = QStringLiteral("A17");

// A file that cannot be opened gives an empty array, so comparing it with an expected signature
// fails instead of crashing.
QByteArray file_start(const QString& file, int size) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

// The text of a PDF as poppler's pdftotext reads it, its runs of blanks made single.
QString pdf_text(const QString& file) {
    QProcess reader;
    // The final "-" sends the text to standard output, and -layout keeps a label and its value on
    // one line, so "Reference: A17" can be searched for as a whole.
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // waitForFinished is also false when the tool could not be started. The empty text returned
    // then would satisfy a check that something is absent, so the tests check for texts that must
    // be present first.
    if (!reader.waitForFinished(10'000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

// The pictures of a PDF as poppler's pdfimages lists them: page and the width printed, in
// inches (pixels over pixels per inch).
struct pdf_picture {
    int page = 0;
    double inches_wide = 0;
};
// An empty list stands for a failed tool as well as for a PDF without pictures; callers check the
// count before they index it.
std::vector<pdf_picture> pdf_pictures(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    if (!reader.waitForFinished(10'000) || reader.exitCode() != 0)
        return {};
    std::vector<pdf_picture> pictures;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n');
    // The first two lines are the column titles and the rule under them.
    for (const QString& line : lines.mid(2)) {
        const QStringList column = line.simplified().split(u' ');
        // The size check drops the empty last line and keeps index 12 in range. Masks are listed
        // with another type than "image" and are skipped. The width is pixels over x-ppi: 2126
        // pixels at 300 per inch are 7.09 inches.
        if (column.size() >= 14 && column[2] == QStringLiteral("image"))
            pictures.push_back({column[0].toInt(), column[3].toDouble() / column[12].toDouble()});
    }
    return pictures;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test and around each row of a
// test with data. Every run thus has its own folder, database and window, and may change files,
// settings and rows freely. The slots ending in _data only supply the rows for the test of the
// same name.
class test_protocol_print : public QObject {
    Q_OBJECT
private slots:
    // QTEST_MAIN writes the main function, so the locale is set here, before the first window
    // exists. The expected texts use the Czech decimal comma, as in "501,00g". If the check fails,
    // Qt Test runs none of the tests.
    void initTestCase() {
        QVERIFY(test::requested_locale_is_installed());
        QLocale::setDefault(QLocale(QLocale::Czech));
    }
    void init();
    void cleanup();

    void saves_the_protocol_and_says_where();
    void without_the_graph_no_picture_is_written();
    void the_pdf_shows_graph_and_histogram_across_the_page_and_a_signature_line();
    void a_failed_export_says_why_and_leaves_tisk_enabled_data();
    void a_failed_export_says_why_and_leaves_tisk_enabled();
    void a_new_evaluation_during_the_export_does_not_change_it();
    void a_nok_protocol_says_why_in_the_pdf();
    void the_result_follows_the_sessions_verdict_data();
    void the_result_follows_the_sessions_verdict();
    void under_english_the_pdf_is_english();
    void a_pdf_that_cannot_be_written_is_told_beside_the_saved_workbook();
    void vytisknout_prints_the_protocol_on_the_chosen_printer();

private:
    // Finds a control by its object name. A missing one aborts the run through qFatal, so callers
    // use the result without a null check.
    template <typename T>
    T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void evaluate(const QString& session);
    // Presses "TISK" and waits until the operator has been told the outcome.
    message_box print();
    // This path and the next end in a slash because file names are appended to them directly.
    QString ini_folder() const { return folder->filePath(QStringLiteral("XLS_INI/")); }
    QString protocols() const { return folder->filePath(QStringLiteral("protokoly/")); }
    // Pictures a print left in the folder of the INI (the graph used to stay there as graf.bmp).
    QStringList pictures_beside_the_ini() const {
        return QDir(ini_folder())
            .entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg")},
                       QDir::Files);
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TData_modul> data;
    // Tests change path_xls after the export has been installed and expect the next print to
    // follow, so the window's export must see this very object.
    program_settings settings;              // outlives the window, as the program's does
    std::unique_ptr<message_ring> tx_queue; // the print beep's way to the terminal
    std::unique_ptr<TProtokol> window;
    std::unique_ptr<box_recorder> boxes;
    // Set anew by each init from what install_protocol_export returns. It is not owned here, and
    // cleanup does not delete it.
    protocol_export_runner* runner = nullptr;
};

// The order matters: the folders come before the template and the database that lie in them, the
// rows before the evaluation that reads them, and the queue and the settings before the export
// that is given both.
void test_protocol_print::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("XLS_INI")));
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("protokoly")));
    QVERIFY(install_protocol_template(ini_folder()));
    // The pause and the count are chosen to be recognised in the beep message: 300 does not fit
    // into one byte, so its low byte alone (44) shows how it was split.
    settings = {.ini_folder = ini_folder(),
                .beep_ok = {.pause = 300, .pulse = 100, .count = 2},
                .path_xls = protocols()};
    tx_queue = std::make_unique<message_ring>();

    database_location location;
    location.name = folder->filePath(QStringLiteral("quilm.db"));
    data = std::make_unique<TData_modul>(location, 1);
    // Sealing starts before the rows are stored. The tests rely on it both ways: untouched records
    // are reported as intact, and a row altered by SQL as changed.
    data->start_sealing(seal_key::generate());
    // Plan 1: 30 first-sample weighings with one below the limit accept the lot.
    for (const QString& session : {reference, QStringLiteral("B2")}) {
        test::insert_header(*data, {.reference = session});
        // Two continuous weighings for each session, 501 and 500 g for A17 and 499 and 500 g for
        // B2. The maximum, 501 against 500, therefore tells whose figures a protocol holds.
        test::insert_weighing(*data, session, 0, session == reference ? 501 : 499);
        test::insert_weighing(*data, session, 0, 500);
        test::insert_sample(*data, session, 1, 30, 1);
    }
    window = std::make_unique<TProtokol>(*data);
    runner = &install_protocol_export(*window, *tx_queue, settings);
    boxes = std::make_unique<box_recorder>();
    window->show();
    // Mouse clicks are sent to the controls, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    evaluate(reference);
    // "TISK" must be enabled once a session has been evaluated; print() depends on it, as a click
    // on a disabled button does nothing.
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
}

// Objects go before what they were built on: the window before the queue and the database it was
// given, and the database before the folder that holds its file.
void test_protocol_print::cleanup() {
    window.reset();
    tx_queue.reset();
    boxes.reset();
    data.reset();
    folder.reset();
}

void test_protocol_print::evaluate(const QString& session) {
    child<QLineEdit>("Edit1")->setText(session);
    QTest::mouseClick(child<QPushButton>("Button4"), Qt::LeftButton);
    // Cleared straight after the click, before the wait below runs the event loop again. An export
    // outcome that arrives during that wait is therefore kept, which the test of a new evaluation
    // during an export needs.
    boxes->clear();
    // The weighings are read in a worker; the evaluation ends when they have been shown (an
    // export that ends meanwhile tells its outcome, which stays recorded).
    QTRY_VERIFY(!window->reading());
}

// Waiting for the runner is not enough: the outcome is shown only when this thread handles its
// events, hence the second wait of up to five seconds. If no box appears, an empty one is returned
// and the caller's check of the caption fails. Otherwise it is the latest box, so a test that
// prints twice clears the recorder in between.
message_box test_protocol_print::print() {
    QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton);
    runner->wait_for_all();
    if (!QTest::qWaitFor([&] { return !boxes->boxes().empty(); }, 5000))
        return {};
    return boxes->boxes().back();
}

void test_protocol_print::saves_the_protocol_and_says_where() {
    const QString protocol = protocols() + QStringLiteral("A17.xlsx");
    const message_box box = print();
    QCOMPARE(box.caption, export_saved_caption());
    QVERIFY2(box.text.contains(protocol), qPrintable(box.text));
    // One box tells of both files, the workbook and the PDF.
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    // After a saved protocol the button is disabled; after a failed export it stays enabled so
    // that the operator can press it again.
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());

    const QJsonObject facts = test::read_workbook(protocol);
    QCOMPARE(test::cell(facts, QStringLiteral("B10"))[QStringLiteral("value")].toString(),
             reference);
    // Only the two continuous weighings are counted here; the 30 sample weighings have a line of
    // their own.
    QCOMPARE(test::cell(facts, QStringLiteral("H6"))[QStringLiteral("value")].toInt(), 2);
    QCOMPARE(test::cell(facts, QStringLiteral("C32"))[QStringLiteral("value")].toString(),
             QStringLiteral("ANO"));
    // The graph, and the window's histogram below it, at the same size.
    const QJsonArray images = facts[QStringLiteral("images")].toArray();
    QCOMPARE(images.size(), 2);
    for (const QJsonValue& image : images)
        QCOMPARE(image[QStringLiteral("png")].toArray(),
                 (QJsonArray{graph_picture_pixels.width(), graph_picture_pixels.height()}));
    QCOMPARE(images[1][QStringLiteral("row")].toInt(), 55);
    // The protocol as PDF beside the workbook, with the same figures and the graph.
    const QString pdf = protocols() + QStringLiteral("A17.pdf");
    QVERIFY2(box.text.contains(pdf), qPrintable(box.text));
    // Hidden files are listed too, so a temporary file left behind by the export would show up.
    // The list is sorted by name, which puts the PDF first.
    QCOMPARE(QDir(protocols()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("A17.pdf"), QStringLiteral("A17.xlsx")}));
    const QString text = pdf_text(pdf);
    for (const char* expected :
         {"Protokol o kontrole hmotnosti balení", "Reference: A17", "Výrobek: Mouka hladká 1 kg",
          "Počet vážení: 2", "Max. hodnota: 501,00g", "Výběr č. 1", "Počet vážení: 30 z 30",
          "Počet balení pod PZO: 1", "Výsledek statistické přejímky: ANO",
          "Záznamy: Záznamy neporušené", "Pečeť záznamů:", "Program:", "SHA-256 programu"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(expected + (" in " + text)));
    // The program's identity is printed whole.
    QVERIFY2(text.contains(running_identity().executable_sha256), qPrintable(text.right(700)));
    QVERIFY(file_start(pdf, 5) == QByteArray("%PDF-"));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The dictionary of an embedded picture stands as plain text in the file, so the raw bytes can
    // be searched for it.
    QVERIFY(written.readAll().contains("/Subtype /Image"));

    QCOMPARE(pictures_beside_the_ini(), QStringList());

    // The beep goes to terminal 2, whichever scale weighed the session.
    can_message beep;
    // The queue holds what the window sent when "TISK" was pressed; no terminal is needed to read
    // it back.
    QVERIFY(tx_queue->pop(beep));
    QCOMPARE(beep.std_id, std::uint16_t{print_beep_terminal});
    QCOMPARE(beep.ext_id, command_beep);
    // The pause is 300, or 0x012C, and the first data byte carries its low half, 0x2C. Byte 4
    // carries the number of beeps.
    QCOMPARE(beep.data[0], std::uint8_t{300 & 0xFF});
    QCOMPARE(beep.data[4], std::uint8_t{2});
}

// The check box governs both pictures: without it the workbook has neither the graph nor the
// histogram, while the protocol itself is saved as usual.
void test_protocol_print::without_the_graph_no_picture_is_written() {
    child<QCheckBox>("CheckBox1")->setChecked(false);
    QCOMPARE(print().caption, export_saved_caption());
    QCOMPARE(pictures_beside_the_ini(), QStringList());
    const QJsonObject facts = test::read_workbook(protocols() + QStringLiteral("A17.xlsx"));
    QVERIFY(facts[QStringLiteral("images")].toArray().isEmpty());
}

void test_protocol_print::the_pdf_shows_graph_and_histogram_across_the_page_and_a_signature_line() {
    QCOMPARE(print().caption, export_saved_caption());
    const QString pdf = protocols() + QStringLiteral("A17.pdf");
    // A4 with margins of 15 mm leaves 180 mm (7.09 in) across; the graph, then the histogram,
    // each take all of it (the graph once was a thumbnail of less than half).
    const std::vector<pdf_picture> pictures = pdf_pictures(pdf);
    // The count is checked first because the lines below index both pictures, and pdf_pictures
    // returns an empty list when its tool fails.
    QCOMPARE(pictures.size(), std::size_t{2});
    for (const pdf_picture& picture : pictures)
        QVERIFY2(picture.inches_wide > 7.0 && picture.inches_wide < 7.2,
                 qPrintable(QString::number(picture.inches_wide)));
    // The histogram may stand on the graph's page or on a later one, but not before it.
    QVERIFY(pictures[0].page <= pictures[1].page);
    // The inspector's line closes the protocol, after the pictures.
    const QString text = pdf_text(pdf);
    // pdf_text trims blanks and the form feed that ends a page, so the signature line really is
    // the end of the text.
    QVERIFY2(text.endsWith(QStringLiteral("Kontroloval (jméno, datum, podpis):")),
             qPrintable(text.right(300)));
}

// The temporary folder is new for each row, so the reasons name it by the placeholders {ini} and
// {protocols}, which the test replaces. A reason may stop short of the message's end, since it is
// only searched for inside the box's text.
void test_protocol_print::a_failed_export_says_why_and_leaves_tisk_enabled_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("template missing") << "template missing"
                                      << "Šablona protokolu {ini}protokol.xlsx nebyla nalezena.";
    QTest::newRow("sheet missing")
        << "sheet missing"
        << "Šablona protokolu {ini}protokol.xlsx nemá list \"Protokol\".";
    QTest::newRow("template broken") << "template broken"
                                     << "Šablona protokolu {ini}protokol.xlsx není platný sešit";
    QTest::newRow("folder missing") << "folder missing"
                                    << "Protokol nelze uložit do souboru {protocols}A17.xlsx";
    // The settings may name the folder relative to the working folder; the operator is told
    // where that is.
    QTest::newRow("folder missing, named relative")
        << "relative folder missing" << "Protokol nelze uložit do souboru {protocols}A17.xlsx";
}

void test_protocol_print::a_failed_export_says_why_and_leaves_tisk_enabled() {
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    const QString template_file = ini_folder() + protocol_template_name;
    QString target_folder = protocols();
    if (cause == u"template missing") {
        QVERIFY(QFile::remove(template_file));
    } else if (cause == u"sheet missing") {
        // The good template installed by init is removed first, so that the fixture takes its
        // place under the same name.
        QVERIFY(QFile::remove(template_file));
        test::make_fixture(QStringLiteral("no_protokol"), template_file);
    } else if (cause == u"template broken") {
        QVERIFY(QFile::remove(template_file));
        test::make_fixture(QStringLiteral("broken"), template_file);
    } else {
        // Both folder causes come through here. The folder is never created, and target_folder
        // keeps its absolute path even when the setting is made relative below.
        target_folder = folder->filePath(QStringLiteral("chybi/"));
        settings.path_xls = target_folder;
    }
    // The working folder belongs to the whole process, so it is remembered here and must be put
    // back for the tests that follow.
    const QString working_folder = QDir::currentPath();
    if (cause == u"relative folder missing") {
        QVERIFY(QDir::setCurrent(folder->path()));
        // The setting is relative now, but the message is still compared with the absolute
        // target_folder.
        settings.path_xls = QStringLiteral("chybi/");
    }

    const message_box box = print();
    // Restored before the checks, because a failing QCOMPARE or QVERIFY returns from the test at
    // once.
    QDir::setCurrent(working_folder);
    QCOMPARE(box.caption, export_failed_caption());
    QVERIFY2(box.text.startsWith(QStringLiteral("Protokol nebyl uložen. ")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QString(reason)
                                   .replace(QStringLiteral("{ini}"), ini_folder())
                                   .replace(QStringLiteral("{protocols}"), target_folder)),
             qPrintable(box.text));
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
    // A failed export leaves no half-written file behind, hidden ones included. For a folder that
    // does not exist the list is empty as well.
    QCOMPARE(QDir(target_folder).entryList(QDir::Files | QDir::Hidden), QStringList());

    // With the cause gone, the next press writes the protocol.
    QFile::remove(template_file);
    install_protocol_template(ini_folder());
    settings.path_xls = protocols();
    // Without this the box of the failed export would end the wait in print() at once and could be
    // taken for the new outcome.
    boxes->clear();
    QCOMPARE(print().caption, export_saved_caption());
}

// The export has to work on what was evaluated when the button was pressed. B2 is evaluated right
// after the click, so an export that read the window later would write reference B2 and a maximum
// of 500,00g.
void test_protocol_print::a_new_evaluation_during_the_export_does_not_change_it() {
    QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton);
    evaluate(QStringLiteral("B2"));
    runner->wait_for_all();
    QVERIFY(QTest::qWaitFor([&] { return !boxes->boxes().empty(); }, 5000));
    const QJsonObject facts = test::read_workbook(protocols() + QStringLiteral("A17.xlsx"));
    QCOMPARE(test::cell(facts, QStringLiteral("B10"))[QStringLiteral("value")].toString(),
             reference);
    QCOMPARE(test::cell(facts, QStringLiteral("H11"))[QStringLiteral("value")].toString(),
             QStringLiteral("501,00g"));
}

void test_protocol_print::a_nok_protocol_says_why_in_the_pdf() {
    test::insert_header(*data, {.reference = QStringLiteral("C3")});
    test::insert_weighing(*data, QStringLiteral("C3"), 0, 500);
    // 29 first-sample weighings where the plan asks for 30, none of them defective: the refusal
    // comes from the number alone, and the reason printed must say so.
    test::insert_sample(*data, QStringLiteral("C3"), 1, 29, 0);
    evaluate(QStringLiteral("C3"));
    boxes->clear();
    QCOMPARE(print().caption, export_saved_caption());
    const QString text = pdf_text(protocols() + QStringLiteral("C3.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Výsledek statistické přejímky: NE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Důvod: Špatný počet návažek prvního výběru")),
             qPrintable(text));
}

// The workbook's result cell and the PDF's result line say what the window says: nothing in
// the cell and "neprovedena" in the PDF for an acceptance not made, the records' verdict for
// changed records, and no continuous figure a session without continuous weighings lacks.
void test_protocol_print::the_result_follows_the_sessions_verdict_data() {
    QTest::addColumn<int>("continuous");
    QTest::addColumn<int>("first_sample");
    QTest::addColumn<QString>("tampering");
    QTest::addColumn<QString>("c32"); // empty: the template's own cell
    QTest::addColumn<QStringList>("in_pdf");
    QTest::addColumn<QString>("not_in_pdf");
    const QString invalid = QStringLiteral("NEPLATNÉ – záznamy byly změněny");
    QTest::newRow("no sample weighing")
        << 3 << 0 << QString() << QString()
        << QStringList{QStringLiteral("Výsledek statistické přejímky: Statistická přejímka "
                                      "neprovedena")}
        << QStringLiteral("Důvod: Špatný");
    // 30 sample weighings without a defect would be accepted. The altered weights must replace
    // that ANO with the records' verdict, in the cell and in the PDF alike.
    QTest::newRow("changed records")
        << 2 << 30 << QStringLiteral("UPDATE vazeni SET Netto = 470 WHERE reference = 'D4'")
        << invalid << QStringList{QStringLiteral("Výsledek statistické přejímky: ") + invalid}
        << QStringLiteral("Výsledek statistické přejímky: ANO");
    // A dash stands where no figure exists. The text that must not appear, "Min. hodnota: 0", is
    // what an unset minimum printed as a number would give.
    QTest::newRow("no continuous weighing")
        << 0 << 30 << QString() << QStringLiteral("ANO")
        << QStringList{QStringLiteral("Průměr vážení Qn: –"), QStringLiteral("Min. hodnota: –"),
                       QStringLiteral("Max. hodnota: –")}
        << QStringLiteral("Min. hodnota: 0");
}

void test_protocol_print::the_result_follows_the_sessions_verdict() {
    QFETCH(int, continuous);
    QFETCH(int, first_sample);
    QFETCH(QString, tampering);
    QFETCH(QString, c32);
    QFETCH(QStringList, in_pdf);
    QFETCH(QString, not_in_pdf);
    const QString session = QStringLiteral("D4");
    test::insert_header(*data, {.reference = session});
    // Type 0 is the continuous weighing, so the same helper stores both kinds; a number of zero
    // leaves the session without that kind.
    test::insert_sample(*data, session, 0, continuous, 0);
    test::insert_sample(*data, session, 1, first_sample, 0);
    // The statement runs after the rows have been stored and before the session is evaluated, so
    // the evaluation meets records that were changed behind the program's back.
    if (!tampering.isEmpty())
        data->Obecne_dotazy.open(tampering);
    evaluate(session);
    boxes->clear();
    QCOMPARE(print().caption, export_saved_caption());

    const QJsonObject facts = test::read_workbook(protocols() + session + QStringLiteral(".xlsx"));
    const QJsonObject result = test::cell(facts, QStringLiteral("C32"));
    // A cell without a value may be reported as null or be missing from the facts; either means
    // that nothing was written there.
    if (c32.isEmpty())
        QVERIFY2(result[QStringLiteral("value")].isNull() ||
                     result[QStringLiteral("value")].isUndefined(),
                 qPrintable(result[QStringLiteral("value")].toString()));
    else
        QCOMPARE(result[QStringLiteral("value")].toString(), c32);
    // The cells for figures that need continuous weighings hold a dash as text, not a number that
    // could be mistaken for a result.
    if (continuous == 0) {
        for (const char* figure : {"H7", "H8", "H10", "H11"})
            QCOMPARE(
                test::cell(facts, QString::fromLatin1(figure))[QStringLiteral("value")].toString(),
                QStringLiteral("–"));
    }
    const QString text = pdf_text(protocols() + session + QStringLiteral(".pdf"));
    for (const QString& expected : in_pdf)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    // Checked last, because the empty text of a failed pdftotext would pass here; the loop above
    // has already ruled that out.
    QVERIFY2(!text.contains(not_in_pdf), qPrintable(text));
}

void test_protocol_print::under_english_the_pdf_is_english() {
    // Only the texts change language. The default locale stays Czech, so the numbers expected
    // below keep their decimal comma.
    QVERIFY(install_program_translations(*QCoreApplication::instance(),
                                         QLocale(QLocale::English, QLocale::UnitedKingdom)));
    const message_box box = print();
    // The translators are children of the application and would outlive this test. They are
    // removed before the first check, since a failing check returns at once and would leave the
    // later tests in English.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(box.caption, QStringLiteral("Protocol saved"));
    const QString text = pdf_text(protocols() + QStringLiteral("A17.pdf"));
    for (const char* expected :
         {"TNE: 15", "Min. value: 500,00g", "Max. value: 501,00g", "Weighings: 30 of 30",
          "Passes: YES", "Checked by (name, date, signature):"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(expected + (" in " + text)));
    // The blanks around "z" matter: they find the Czech "30 z 30" without matching the letter
    // inside a word.
    for (const char* czech : {"PZO", "hodnota", "Vyhovuje", "ANO", " z "})
        QVERIFY2(!text.contains(QString::fromUtf8(czech)), qPrintable(czech + (" in " + text)));
}

void test_protocol_print::a_pdf_that_cannot_be_written_is_told_beside_the_saved_workbook() {
    // A folder where the PDF would go.
    QVERIFY(QDir(protocols()).mkpath(QStringLiteral("A17.pdf")));
    const message_box box = print();
    // The workbook counts as saved, so the caption is that of success, and the same box adds why
    // the PDF is not there.
    QCOMPARE(box.caption, export_saved_caption());
    QVERIFY2(box.text.contains(protocols() + QStringLiteral("A17.xlsx")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("Protokol ve formátu PDF nelze uložit do souboru ") +
                               protocols() + QStringLiteral("A17.pdf")),
             qPrintable(box.text));
    // The export must not remove what stands in the way to make room for its file.
    QVERIFY(QFileInfo(protocols() + QStringLiteral("A17.pdf")).isDir());
}

void test_protocol_print::vytisknout_prints_the_protocol_on_the_chosen_printer() {
    auto* button = child<QPushButton>("ButtonPrint");
    QCOMPARE(button->text(), QStringLiteral("Vytisknout…"));
    QVERIFY(button->isEnabled());
    // The printer the operator would choose: here a PDF file, read back.
    const QString printed = folder->filePath(QStringLiteral("vytisk.pdf"));
    bool asked = false;
    // Stands in for the printer dialog, which would block the test. It sets up the printer it is
    // handed, and returning true means the operator confirmed. It refers to local variables of
    // this test, so it must not be called after the test has ended.
    window->set_printer_chooser([&](QPrinter& printer, QWidget*) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(asked);
    // Read straight after the click without waiting: unlike "TISK", this button has finished
    // printing when the click returns.
    const QString text = pdf_text(printed);
    QVERIFY2(text.contains(QStringLiteral("Reference: A17")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Výsledek statistické přejímky: ANO")), qPrintable(text));
    // A successful print is not announced; a box here would mean a failure was told.
    QVERIFY(boxes->boxes().empty());
    // Cancelled, nothing is printed.
    QVERIFY(QFile::remove(printed));
    // Returning false is the operator's cancel. The earlier output was deleted first, so a file
    // found afterwards could only come from this second click.
    window->set_printer_chooser([](QPrinter&, QWidget*) { return false; });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!QFile::exists(printed));
}

// Supplies main with the application object and runs the slots. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(test_protocol_print)
#include "print_test.moc"
