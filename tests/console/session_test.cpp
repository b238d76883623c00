// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a scale, starting and stopping a session, and what the panel then shows.

#include "session_test.h"
#include "console_fixture.h"

#include "console/drop_down_combo.h"
#include "console/line_overview.h"
#include "console/selection.h"
#include "console/station_tile.h"
#include "link/message_queue.h"
#include "widgets/number_edit.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// Drives a console through its own widgets and compares what the operator sees with the station
// record, the stored rows, the message boxes and the messages sent. A console test fills the
// database first, then starts the form, selects a scale, fills the inputs and presses the
// start/stop button, in that order, since the steps build on each other. Each test makes its own
// fixture, so no state passes from one to the next. The proposal of a reference is also tested as
// a plain function, from a table whose column holds a vector of stored references; the declaration
// here lets Qt Test carry that type.
Q_DECLARE_METATYPE(std::vector<quilm::stored_reference>)

namespace quilm::testing {
namespace {

// No header is stored under it at first, so a start with it makes a new one unless the test adds
// the header beforehand.
const QString reference = QStringLiteral("2026-L1");

// Two scales with the same number 7, then scale 2; product "Mouka" and worker "Novák".
void prepare_line(console_fixture& line) {
    // The first argument is the number of the Vaha button, the second the scale number that the
    // button and the panel show. The shared 7 is deliberate: it lets the tests see which of two
    // equal numbers is selected.
    line.add_scale(1, 7);
    line.add_scale(2, 7);
    line.add_scale(3, 2);
    // Has to stay the first product added: tests that store a header with product id 1 mean this
    // one.
    line.add_product(QStringLiteral("Mouka"));
    line.add_worker(QStringLiteral("Jan"), QStringLiteral("Novák"));
}

} // namespace

// Qt Test calls this once before the first test. The expected figures are written with a decimal
// comma, such as "490,75g", so the locale must be set before a console formats anything.
void session_test::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void session_test::selecting_a_scale_data() {
    QTest::addColumn<int>("button");
    // Index into the stations, counted from 0, while the buttons count from 1: button 3 is station
    // 2.
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first of two scales numbered 7") << 1 << 0 << "Váha číslo: 7";
    // The selection goes by scale number and the first match wins, so button 2 ends at station 0
    // and not at station 1.
    QTest::newRow("second scale numbered 7 shows the first") << 2 << 0 << "Váha číslo: 7";
    QTest::newRow("scale 2") << 3 << 2 << "Váha číslo: 2";
}

void session_test::selecting_a_scale() {
    QFETCH(int, button);
    QFETCH(int, station);
    QFETCH(QString, caption);
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    auto* panel = line.control<QGroupBox>("GroupBox1");
    // No scale is chosen at start-up. Checking this first shows that the later visible panel comes
    // from the click.
    QVERIFY(panel->isHidden());
    QCOMPARE(line.control<QToolButton>("Vaha2")->text(), QStringLiteral("Váha  7"));
    // Asks whether the button would show within the form, which holds even while the form itself
    // is not on the screen. Three scales are configured, so the fourth button is the first one
    // left out.
    QVERIFY(line.control<QToolButton>("Vaha3")->isVisibleTo(&line.form()));
    QVERIFY(!line.control<QToolButton>("Vaha4")->isVisibleTo(&line.form()));

    line.click_scale_button(button);
    QCOMPARE(line.selected_station(), station);
    QVERIFY(!panel->isHidden());
    QCOMPARE(panel->title(), caption);
    QCOMPARE(line.control<QPushButton>("BitBtn1")->text(), QStringLiteral("START"));
}

void session_test::button_without_station_hides_the_panel() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    // Selects a real scale first, so that there is a selection to lose and a visible panel to
    // hide; from the start-up state the panel would be hidden anyway.
    line.click_scale_button(3);
    // The click takes the scale number from the button's caption, not from its position. With 99
    // in the caption no station matches, although button 1 still has one behind it.
    line.control<QToolButton>("Vaha1")->setText(QStringLiteral("Váha  99"));
    line.click_scale_button(1);
    QCOMPARE(line.selected_station(), -1);
    QVERIFY(line.control<QGroupBox>("GroupBox1")->isHidden());
}

void session_test::start_refused_data() {
    // Index in the shift box, counted from 0; -1 leaves the box without a choice.
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("caption");
    // Three captions tell the refusals apart: an input left empty, a name that matches no product
    // or worker, and a reference already stored for another scale or product.
    const QString missing = QStringLiteral("Nelze zapnout měření");
    const QString selection = QStringLiteral("Chyba výběru");
    QTest::newRow("no shift") << -1 << "Mouka"
                              << "Novák" << reference << "S-1" << missing;
    QTest::newRow("no product") << 0 << ""
                                << "Novák" << reference << "S-1" << missing;
    QTest::newRow("no worker") << 0 << "Mouka"
                               << "" << reference << "S-1" << missing;
    QTest::newRow("no reference") << 0 << "Mouka"
                                  << "Novák"
                                  << ""
                                  << "S-1" << missing;
    QTest::newRow("no batch") << 0 << "Mouka"
                              << "Novák" << reference << "" << missing;
    // "Nováková" begins with the stored "Novák", and "Mouk" below is the beginning of the stored
    // "Mouka". Neither may pass, so the name has to match as a whole in both directions.
    QTest::newRow("unknown worker") << 0 << "Mouka"
                                    << "Nováková" << reference << "S-1" << selection;
    QTest::newRow("unknown product") << 0 << "Mouk"
                                     << "Novák" << reference << "S-1" << selection;
    // The text is the key of a header that start_refused stores; the two must be spelled alike, or
    // the row would start a new session.
    QTest::newRow("reference of another scale") << 0 << "Mouka"
                                                << "Novák"
                                                << "elsewhere"
                                                << "S-1"
                                                << "Chyba reference";
    QTest::newRow("reference of another product") << 0 << "Mouka"
                                                  << "Novák"
                                                  << "other product"
                                                  << "S-1"
                                                  << "Chyba reference";
}

void session_test::start_refused() {
    QFETCH(int, shift);
    QFETCH(QString, product);
    QFETCH(QString, worker);
    QFETCH(QString, reference);
    QFETCH(QString, batch);
    QFETCH(QString, caption);
    console_fixture line;
    prepare_line(line);
    const int product_id = line.add_product(QStringLiteral("Cukr"));
    // Each of these headers differs in one respect from what the row enters: this one has the
    // right product but scale 2, the next has scale 7 but the product "Cukr". A refusal can so be
    // traced to the one field that differs.
    line.add_header(QStringLiteral("elsewhere"), 2, 1, 1, QStringLiteral("B"), 10);
    line.add_header(QStringLiteral("other product"), 7, product_id, 1, QStringLiteral("B"), 10);
    line.start_quietly();
    line.click_scale_button(1);
    // Counted after the two headers above are in, so that the comparison at the end shows the
    // refused start wrote none.
    const int headers = line.count_rows(QStringLiteral("vazeni_hlavicka"));

    line.fill_inputs(shift, product, worker, reference, batch, 40);
    line.press_start_stop();

    QCOMPARE(line.boxes().boxes().size(), std::size_t(1));
    QCOMPARE(line.boxes().boxes().front().caption, caption);
    QVERIFY(!line.stations()[0].running);
    QCOMPARE(line.count_rows(QStringLiteral("vazeni_hlavicka")), headers);
    // Every input is cleared, not only the one that was missing.
    QCOMPARE(line.control<drop_down_combo>("ComboBox2")->currentText(), QString());
    QCOMPARE(line.control<drop_down_combo>("ComboBox3")->currentText(), QString());
    QCOMPARE(line.control<drop_down_combo>("ComboBox1")->currentText(), QString());
    QCOMPARE(line.text_of("Edit1"), QString());
    QCOMPARE(line.text_of("Edit2"), QString());
    // A number edit is cleared to 0, not to an empty text; the 40 entered above must be gone.
    QCOMPARE(line.text_of("PBNumEdit6"), QStringLiteral("0"));
    // The refusal leaves the terminal's two lines on the text of a scale that is switched off.
    QCOMPARE(line.stations()[0].line1_text, QStringLiteral("Vazeni je:"));
    QCOMPARE(line.stations()[0].line2_text, QStringLiteral("vypnuto"));
}

void session_test::start_of_a_new_reference_stores_its_header() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    // With 1000 the first sample is 50 packages, with 300 it is 30 as in the tests below. The 50
    // checked later therefore shows that the plan was made from this edit.
    line.control<number_edit>("PBNumEdit1")->set_value(1000);
    // The apostrophes would end a string literal in SQL joined from text. The header has to be
    // stored and found again under exactly this reference.
    const QString quoted = QStringLiteral("L1 'noc'");
    line.fill_inputs(1, QStringLiteral("Mouka"), QStringLiteral("Novák"), quoted,
                     QStringLiteral("S-9"), 120);
    line.press_start_stop();

    QVERIFY(line.boxes().boxes().empty());
    const vaha& station = line.stations()[0];
    QVERIFY(station.running);
    // The chosen index 1 is stored as shift 2: the index counts from 0, the shifts from 1.
    QCOMPARE(station.shift, 2);
    QCOMPARE(station.range_low, 455.0);
    QCOMPARE(station.range_high, 620.0);
    // The session's plan follows the edit, and the header keeps the lot size weighed to.
    QCOMPARE(station.samples[0].size, 50);
    QCOMPARE(line.header_value(quoted, QStringLiteral("Max_hod_produkce")).toInt(), 1000);
    QCOMPARE(line.header_value(quoted, QStringLiteral("cislo_vahy")).toInt(), 7);
    // The inputs give the surname alone; the first name is looked up in the worker's row and
    // copied into the header.
    QCOMPARE(line.header_value(quoted, QStringLiteral("Osoba_jmeno")).toString(),
             QStringLiteral("Jan"));
    QCOMPARE(line.header_value(quoted, QStringLiteral("Velikost_sarze")).toInt(), 120);
    QCOMPARE(line.control<QPushButton>("BitBtn1")->text(), QStringLiteral("STOP"));
    // A running session locks its inputs but leaves the weighing type free to change, and the
    // scale's button turns red.
    QVERIFY(!line.control<QLineEdit>("Edit1")->isEnabled());
    QVERIFY(line.control<QRadioButton>("RadioButton2")->isEnabled());
    QCOMPARE(line.control<QToolButton>("Vaha1")->palette().color(QPalette::ButtonText),
             QColor(Qt::red));
    QCOMPARE(station.line1_text, QStringLiteral("Poc. vazeni:0"));
    QCOMPARE(station.line2_text, QStringLiteral("Odchylka:0,00g"));
}

void session_test::continued_reference_takes_its_header() {
    console_fixture line;
    prepare_line(line);
    line.add_worker(QStringLiteral("Eva"), QStringLiteral("Malá"));
    // The stored shift 3, batch "B-77" and 250 differ on purpose from what is entered below (index
    // 0, "X" and 10), so the panel shows which side wins.
    line.add_header(reference, 7, 1, 3, QStringLiteral("B-77"), 250);
    line.add_weighing(reference, 0, 0, 499, 500);
    line.add_weighing(reference, 1, 0, 501, 499);
    line.start_quietly();
    line.click_scale_button(1);
    line.fill_inputs(0, QStringLiteral("Mouka"), QStringLiteral("Malá"), reference,
                     QStringLiteral("X"), 10);
    // Also set against the header, which holds 300: were the edit followed, the first sample would
    // be 50 packages instead of 30.
    line.control<number_edit>("PBNumEdit1")->set_value(1000);
    line.press_start_stop();

    QVERIFY(line.boxes().boxes().empty());
    QVERIFY(line.stations()[0].running);
    // The session continues under the stored header; a second row for the same reference would
    // mean it had been started anew.
    QCOMPARE(line.count_rows(QStringLiteral("vazeni_hlavicka")), 1);
    // The samples are weighed to the lot size the header holds, as its protocol evaluates them.
    QCOMPARE(line.stations()[0].acceptance_lot, 300);
    QCOMPARE(line.stations()[0].samples[0].size, 30);
    QCOMPARE(line.text_of("PBNumEdit1"), QStringLiteral("300"));
    QCOMPARE(line.control<drop_down_combo>("ComboBox1")->currentText(), QStringLiteral("Směna 3"));
    QCOMPARE(line.text_of("Edit2"), QStringLiteral("B-77"));
    QCOMPARE(line.text_of("PBNumEdit6"), QStringLiteral("250"));
    // The two weighings stored before the start are counted, so the session goes on from 2 and not
    // from 0.
    QCOMPARE(line.text_of("Label15"), QStringLiteral("2"));
    QCOMPARE(line.stations()[0].line1_text, QStringLiteral("Poc. vazeni:2"));
}

void session_test::typed_shift_is_stored_as_shift_0() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    line.fill_inputs(-1, QStringLiteral("Mouka"), QStringLiteral("Novák"), reference,
                     QStringLiteral("S-1"));
    // Sets the text without choosing an entry, so the index stays -1. The start is accepted
    // because the text is not empty, unlike in the "no shift" row, but the shift is the index plus
    // one: -1 gives 0, whatever the text says.
    line.control<drop_down_combo>("ComboBox1")->setEditText(QStringLiteral("Směna 2"));
    line.press_start_stop();
    QVERIFY(line.stations()[0].running);
    QCOMPARE(line.stations()[0].shift, 0);
    QCOMPARE(line.header_value(reference, QStringLiteral("smena")).toInt(), 0);
}

void session_test::database_error_stops_the_start() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    // Dropped after start-up and selection, so that the start of the session is the step that
    // meets the missing table. The error has to end in one box and leave the station stopped.
    line.drop_table(QStringLiteral("vazeni_hlavicka"));
    line.start_session(reference);
    QCOMPARE(line.boxes().boxes().size(), std::size_t(1));
    QCOMPARE(line.boxes().boxes().front().kind, box_kind::application_error);
    QVERIFY(!line.stations()[0].running);
    QCOMPARE(line.control<QPushButton>("BitBtn1")->text(), QStringLiteral("START"));
}

void session_test::stop_asks_first() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(reference);
    QVERIFY(line.stations()[0].running);
    // Throws away the messages sent by the start, so that the check after the refused stop sees
    // those of the stop alone.
    line.take_sent_messages();

    // The refusal comes first because it must leave the session running for the second press to
    // stop. Answered with no, the press changes nothing and sends nothing.
    line.boxes().set_answer(box_answer::no);
    line.press_start_stop();
    QCOMPARE(line.boxes().boxes().back().caption, QStringLiteral("Zastavení měření."));
    QVERIFY(line.stations()[0].running);
    QCOMPARE(line.stations()[0].reference, reference);
    QVERIFY(line.take_sent_messages().empty());

    line.boxes().set_answer(box_answer::yes);
    line.press_start_stop();
    QVERIFY(!line.stations()[0].running);
    QCOMPARE(line.stations()[0].reference, QString());
    QCOMPARE(line.stations()[0].line2_text, QStringLiteral("vypnuto"));
    QCOMPARE(line.text_of("Edit1"), QString());
    QCOMPARE(line.control<QPushButton>("BitBtn1")->text(), QStringLiteral("START"));
    QCOMPARE(line.control<QToolButton>("Vaha1")->palette().color(QPalette::ButtonText),
             QColor(Qt::black));
    // Every terminal is told its lines again: "vypnuto" for the stopped one.
    QVERIFY(!line.take_sent_messages().empty());
}

void session_test::panel_figures() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    // The figures have three states: "0,0g" and "0" without a session, a dash for a running
    // session with nothing weighed, and numbers after the first weighing.
    QCOMPARE(line.text_of("Label16"), QStringLiteral("0,0g"));
    QCOMPARE(line.text_of("Label15"), QStringLiteral("0"));

    line.start_session(reference);
    QCOMPARE(line.text_of("Label12"), QStringLiteral("500g"));
    QCOMPARE(line.text_of("Label13"), QStringLiteral("20g"));
    QCOMPARE(line.text_of("Label14"), QStringLiteral("15g"));
    // Nothing weighed yet: no mean, deviation, extremes or s, on the panel and on the tile.
    for (const char* none : {"Label16", "Label22", "Label45", "Label46", "LabelS"})
        QCOMPARE(line.text_of(none), QStringLiteral("–"));
    // Reads the mean from the overview's tile of station 0 at the time of the call, so it can be
    // compared with the panel after each step.
    const auto tile_mean = [&line] {
        return line.form()
            .findChild<line_overview*>()
            ->tile(0)
            .findChild<QLabel*>(QStringLiteral("mean"))
            ->text();
    };
    QCOMPARE(tile_mean(), QStringLiteral("průměr –"));

    // The zeros are the emptied scale between packages and count as no weighing, so five readings
    // give a count of 2. The others are gross: less the tare of 20 g, 520 is 500 g net and 501.5
    // is 481.5 g.
    for (double reading : {0.0, 520.0, 0.0, 501.5, 0.0})
        line.weigh(reading);
    QCOMPARE(line.text_of("Label15"), QStringLiteral("2"));
    // (500 + 481.5) / 2 = 490.75, which is 9.25 under the nominal 500. 481.5 g lies under T1 = 500
    // - 15 = 485 but over T2 = 470, so Label17 counts one package and LabelT2 none.
    QCOMPARE(line.text_of("Label16"), QStringLiteral("490,75g"));
    QCOMPARE(line.text_of("Label22"), QStringLiteral("-9,25g"));
    QCOMPARE(line.text_of("Label17"), QStringLiteral("1"));
    QCOMPARE(line.text_of("Label45"), QStringLiteral("481,50g"));
    QCOMPARE(line.text_of("Label46"), QStringLiteral("500,00g"));
    QCOMPARE(line.text_of("Label28"), QStringLiteral("1"));
    QCOMPARE(line.text_of("LabelT2"), QStringLiteral("0"));
    // 500 and 481.5: each 9.25 from their mean, s = 9.25 * sqrt(2).
    QCOMPARE(line.text_of("LabelS"), QStringLiteral("13,08g"));
    QCOMPARE(line.text_of("LabelE"), QStringLiteral("℮ nelze posoudit (méně než 30 balení)"));
    QCOMPARE(tile_mean(), QStringLiteral("průměr 490,75g"));

    // Sample weighings move no figure of the continuous weighing, lighter or heavier.
    line.click_weighing_type("RadioButton2");
    // Net 450 g and 540 g, one under the lowest and one over the highest weight so far. Were they
    // counted with the continuous weighings, both extremes and the mean of 490.75 would move.
    for (double reading : {470.0, 0.0, 560.0, 0.0})
        line.weigh(reading);
    QCOMPARE(line.stations()[0].samples[0].taken, 2);
    QCOMPARE(line.text_of("Label45"), QStringLiteral("481,50g"));
    QCOMPARE(line.text_of("Label46"), QStringLiteral("500,00g"));
    QCOMPARE(line.text_of("Label16"), QStringLiteral("490,75g"));
    QCOMPARE(tile_mean(), QStringLiteral("průměr 490,75g"));

    line.boxes().set_answer(box_answer::yes);
    line.press_start_stop();
    // Stopping brings back the state without a session: weights return to "0,0g" and not to the
    // dash, counts to 0, and the verdict is empty.
    for (const char* grams :
         {"Label12", "Label13", "Label14", "Label16", "Label22", "Label45", "Label46", "LabelS"})
        QCOMPARE(line.text_of(grams), QStringLiteral("0,0g"));
    for (const char* count :
         {"Label15", "Label17", "LabelT2", "Label18", "Label30", "Label33", "Label35"})
        QCOMPARE(line.text_of(count), QStringLiteral("0"));
    QCOMPARE(line.text_of("LabelE"), QString());
}

void session_test::reference_proposal_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<std::vector<stored_reference>>("stored");
    QTest::addColumn<QStringList>("weighed_elsewhere");
    QTest::addColumn<QString>("proposed");
    // A one-digit month, so that the proposal shows its leading zero: 0114, not 114. The November
    // row does the same for a one-digit day.
    const QDate day(2027, 1, 14);
    // This console's station: scale 4, product 9, line 1.
    const reference_owner other_scale{.scale_number = 5, .product_id = 9, .line = 1};
    const reference_owner other_product{.scale_number = 4, .product_id = 8, .line = 1};
    const reference_owner other_line{.scale_number = 4, .product_id = 9, .line = 2};
    const reference_owner itself{.scale_number = 4, .product_id = 9, .line = 1};
    // The line of a stored session may be absent. Scale and product then decide, and the session
    // still counts as the station's own.
    const reference_owner itself_without_line{.scale_number = 4, .product_id = 9, .line = {}};
    using stored = std::vector<stored_reference>;
    QTest::newRow("January, nothing stored") << day << stored{} << QStringList{} << "20270114";
    QTest::newRow("November") << QDate(2027, 11, 4) << stored{} << QStringList{} << "20271104";
    QTest::newRow("its own session of the day")
        << day << stored{{"20270114", itself}} << QStringList{} << "20270114";
    QTest::newRow("its own session, stored without its line")
        << day << stored{{"20270114", itself_without_line}} << QStringList{} << "20270114";
    // This row and the next two change one field each of scale, product and line. One difference
    // is enough to make the stored session another's, and the first suffix tried is -2, not -1.
    QTest::newRow("another scale's")
        << day << stored{{"20270114", other_scale}} << QStringList{} << "20270114-2";
    QTest::newRow("another product's")
        << day << stored{{"20270114", other_product}} << QStringList{} << "20270114-2";
    QTest::newRow("another line's")
        << day << stored{{"20270114", other_line}} << QStringList{} << "20270114-2";
    // The search goes on past each reference that is taken: the plain date and -2 belong to
    // others, so -3 is proposed.
    QTest::newRow("the next one taken too")
        << day << stored{{"20270114", other_scale}, {"20270114-2", other_product}} << QStringList{}
        << "20270114-3";
    // The search stops at the station's own session, even when that one already has a suffix, so
    // the session can be continued instead of a -3 being opened.
    QTest::newRow("its own suffixed session")
        << day << stored{{"20270114", other_scale}, {"20270114-2", itself}} << QStringList{}
        << "20270114-2";
    // A reference weighed on another station is passed over although its stored owner matches in
    // all three fields.
    QTest::newRow("weighed on another station")
        << day << stored{{"20270114", itself}} << QStringList{"20270114"} << "20270114-2";
}

void session_test::reference_proposal() {
    QFETCH(QDate, day);
    // Qt Test requires the type fetched to be the very type of the column, here the vector
    // declared to it at the top.
    QFETCH(std::vector<stored_reference>, stored);
    QFETCH(QStringList, weighed_elsewhere);
    QFETCH(QString, proposed);
    // Must stay equal to "itself" in the table above; with other values the rows would no longer
    // describe own and foreign sessions.
    const reference_owner station{.scale_number = 4, .product_id = 9, .line = 1};
    const QSet<QString> elsewhere(weighed_elsewhere.begin(), weighed_elsewhere.end());
    QCOMPARE(propose_reference(day, station, stored, elsewhere), proposed);
}

// The button reads the day's stored sessions in a worker and proposes the first reference no
// other scale holds; the stored sessions keep their references.
void session_test::reference_button_proposes_a_free_reference() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    const QString today = reference_for_date(QDate::currentDate());
    auto* edit = line.control<QLineEdit>("Edit1");
    // The edit is cleared first, so that any text in it afterwards is the new proposal. The click
    // returns before the worker has finished; waiting runs the event loop, which lets the result
    // reach the edit.
    const auto press_reference = [&] {
        edit->clear();
        line.control<QPushButton>("Button1")->click();
        // Empty, and so failing the comparison, should the reading never end.
        return QTest::qWaitFor([&] { return !edit->text().isEmpty(); }) ? edit->text() : QString();
    };

    line.click_scale_button(1); // scale 7
    QCOMPARE(press_reference(), today);
    line.start_session(today);
    QVERIFY(line.stations()[0].running);

    line.click_scale_button(3); // scale 2
    const QString second = press_reference();
    // Scale 7 now holds today's date as a stored reference, so scale 2 is offered the first
    // suffix.
    QCOMPARE(second, today + QStringLiteral("-2"));
    line.start_session(second);
    QVERIFY2(line.boxes().boxes().empty(), qPrintable(line.boxes().boxes().front().text));
    QVERIFY(line.stations()[2].running);

    // Stopped, scale 7 is offered its own session of the day again.
    line.click_scale_button(1);
    line.boxes().set_answer(box_answer::yes);
    line.press_start_stop();
    QCOMPARE(press_reference(), today);
    QCOMPARE(line.header_value(today, QStringLiteral("cislo_vahy")).toInt(), 7);
    QCOMPARE(line.header_value(second, QStringLiteral("cislo_vahy")).toInt(), 2);
}

// The verdict of the rules for prepackages follows the continuous weighings as they are taken:
// amber below 30 packages, green when the rules hold, red naming the rule that fails.
void session_test::panel_shows_the_rules_for_prepackages() {
    console_fixture line;
    prepare_line(line);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(reference);
    // Puts one package of the given net weight on an emptied scale: the reading of 0 separates it
    // from the package before, and the tare is added because readings are gross.
    const auto package = [&line](double net) {
        line.weigh(0);
        line.weigh(net + test_tare);
    };
    const auto verdict_colour = [&line] {
        return line.control<QLabel>("LabelE")->palette().color(QPalette::WindowText);
    };
    // One package short of the 30 the verdict needs. All weigh the same, so s is 0,00g and not a
    // dash.
    for (int i = 0; i < 29; ++i)
        package(501);
    QCOMPARE(line.text_of("LabelE"), QStringLiteral("℮ nelze posoudit (méně než 30 balení)"));
    QCOMPARE(verdict_colour(), QColor(0xCC, 0x7A, 0x00));
    QCOMPARE(line.text_of("LabelS"), QStringLiteral("0,00g"));

    package(501);
    QCOMPARE(line.text_of("LabelE"), QStringLiteral("℮ splněno"));
    QCOMPARE(verdict_colour(), QColor(0, 0x80, 0));

    // The fortieth package lies under T2 = 470 g: one in 40 under T1 is still 2.5 %, and the
    // mean (39 x 501 + 469.99) / 40 = 500.22 still holds.
    for (int i = 0; i < 9; ++i)
        package(501);
    package(469.99);
    QCOMPARE(line.text_of("LabelT2"), QStringLiteral("1"));
    // 469.99 g lies under both limits, so the one package is counted under T1 as well as under T2.
    QCOMPARE(line.text_of("Label17"), QStringLiteral("1"));
    QCOMPARE(line.text_of("LabelE"), QStringLiteral("℮ nesplněno: balení pod T2"));
    QCOMPARE(verdict_colour(), QColor(0xD0, 0, 0));
    // The terminal's second line gives way to the order to discard the package just weighed.
    QCOMPARE(line.stations()[0].line2_text, QStringLiteral("POD T2 - VYRADIT"));
}

void session_test::weighing_type_buttons_rebuild_the_counters() {
    console_fixture line;
    prepare_line(line);
    // The 30 rows added below are of type 1, the first sample. Their two packages of 480 g lie
    // under T1 = 485 and are the defects: more than c = 1, fewer than r = 3, so the sample neither
    // passes nor fails.
    line.add_header(reference, 7, 1, 1, QStringLiteral("S-1"), 100);
    // A complete first sample of 30 (plan for 300 an hour: c = 1, r = 3) with two defects:
    // the second sample has to decide.
    for (int i = 0; i < 30; ++i)
        line.add_weighing(reference, i, 1, i < 2 ? 480 : 500, 500);
    line.start_quietly();
    line.click_scale_button(1);
    line.start_session(reference);
    // A session starts in continuous weighing, even when the stored weighings of its reference are
    // all sample weighings.
    QCOMPARE(line.stations()[0].weigh_type, 0);
    // Drops the messages of the start, so that those found after the change of type come from the
    // change.
    line.take_sent_messages();

    auto* acceptance = line.control<QRadioButton>("RadioButton2");
    line.click_weighing_type("RadioButton2");
    // The stored first sample is complete and undecided, so acceptance goes on with type 2, the
    // second sample. The counts of the first are read back from the stored rows: 30 taken, 2
    // defects.
    QCOMPARE(line.stations()[0].weigh_type, 2);
    QCOMPARE(line.stations()[0].samples[0].taken, 30);
    QCOMPARE(line.stations()[0].samples[0].defects, 2);
    QCOMPARE(line.text_of("Label28"), QStringLiteral("2"));
    QCOMPARE(line.text_of("Label30"), QStringLiteral("30"));
    QCOMPARE(line.text_of("Label33"), QStringLiteral("0"));
    QCOMPARE(line.stations()[0].line1_text, QStringLiteral("Navazky c.2"));
    QCOMPARE(line.stations()[0].line2_text, QStringLiteral("Pocet 0 z 30"));
    QVERIFY(!line.take_sent_messages().empty());

    line.click_weighing_type("RadioButton1");
    QCOMPARE(line.stations()[0].weigh_type, 0);
    // Back in continuous weighing the count is 0, since the 30 stored rows belong to the sample.
    QCOMPARE(line.stations()[0].line1_text, QStringLiteral("Poc. vazeni:0"));
    QVERIFY(!acceptance->isChecked());

    // Stopped in acceptance mode, the panel keeps showing that mode and the last sample number.
    line.click_weighing_type("RadioButton2");
    line.press_start_stop();
    QVERIFY(!line.stations()[0].running);
    QVERIFY(acceptance->isChecked());
    QVERIFY(!acceptance->isEnabled());
    QCOMPARE(line.text_of("Label28"), QStringLiteral("2"));
}

} // namespace quilm::testing
