// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_window.h"

#include "../graphs/chart_area_text.h"
#include "../process_locale.h"
#include "../stations/lower_limit_cases.h"
#include "core/formats.h"
#include "db/background_reader.h"
#include "graphs/histogram_chart.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "protocol_seed.h"
#include "protocols/acceptance_evaluation.h"
#include "stations/acceptance_plan.h"
#include "stations/weighing_records.h"
#include "widgets/dialogs.h"
#include "widgets/number_edit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace quilm;
using namespace quilm::test;

namespace {

using label_texts = QList<QPair<QString, QString>>;
using point_list = std::vector<QPointF>;

// Drives the protocol window as an operator does, on a database file made anew for each test. The
// tests store sessions with the seed helpers, press the window's buttons through compute and
// ask_for_list, and then read its labels, grids, graph and histogram and the message boxes caught
// by the recorder. Reads run in a worker, so figures are checked after reading() has turned false.
// init and cleanup build and drop the members the tests share; a function ending in _data supplies
// the rows for the test whose name it carries.
const QString not_found_caption = QStringLiteral("Nebyl nalezen záznam");
const QString not_found_text = QStringLiteral(
    "Žádný záznam podle zadané REFERENCE nebyl nalezen. Zkuste znovu zadat referenci.");
const QString acceptance_caption = QStringLiteral("Chyba statistické přejímky");
// The colours for a good and a bad result, used both for the verdict and for the check of the
// seals.
const QColor green{0, 128, 0};
const QColor red{255, 0, 0};

// Seeded sessions lie in March 2024, so what the tests expect does not depend on the day they run.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Runs a read of nothing on the window's reader and waits for its value. Reads run one after
// the other and their values come back in order, so whatever an earlier read sent has arrived
// and been handled by then.
void wait_for_earlier_reads(TProtokol& window) {
    auto* reader = window.findChild<background_reader*>();
    // QVERIFY returns from the function it stands in, so a failure here leaves this helper while
    // the calling test goes on, already marked as failed.
    QVERIFY(reader != nullptr);
    bool done = false;
    reader->start([](reader_connection&, const cancel_flag&) { return 0; },
                  [&](int) { done = true; }, [](const QString& text) { QFAIL(qPrintable(text)); });
    // The value is handed over through the event loop of the window's thread, which QTRY_VERIFY
    // keeps running. `done` is captured by reference, so the function must stay here until it is
    // set.
    QTRY_VERIFY(done);
}

} // namespace

Q_DECLARE_METATYPE(point_list)

namespace QTest {
// Lets QCOMPARE print both boxes when they differ. QtTest frees the returned text with delete[],
// hence the copy made by qstrdup.
template <>
char* toString(const message_box& box) {
    // Caption and text go in through one arg call, which replaces both markers in a single pass;
    // with separate calls a marker such as %3 inside the caption would be replaced too.
    return qstrdup(QStringLiteral("kind %1, \"%2\": \"%3\"")
                       .arg(static_cast<int>(box.kind))
                       .arg(box.caption, box.text)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// The slots are run by QtTest, with init before and cleanup after each row of a test's data, so no
// row sees the sessions or the window of another.
class test_protocol_window : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(test::requested_locale_is_installed());
        // Set before the first window is made: the expected texts have a decimal comma, such as
        // 498,16g, and dates in the Czech short format.
        QLocale::setDefault(QLocale(QLocale::Czech));
    }
    void init();
    void cleanup();

    void window_has_its_captions();
    void list_by_criterion_data();
    void list_by_criterion();
    void the_list_is_asked_for_three_ways_data();
    void the_list_is_asked_for_three_ways();
    void list_shows_start_scale_product_and_count_sortable();
    void tab_goes_from_the_search_to_the_list_and_the_protocol();
    void list_by_date_range_data();
    void list_by_date_range();
    void grid_double_click_puts_reference_into_the_field();
    void accepted_session_shows_every_figure_and_ok();
    void records_are_checked_beside_the_verdict_data();
    void records_are_checked_beside_the_verdict();
    void changed_records_outweigh_a_rejected_lot();
    void session_without_sample_weighings_had_no_acceptance_data();
    void session_without_sample_weighings_had_no_acceptance();
    void rejected_session_shows_nok_and_reason_data();
    void rejected_session_shows_nok_and_reason();
    void missing_reference_evaluates_the_loaded_session_again();
    void missing_reference_on_a_fresh_window_only_says_so();
    void session_without_continuous_weighing_shows_no_average();
    void header_without_weighings_drops_the_previous_figures();
    void header_with_an_empty_column_stops_loading();
    void reopening_resets_the_evaluation();
    void a_session_of_a_day_or_more_shows_its_total_time_in_full_hours();
    void graph_shows_the_evaluated_session();
    void rules_for_prepackages_data();
    void rules_for_prepackages();
    void long_evaluation_shows_that_it_reads();
    void hiding_the_window_cancels_the_read();
    void print_button_runs_the_installed_export();
    void station_stored_session_agrees_with_the_running_figures();
    void packages_under_the_lower_limit_data();
    void packages_under_the_lower_limit();
    void query_page_data();
    void query_page();
    void query_page_reports_a_rejected_statement_data();
    void query_page_reports_a_rejected_statement();

private:
    template <typename Widget = QLabel>
    Widget* child(const char* name) const {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) {
            // Throws because the callers use the pointer at once, and because QVERIFY, which
            // returns without a value, cannot stand in a function that returns one.
            throw std::runtime_error(std::string("no control ") + name);
        }
        return widget;
    }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    QColor label_colour(const char* name) const {
        return child<QLabel>(name)->palette().color(QPalette::WindowText);
    }
    // The reads run in a worker: each action waits until what it read has been shown.
    void compute(const QString& reference) {
        // Replaces what the field holds, so an empty reference can be asked for too. An evaluation
        // that finds its session empties the field, which is why the reference is set anew for
        // each call.
        child<QLineEdit>("Edit1")->setText(reference);
        QTest::mouseClick(child<QPushButton>("Button4"), Qt::LeftButton);
        QTRY_VERIFY(!window->reading());
    }
    void ask_for_list(const QString& text) {
        child<QLineEdit>("Edit1")->setText(text);
        // The text is searched in the column chosen by the radio buttons, and in the date range if
        // CheckBox5 is checked, so a test sets those before it calls this.
        QTest::mouseDClick(child<QLineEdit>("Edit1"), Qt::LeftButton);
        QTRY_VERIFY(!window->reading());
    }
    // The kind and the text of the event log's latest event.
    QStringList last_event() const {
        query_dataset& q = data->Dotazy_vypoctu_vazeni;
        // Poradi descending puts the newest event in the first row. An empty log gives an empty
        // list, which a comparison with two expected texts would show as a difference.
        q.open(QStringLiteral("SELECT Druh, Text FROM udalosti ORDER BY Poradi DESC"));
        if (q.record_count() == 0)
            return {};
        q.first();
        return {q.value(0).toString(), q.value(1).toString()};
    }
    QStringList listed() const {
        const QAbstractItemModel* model = child<QTableView>("DBGrid2")->model();
        QStringList references;
        // Reads the rows as the view's model orders them, so the sorting tests can use it as well.
        // A grid without a model counts as an empty list.
        for (int row = 0; model && row < model->rowCount(); ++row) {
            references << model->index(row, 0).data().toString();
        }
        return references;
    }
    void check_labels(const label_texts& expected) const {
        // Stops at the first label that differs, since QCOMPARE returns from this function; the
        // labels after it are not looked at in that run.
        for (const auto& [name, text] : expected) {
            QCOMPARE(child<QLabel>(name.toLatin1().constData())->text(), text);
        }
    }
    // The accepted session of the first plan: continuous 500, 501 (plus correction), 499
    // (minus correction) over one hour, then 30 first-sample weighings with one defect.
    void seed_accepted_session(const QString& reference) {
        insert_header(*data, {.reference = reference});
        // The last argument comes back as the third series of the graph: 500, 500 and 500.5 at the
        // positions 1, 2 and 3. With the header and the 30 sample rows the session has 34 records,
        // the number told when its seals are gone.
        insert_weighing(*data, reference, 0, 500, at(11, 8, 5), 0, 500);
        insert_weighing(*data, reference, 0, 501, at(11, 8, 35), 1, 500);
        insert_weighing(*data, reference, 0, 499, at(11, 9, 5), -1, 500.5);
        insert_sample(*data, reference, 1, 30, 1);
    }

    // The window is built on the data module, and the data module keeps its file in the folder;
    // init creates them in that order and cleanup undoes it.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TData_modul> data;
    std::unique_ptr<TProtokol> window;
    std::unique_ptr<box_recorder> boxes;
};

void test_protocol_window::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    database_location location;
    location.name = folder->filePath(QStringLiteral("quilm.db"));
    data = std::make_unique<TData_modul>(location, 1);
    // Started before a test stores its first row, so that the seeded sessions are sealed. The key
    // is generated anew for each run of init.
    data->start_sealing(seal_key::generate());
    window = std::make_unique<TProtokol>(*data);
    // In place before the window is shown, so that no message box opens for real and blocks the
    // test.
    boxes = std::make_unique<box_recorder>();
    window->show();
    // Waits until the window system has shown the window, because the tests send mouse and key
    // events to its controls.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void test_protocol_window::cleanup() {
    // The window goes before the data module it works on, and the data module before the folder,
    // so that the database file is closed when the folder is deleted.
    window.reset();
    boxes.reset();
    data.reset();
    folder.reset();
}

void test_protocol_window::window_has_its_captions() {
    QCOMPARE(window->objectName(), QStringLiteral("Protokol"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Protokoly"));
    QCOMPARE(window->size(), QSize(1227, 757));
    QCOMPARE(child<QPushButton>("Button4")->text(), QStringLiteral("Výpočet"));
    QCOMPARE(child<QPushButton>("Button3")->text(), QStringLiteral("TISK"));
    // Printing needs an evaluated session, and a fresh window has none.
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());
    QVERIFY(child<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(child<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(!child<QCheckBox>("CheckBox5")->isChecked());
    // The range starts as this month so far.
    const QDate today = QDate::currentDate();
    QCOMPARE(child<QDateEdit>("DateTimePicker1")->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(child<QDateEdit>("DateTimePicker2")->date(), today);
    QCOMPARE(child<QPushButton>("ButtonHledat")->text(), QStringLiteral("Hledat"));
    // Nothing evaluated: no verdict.
    QCOMPARE(label("Label60"), QString());
    QCOMPARE(label("Label45"), QStringLiteral("Pčet záznamů:  0"));
    // The graph has its four series before there is anything to draw; an evaluation fills them
    // with points.
    QCOMPARE(window->protocol_graph().series_count(), 4);
}

void test_protocol_window::list_by_criterion_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The order is that of the headers inserted by the test. The expected lists are compared with
    // it row by row, not as sets.
    const QStringList all{"A1", "A2", "O'Neil 5", "B10%", "B1_0", "B100"};
    QTest::newRow("reference") << "RadioButton3"
                               << "A1" << QStringList{"A1"};
    QTest::newRow("part of a reference") << "RadioButton3"
                                         << "A" << QStringList{"A1", "A2"};
    QTest::newRow("reference with apostrophe") << "RadioButton3"
                                               << "O'Neil 5" << QStringList{"O'Neil 5"};
    QTest::newRow("product") << "RadioButton4"
                             << "Mouka" << QStringList{"A1", "O'Neil 5"};
    QTest::newRow("part of a product, in other case") << "RadioButton4"
                                                      << "ouk" << QStringList{"A1", "O'Neil 5"};
    QTest::newRow("product in lower case") << "RadioButton4"
                                           << "mouka" << QStringList{"A1", "O'Neil 5"};
    QTest::newRow("EAN") << "RadioButton5"
                         << "222" << QStringList{"A2"};
    // A2 has the EAN 222, but the search looks in the chosen column, so as a reference the same
    // text finds nothing.
    QTest::newRow("EAN text as reference") << "RadioButton3"
                                           << "222" << QStringList{};
    QTest::newRow("batch") << "RadioButton6"
                           << "S-01" << QStringList{"A1", "O'Neil 5"};
    QTest::newRow("empty text lists all") << "RadioButton5"
                                          << "" << all;
    // A blank is not trimmed to the empty text, which would list all six sessions; one reference
    // contains a blank.
    QTest::newRow("a blank is a text") << "RadioButton3"
                                       << " " << QStringList{"O'Neil 5"};
    // The pattern's own characters stand for themselves.
    QTest::newRow("percent sign") << "RadioButton3"
                                  << "%" << QStringList{"B10%"};
    // As a wildcard the underscore would match another character, so "1_" would also find B10% and
    // B100. Taken as itself it is found in B1_0 alone.
    QTest::newRow("underscore") << "RadioButton3"
                                << "1_" << QStringList{"B1_0"};
    // None of the references contains the character, so nothing is found, and a text made of the
    // escape character alone must not be an error either.
    QTest::newRow("escape character") << "RadioButton3"
                                      << "!" << QStringList{};
    // Put into the statement as it stands, this text would close the literal and make the
    // condition true for all rows. As a plain value it matches no reference.
    QTest::newRow("quote does not change the statement") << "RadioButton3"
                                                         << "x' OR '1'='1" << QStringList{};
}

void test_protocol_window::list_by_criterion() {
    QFETCH(QString, criterion);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    insert_header(*data, {.reference = "A1", .product = "Mouka", .ean = "111", .batch = "S-01"});
    insert_header(*data, {.reference = "A2", .product = "Cukr", .ean = "222", .batch = "S-02"});
    insert_header(*data,
                  {.reference = "O'Neil 5", .product = "Mouka", .ean = "333", .batch = "S-01"});
    // These three differ from the first three in product, EAN and batch, so they turn up in the
    // reference searches and in the unfiltered list, not in the rows for the other criteria.
    for (const char* reference : {"B10%", "B1_0", "B100"})
        insert_header(*data,
                      {.reference = reference, .product = "Sůl", .ean = "4", .batch = "S-9"});
    // A fresh window does not show the list until it is asked for.
    QVERIFY(!window->list_shown());

    child<QRadioButton>(criterion.toLatin1().constData())->setChecked(true);
    ask_for_list(text);
    QVERIFY(window->list_shown());
    QCOMPARE(listed(), expected);
    QVERIFY(boxes->boxes().empty());
}

void test_protocol_window::the_list_is_asked_for_three_ways_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Hledat") << "button";
    QTest::newRow("Enter in the field") << "enter";
    QTest::newRow("double-click into the field") << "double-click";
}

void test_protocol_window::the_list_is_asked_for_three_ways() {
    QFETCH(QString, how);
    insert_header(*data, {.reference = "A1"});
    insert_header(*data, {.reference = "B2"});
    auto* field = child<QLineEdit>("Edit1");
    // One of the two references contains B, so a list with both would show that the text of the
    // field was not used.
    field->setText("B");
    if (how == QStringLiteral("button"))
        QTest::mouseClick(child<QPushButton>("ButtonHledat"), Qt::LeftButton);
    else if (how == QStringLiteral("enter"))
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseDClick(field, Qt::LeftButton);
    // The three ways start the same read in the worker, so the wait is the same whichever was
    // used.
    QTRY_VERIFY(!window->reading());
    QVERIFY(window->list_shown());
    QCOMPARE(listed(), QStringList{"B2"});
}

void test_protocol_window::list_shows_start_scale_product_and_count_sortable() {
    // Stored first but started later, with the long product name and a single weighing, so that
    // each sorting below has an order to change or to keep.
    insert_header(*data, {.reference = "KRATKA",
                          .product = "Cukr krupice 500 g s dlouhým názvem",
                          .scale = 3,
                          .started = at(12, 9)});
    insert_header(*data,
                  {.reference = "DLOUHA", .product = "Mouka", .scale = 1, .started = at(10, 8)});
    for (int i = 0; i < 12; ++i)
        insert_weighing(*data, "DLOUHA", 0, 500, at(10, 8, i));
    insert_weighing(*data, "KRATKA", 0, 500, at(12, 9, 1));
    ask_for_list("");

    auto* grid = child<QTableView>("DBGrid2");
    const QAbstractItemModel* model = grid->model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Reference", "Datum", "Váha", "Výrobek", "Počet vážení",
                                  "Kód EAN", "Šarže"}));
    // Looks the row up by its reference because the order of the unsorted list is not what is
    // tested here. An absent reference gives -1 and with it an invalid index, whose data is empty.
    const auto row_of = [&](const QString& reference) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == reference)
                return row;
        return -1;
    };
    const int long_one = row_of("DLOUHA");
    // The start is shown through the default locale, so the expected text is made the same way,
    // not written out.
    QCOMPARE(model->index(long_one, 1).data().toString(),
             QLocale().toString(at(10, 8), QLocale::ShortFormat));
    QCOMPARE(model->index(long_one, 2).data().toInt(), 1);
    QCOMPARE(model->index(long_one, 3).data().toString(), QStringLiteral("Mouka"));
    QCOMPARE(model->index(long_one, 4).data().toInt(), 12);
    QCOMPARE(model->index(row_of("KRATKA"), 4).data().toInt(), 1);
    // A long product name is shown whole.
    const QString name = model->index(row_of("KRATKA"), 3).data().toString();
    // Measured with the grid's own font, because the width a text needs depends on it.
    QVERIFY(grid->columnWidth(3) >= grid->fontMetrics().horizontalAdvance(name));

    // Sorted by the count as a number (12 after 1), by the start as a date.
    grid->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(listed(), (QStringList{"KRATKA", "DLOUHA"}));
    grid->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(listed(), (QStringList{"DLOUHA", "KRATKA"}));
    grid->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(listed(), (QStringList{"DLOUHA", "KRATKA"}));

    // By keyboard: Enter on a listed session takes its reference and goes to "Výpočet".
    grid->setFocus();
    // Row 1 after sorting by reference is KRATKA. The current cell is in the scale column, so this
    // also shows that Enter takes the reference of the row, not the text of the cell.
    grid->setCurrentIndex(model->index(1, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QStringLiteral("KRATKA"));
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>("Button4"));
    // Enter again evaluates it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The second Enter went to the button that holds the focus, and Label65 shows the reference of
    // the session evaluated by it.
    QTRY_VERIFY(!window->reading());
    QCOMPARE(label("Label65"), QStringLiteral("KRATKA"));
}

void test_protocol_window::tab_goes_from_the_search_to_the_list_and_the_protocol() {
    window->activateWindow();
    // Without an active window there is no focus widget, and the key presses below would have
    // nothing to go to.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    child<QLineEdit>("Edit1")->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        // Each Tab goes to the widget that has the focus at that moment, so the loop follows the
        // chain as the operator's keyboard would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"ButtonHledat", "Button4", "DBGrid2", "RadioButton2"}));
}

void test_protocol_window::list_by_date_range_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QStringList>("expected");
    // Both days count whole, from the midnight that starts OD to the one that ends DO.
    QTest::newRow("OD and DO days are in")
        << QDate(2024, 3, 10) << QDate(2024, 3, 15) << "" << QStringList{"M", "D", "L", "E", "Z"};
    // Taking one day off both ends drops the sessions of the 10th and of the 15th together and
    // leaves the one of the 12th.
    QTest::newRow("the day after DO is out")
        << QDate(2024, 3, 11) << QDate(2024, 3, 14) << "" << QStringList{"L"};
    QTest::newRow("wide range") << QDate(2024, 3, 9) << QDate(2024, 3, 16) << ""
                                << QStringList{"M", "D", "L", "E", "Z"};
    QTest::newRow("same day") << QDate(2024, 3, 10) << QDate(2024, 3, 10) << ""
                              << QStringList{"M", "D"};
    // A range that ends before it starts is taken as it stands and finds nothing; the two days are
    // not swapped.
    QTest::newRow("reversed") << QDate(2024, 3, 15) << QDate(2024, 3, 10) << "" << QStringList{};
    QTest::newRow("with a product")
        << QDate(2024, 3, 9) << QDate(2024, 3, 16) << "Cukr" << QStringList{"L", "E", "Z"};
}

void test_protocol_window::list_by_date_range() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, product);
    QFETCH(QStringList, expected);
    // M starts at the midnight that opens the 10th and Z in the last minute of the 15th, so a
    // comparison that misses either end of the range loses one of them.
    insert_header(*data, {.reference = "M", .started = at(10, 0)});
    insert_header(*data, {.reference = "D", .started = at(10, 8)});
    insert_header(*data, {.reference = "L", .product = "Cukr", .started = at(12, 9)});
    insert_header(*data, {.reference = "E", .product = "Cukr", .started = at(15, 10)});
    insert_header(*data, {.reference = "Z", .product = "Cukr", .started = at(15, 23, 59)});

    // The two dates count once this box is checked; the other list tests leave it unchecked and
    // find sessions of 2024 though the range starts as the present month.
    child<QCheckBox>("CheckBox5")->setChecked(true);
    child<QDateEdit>("DateTimePicker1")->setDate(from);
    child<QDateEdit>("DateTimePicker2")->setDate(to);
    // Without a product the default criterion stays and the text is empty, so the dates alone
    // choose the sessions. With one, both conditions must hold.
    if (!product.isEmpty()) {
        child<QRadioButton>("RadioButton4")->setChecked(true);
    }
    ask_for_list(product);
    QCOMPARE(listed(), expected);
}

void test_protocol_window::grid_double_click_puts_reference_into_the_field() {
    insert_header(*data, {.reference = "A1", .product = "Mouka"});
    // The apostrophe shows that the reference reaches the field as it is stored, without an added
    // escape.
    insert_header(*data, {.reference = "B'2", .product = "Mouka"});
    child<QRadioButton>("RadioButton4")->setChecked(true);
    ask_for_list("Mouka");
    // The view's own double-click on a cell (its mouse handling is Qt's).
    auto* grid = child<QTableView>("DBGrid2");
    // Second row, second column: the reference is taken from the row, not from the cell that was
    // clicked.
    emit grid->doubleClicked(grid->model()->index(1, 1));
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QStringLiteral("B'2"));
    QVERIFY(boxes->boxes().empty());
}

void test_protocol_window::accepted_session_shows_every_figure_and_ok() {
    seed_accepted_session("R-OK");
    // The list is opened first so that the check below can show that an evaluation closes it.
    ask_for_list("");
    // The continuous figures come from three rows: mean (500 + 501 + 499) / 3 = 500 g, smallest
    // 499 g, largest 501 g, and one hour from 8:05 to 9:05. The sample has its own figures, so its
    // defect of 480 g is counted in Label30 while Label17 stays at 0.
    compute("R-OK");

    QVERIFY2(boxes->boxes().empty(), "an accepted lot asks nothing");
    QCOMPARE(label("Label60"), QStringLiteral("OK"));
    QCOMPARE(label_colour("Label60"), green);
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
    QVERIFY(!window->list_shown());
    // Emptied by the evaluation, ready for the next reference.
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QString());
    // 29 packages of 500 g and one of 480 g: s 3,65 g, limit 500 - 0.503 s = 498,16 g.
    check_labels({{"Label63", "Mouka hladká 1 kg"},
                  {"Label64", "8590001000011"},
                  {"Label65", "R-OK"},
                  {"Label12", "500,00g"},
                  {"Label13", "12,00g"},
                  {"Label14", "15,00g"},
                  {"Label66", "S-01"},
                  {"Label67", "1200"},
                  {"Label68", "Jana  Nováková"},
                  {"Label69", "2"},
                  {"Label70", "4"},
                  {"Label15", "3"},
                  {"Label16", "500,00g"},
                  {"Label22", "0,00g"},
                  {"Label17", "0"},
                  {"Label18", "1:00:00"},
                  {"Label61", "499,00g"},
                  {"Label62", "501,00g"},
                  {"Label76", "+1       -1"},
                  // 500, 501, 499: s = sqrt((0 + 1 + 1) / 2) = 1 g, Cpk (500 - 485) / 3 = 5.
                  {"LabelT2", "0"},
                  {"LabelS", "1,00g"},
                  {"LabelT1", "0,00 %"},
                  {"LabelCpk", "5,00"},
                  {"LabelE", "℮ nelze posoudit (méně než 30 balení)"},
                  {"Label52", "300"},
                  {"Label33", "30  z  30"},
                  {"Label30", "1"},
                  {"Label35", "3"},
                  {"Label28", "0  z  30"},
                  {"Label55", "0"},
                  {"Label56", "5"},
                  {"Label58", "498,16g"},
                  {"Label57", "3,65g"},
                  {"Label71", "499,33g"}});
    // The header also fills members that the labels checked above do not show, such as the
    // description of the line.
    const protocol_evaluation& e = window->evaluation();
    QCOMPARE(e.evaluated_session.description, QStringLiteral("Linka 2"));
    QCOMPARE(e.evaluated_session.acceptance_lot, 300);
    QCOMPARE(e.results.result_text, QStringLiteral("OK"));
}

void test_protocol_window::records_are_checked_beside_the_verdict_data() {
    QTest::addColumn<QString>("tampering");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("verdict_colour");
    const QString ok = QStringLiteral("OK");
    const QString invalid = QStringLiteral("NEPLATNÉ – záznamy byly změněny");
    QTest::newRow("untouched") << QString() << "Záznamy neporušené" << green << ok << green;
    // Row 1 is the first weighing stored by seed_accepted_session. The half gram would not alter
    // the decision on the lot, so the red verdict comes from the seal alone.
    QTest::newRow("netto changed")
        << "UPDATE vazeni SET Netto = 500.5 WHERE rowid = 1"
        << "Záznamy byly změněny: 1 (první: vážení č. 0)" << red << invalid << red;
    QTest::newRow("header changed")
        << "UPDATE vazeni_hlavicka SET PZO = 20"
        << "Záznamy byly změněny: 1 (první: záhlaví relace)" << red << invalid << red;
    // Sealing begun anew after the session (of 2024) was stored: it is on the list of the
    // sessions stored before, so it reads as unsealed.
    QTest::newRow("stored before sealing") << "DELETE FROM pecete"
                                           << "nezapečetěno" << QColor() << ok << green;
    // A session sealed once, whose seals are all gone, is no unsealed one whatever its dates.
    QTest::newRow("every seal deleted")
        << "DELETE FROM pecete WHERE druh < 2"
        << "Záznamy byly změněny: 34 (první: záhlaví relace)" << red << invalid << red;
}

// The check of the seals runs after "Výpočet"; changed records are told in red, and the verdict
// of a lot whose records were changed says so in red, whatever its figures say.
void test_protocol_window::records_are_checked_beside_the_verdict() {
    QFETCH(QString, tampering);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    QFETCH(QString, verdict);
    QFETCH(QColor, verdict_colour);
    seed_accepted_session("R-OK");
    if (!tampering.isEmpty())
        data->Obecne_dotazy.open(tampering);
    // Sealing is begun again with the key in use, so the missing seals, not a different key, are
    // what this row tests.
    if (tampering == QStringLiteral("DELETE FROM pecete"))
        data->start_sealing(*data->seals().key());
    compute("R-OK");
    QCOMPARE(label("records_check"), shown);
    // An invalid colour in the data stands for a text whose colour is not checked.
    if (colour.isValid())
        QCOMPARE(label_colour("records_check"), colour);
    QCOMPARE(label("Label60"), verdict);
    QCOMPARE(label_colour("Label60"), verdict_colour);
    QVERIFY(boxes->boxes().empty());
    // The check counts as done whatever it found; what it found is kept apart, in the verdict of
    // the records.
    QCOMPARE(window->evaluation().records.state, records_check::status::done);
    // A session with changed records can still be printed.
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
}

// Changed records of a lot that failed its acceptance: the verdict is the records', and the
// box that asks for more sample weighings is not shown.
void test_protocol_window::changed_records_outweigh_a_rejected_lot() {
    insert_header(*data, {.reference = "R"});
    // One weighing short of the 30 the plan asks for: with untouched records this lot gets NOK and
    // a box with the reason.
    insert_sample(*data, "R", 1, 29, 0);
    data->Obecne_dotazy.open(QStringLiteral("UPDATE vazeni SET Netto = 470 WHERE rowid = 2"));
    compute("R");
    QCOMPARE(label("Label60"), QStringLiteral("NEPLATNÉ – záznamy byly změněny"));
    QCOMPARE(label_colour("Label60"), red);
    QVERIFY(boxes->boxes().empty());
}

// Without a single sample weighing no acceptance was made: nothing failed, and nothing asks for
// sample weighings.
void test_protocol_window::session_without_sample_weighings_had_no_acceptance_data() {
    QTest::addColumn<int>("continuous");
    QTest::newRow("only continuous weighings") << 5;
    // insert_sample stores nothing for a count of 0, so this session is a header alone.
    QTest::newRow("no weighing at all") << 0;
}

void test_protocol_window::session_without_sample_weighings_had_no_acceptance() {
    QFETCH(int, continuous);
    insert_header(*data, {.reference = "P"});
    insert_sample(*data, "P", 0, continuous, 0);
    compute("P");
    QCOMPARE(label("Label60"), QStringLiteral("Statistická přejímka neprovedena"));
    // Compared with the label of an ordinary figure, since the verdict here is neither good nor
    // bad and must be in neither green nor red.
    QCOMPARE(label_colour("Label60"),
             child<QLabel>("Label15")->palette().color(QPalette::WindowText));
    QVERIFY(boxes->boxes().empty());
    QCOMPARE(label("Label33"), QStringLiteral("0  z  30"));
    // No mean test either: no s, limit or sample mean.
    for (const char* none : {"Label57", "Label58", "Label71"})
        QCOMPARE(label(none), QStringLiteral("–"));
    QCOMPARE(window->evaluation().results.result_text, QString());
}

void test_protocol_window::rejected_session_shows_nok_and_reason_data() {
    // The hourly maximum serves as the lot size: 300 asks for a first sample of 30, 501 for one of
    // 50.
    QTest::addColumn<int>("max_hourly");
    QTest::addColumn<int>("first_count");
    QTest::addColumn<int>("first_defects");
    QTest::addColumn<int>("second_count");
    QTest::addColumn<int>("second_defects");
    QTest::addColumn<QString>("first_shown");
    QTest::addColumn<QString>("reason");
    QTest::newRow("29 first-sample weighings")
        << 300 << 29 << 0 << 0 << 0 << "29  z  30" << first_sample_wrong_count_text();
    QTest::newRow("only a second sample")
        << 300 << 0 << 0 << 30 << 0 << "0  z  30" << first_sample_wrong_count_text();
    QTest::newRow("plan 2, 5 of 50 under PZO")
        << 501 << 50 << 5 << 0 << 0 << "50  z  50" << first_sample_rejected_text();
    // Two defects in the first sample leave the decision to the second, and 2 + 3 = 5 over both
    // samples rejects the lot.
    QTest::newRow("2 and 3 under PZO")
        << 300 << 30 << 2 << 30 << 3 << "30  z  30" << second_sample_rejected_text();
    QTest::newRow("mean under the limit")
        << 300 << 30 << 0 << 0 << 0 << "30  z  30"
        << QStringLiteral("Podmínka přejímky X >= Qn - 0,503s   není splněna !!!");
}

void test_protocol_window::rejected_session_shows_nok_and_reason() {
    QFETCH(int, max_hourly);
    QFETCH(int, first_count);
    QFETCH(int, first_defects);
    QFETCH(int, second_count);
    QFETCH(int, second_defects);
    QFETCH(QString, first_shown);
    QFETCH(QString, reason);
    // The reason about the mean needs light but conforming packages: 30 of 498 g are above the
    // lower limit of 485 g, have no spread, and so fall under the mean limit of 500 g. The other
    // rows use 500 g and fail by count.
    const bool light = reason.startsWith(QStringLiteral("Podmínka"));
    insert_header(*data, {.reference = "R", .max_hourly = max_hourly});
    // Continuous weighings in the same session must not count towards the sample: 29 first-sample
    // rows stay 29 beside these three.
    insert_sample(*data, "R", 0, 3, 0);
    insert_sample(*data, "R", 1, first_count, first_defects, light ? 498 : 500);
    insert_sample(*data, "R", 2, second_count, second_defects);

    compute("R");
    QCOMPARE(label("Label60"), QStringLiteral("NOK"));
    QCOMPARE(label_colour("Label60"), red);
    QCOMPARE(label("Label33"), first_shown);
    // Exactly one box: the reason is told once for each evaluation.
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front(),
             (message_box{box_kind::information, acceptance_caption, reason}));
    // A rejected lot has a protocol as well, so printing is allowed.
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
}

void test_protocol_window::missing_reference_evaluates_the_loaded_session_again() {
    seed_accepted_session("R-OK");
    compute("R-OK");
    // A copy, because the window's own evaluation is filled again below.
    const protocol_evaluation before = window->evaluation();
    const QString mean = label("Label71");

    compute(QString()); // the field was emptied by the first evaluation
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front(),
             (message_box{box_kind::information, not_found_caption, not_found_text}));
    // Equal as a whole, so the second pass started from zero; counters that went on from the first
    // pass would show 6 continuous weighings in place of 3.
    QCOMPARE(window->evaluation(), before);
    QCOMPARE(label("Label71"), mean);
    QCOMPARE(label("Label60"), QStringLiteral("OK"));
    QVERIFY(child<QPushButton>("Button3")->isEnabled());
}

void test_protocol_window::missing_reference_on_a_fresh_window_only_says_so() {
    seed_accepted_session("R-OK");
    // No session has this reference and none was loaded before, so there is nothing to fall back
    // on, unlike in the test above.
    compute("R-NIC");
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front().caption, not_found_caption);
    QCOMPARE(label("Label60"), QString());
    QCOMPARE(label("Label15"), QString());
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());
}

void test_protocol_window::session_without_continuous_weighing_shows_no_average() {
    insert_header(*data, {.reference = "S"});
    insert_sample(*data, "S", 1, 30, 0);
    compute("S");
    check_labels({{"Label15", "0"},
                  {"Label16", "–"},
                  {"Label22", "–"},
                  {"Label61", "–"},
                  {"Label62", "–"},
                  {"Label33", "30  z  30"},
                  {"Label71", "500,00g"}});
    QCOMPARE(label("Label60"), QStringLiteral("OK"));
    // The first series draws continuous weighings, so the 30 sample rows leave it empty although
    // the lot is accepted.
    QVERIFY(window->protocol_graph().points(0).empty());
}

void test_protocol_window::header_without_weighings_drops_the_previous_figures() {
    seed_accepted_session("R-OK");
    insert_header(*data, {.reference = "PRAZDNA", .product = "Cukr"});
    // Fills the labels, the graph and the print button first; without that the checks below would
    // hold for a window that merely started empty.
    compute("R-OK");
    boxes->clear();

    compute("PRAZDNA");
    check_labels({{"Label63", "Cukr"},
                  {"Label65", "PRAZDNA"},
                  {"Label15", "0"},
                  {"Label16", "–"},
                  {"Label61", "–"},
                  {"Label62", "–"},
                  {"Label76", "+0       -0"},
                  {"Label33", "0  z  30"},
                  {"Label28", "0  z  30"},
                  {"Label58", "–"},
                  {"Label57", "–"},
                  {"Label71", "–"}});
    QCOMPARE(label("Label60"), QStringLiteral("Statistická přejímka neprovedena"));
    QVERIFY(boxes->boxes().empty());
    // The header was found, but without a weighing there is nothing to print.
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());
    for (int series = 0; series < 3; ++series) {
        QVERIFY(window->protocol_graph().points(series).empty());
    }
}

void test_protocol_window::header_with_an_empty_column_stops_loading() {
    // An invalid QVariant is stored as NULL, so the header has no value for the worker's first
    // name.
    insert_header(*data, {.reference = "N", .first_name = QVariant()});
    insert_sample(*data, "N", 1, 30, 0);
    compute("N");
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front().kind, box_kind::application_error);
    // The box names the column, so the operator can tell which value is absent.
    QVERIFY(boxes->boxes().front().text.contains(QStringLiteral("osoba_jmeno")));
    const vaha& s = window->evaluation().evaluated_session;
    QCOMPARE(s.batch, QStringLiteral("S-01")); // read before the empty column
    QCOMPARE(s.worker_surname, QString());     // not read any more
    // The 30 good sample rows would give OK; loading stopped in the header, so no verdict is
    // shown.
    QCOMPARE(label("Label60"), QString());
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());
}

void test_protocol_window::reopening_resets_the_evaluation() {
    seed_accepted_session("R-OK");
    compute("R-OK");
    // The test changes both what reopening resets and what it keeps, so that each of the checks
    // below starts from a value other than the default.
    child<QCheckBox>("CheckBox5")->setChecked(true);
    child<QDateEdit>("DateTimePicker1")->setDate(QDate(2024, 1, 2));
    child<QRadioButton>("RadioButton5")->setChecked(true);
    child<QLineEdit>("Edit1")->setText("R");
    ask_for_list("R-OK");

    window->hide();
    window->show();
    // No figures at all until the next evaluation: no zeros, no total time, no verdict.
    for (const char* name :
         {"Label63", "Label64", "Label65", "Label12", "Label13", "Label14", "Label66", "Label67",
          "Label68", "Label69", "Label70", "Label15", "Label16", "Label22", "Label17", "Label18",
          "Label61", "Label62", "Label76", "Label52", "Label33", "Label30", "Label35", "Label28",
          "Label55", "Label56", "Label58", "Label57", "Label71", "Label60"})
        QCOMPARE(label(name), QString());
    QCOMPARE(window->evaluation().evaluated_session.elapsed, 0.0);
    QVERIFY(!window->list_shown());
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());
    // The criterion goes back to the reference and the field is emptied, while the date range,
    // with its box and its days, stays as the operator set it.
    QVERIFY(child<QRadioButton>("RadioButton3")->isChecked());
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(child<QCheckBox>("CheckBox5")->isChecked());
    QCOMPARE(child<QDateEdit>("DateTimePicker1")->date(), QDate(2024, 1, 2));
    for (int series = 0; series < 3; ++series) {
        QVERIFY(window->protocol_graph().points(series).empty());
    }
}

void test_protocol_window::a_session_of_a_day_or_more_shows_its_total_time_in_full_hours() {
    insert_header(*data, {.reference = QStringLiteral("R-DEN")});
    // From 8:00 on the 11th to 9:03 on the 12th is 24 h + 1 h 3 min. A clock time would drop the
    // whole day and show 1:03:00.
    insert_weighing(*data, QStringLiteral("R-DEN"), 0, 500, at(11, 8, 0));
    insert_weighing(*data, QStringLiteral("R-DEN"), 0, 501, at(12, 9, 3));
    compute(QStringLiteral("R-DEN"));
    QCOMPARE(label("Label18"), QStringLiteral("25:03:00"));
}

void test_protocol_window::graph_shows_the_evaluated_session() {
    seed_accepted_session("R-G");
    compute("R-G");
    trend_chart& graph = window->protocol_graph();
    // Net weights stand at 0, 1 and 2 in the order they were weighed.
    QCOMPARE(graph.points(0), (point_list{{0, 500}, {1, 501}, {2, 499}}));
    // Qn is a straight line from 0 to the number of weighings, so two points are enough.
    QCOMPARE(graph.points(1), (point_list{{0, 500}, {3, 500}}));
    // Starts with Qn at 0 and then has the value stored with each weighing one place to the right,
    // which makes it one point longer than the net weights.
    QCOMPARE(graph.points(2), (point_list{{0, 500}, {1, 500}, {2, 500.5}, {3, 500}}));
    QVERIFY(graph.points(3).empty());
    QCOMPARE(graph.limit_lines(), lower_limit_marks(500, 15));
    // 499, 500 and 501 g span 201 hundredths: bins of 0.1 g from 499 g, 21 of them.
    const std::vector<histogram_chart::bar> bars = window->protocol_histogram().bars();
    QCOMPARE(bars.size(), std::size_t{21});
    QCOMPARE(bars.front().from, 499.0);
    QCOMPARE(bars.front().count, 1);
    // Bin 10 starts at 499 + 10 * 0.1 = 500 g, and the last one, bin 20, at 501 g, so the three
    // weighings fall into three separate bars.
    QCOMPARE(bars[10].count, 1);
    QCOMPARE(bars.back().count, 1);
    QCOMPARE(child<number_edit>("PBNumEdit3")->value(), 3.0);
    QCOMPARE(child<number_edit>("PBNumEdit4")->text(), QStringLiteral("494,01"));
    QCOMPARE(child<number_edit>("PBNumEdit5")->text(), QStringLiteral("506,01"));
    QCOMPARE(graph.visible_area(), (chart_area{0, 3, 494.01, 506.01}));

    // "OK" reads the four edits as whole numbers.
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    // 494.01 and 506.01 become 494 and 506.
    QCOMPARE(graph.visible_area(), (chart_area{0, 3, 494, 506}));
    // With a right edge of 0 the graph would have no width, so pressing the button must leave the
    // visible area as it was.
    child<number_edit>("PBNumEdit3")->set_value(0);
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    QCOMPARE(graph.visible_area(), (chart_area{0, 3, 494, 506}));
}

// A long session is read in a worker: the window says it reads and "Výpočet" cannot start it
// again, while the window's thread goes on handling events; then every figure arrives.
void test_protocol_window::long_evaluation_shows_that_it_reads() {
    // Long enough for the read to be still running while the checks after the click are made.
    constexpr int rows = 200'000;
    insert_header(*data, {.reference = "DLOUHA"});
    insert_long_session(*data, QStringLiteral("DLOUHA"), rows);
    auto* progress = child<QWidget>("ReadProgress");
    auto* compute_button = child<QPushButton>("Button4");
    QVERIFY(!progress->isVisible());

    child<QLineEdit>("Edit1")->setText(QStringLiteral("DLOUHA"));
    QTest::mouseClick(compute_button, Qt::LeftButton);
    // Checked straight after the click, with no return to the event loop in between, so the state
    // must be set by the click itself.
    QVERIFY(window->reading());
    QVERIFY(progress->isVisible());
    QVERIFY(!compute_button->isEnabled());
    // A list is not asked for while the evaluation reads.
    QTest::mouseDClick(child<QLineEdit>("Edit1"), Qt::LeftButton);
    QVERIFY(!window->list_shown());

    // Events posted meanwhile are handled as they come, not after the read.
    int handled = 0;
    while (window->reading()) {
        // Queued, so that the call has to pass through the event loop; a direct call would be made
        // at once and prove nothing about the window's thread.
        QMetaObject::invokeMethod(
            window.get(), [&] { ++handled; }, Qt::QueuedConnection);
        QTest::qWait(1);
        // The event posted in the first round must have been handled within that round's short
        // wait, not held back until the worker has finished.
        QVERIFY(handled > 0);
    }
    QVERIFY(!progress->isVisible());
    QVERIFY(compute_button->isEnabled());
    QCOMPARE(label("Label15"), QString::number(rows));
    QCOMPARE(label("Label16"), QStringLiteral("500,00g"));
    QCOMPARE(label("Label61"), QStringLiteral("495,00g"));
    QCOMPARE(label("Label62"), QStringLiteral("505,00g"));
    QCOMPARE(window->protocol_graph().points(0).size(), std::size_t{rows});
    // One more than the net weights, for the Qn at the start of the series.
    QCOMPARE(window->protocol_graph().points(2).size(), std::size_t{rows + 1});
}

void test_protocol_window::hiding_the_window_cancels_the_read() {
    insert_header(*data, {.reference = "DLOUHA"});
    insert_long_session(*data, QStringLiteral("DLOUHA"), 200'000);
    // One full run first: it shows that this session does fill the labels, so their being empty at
    // the end is the work of the cancelling.
    compute(QStringLiteral("DLOUHA"));
    QCOMPARE(label("Label15"), QStringLiteral("200000"));
    boxes->clear(); // no acceptance sample: the verdict's box
    // Clears the figures of the first run; otherwise its 200000 could not be told from a late
    // result.
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    child<QLineEdit>("Edit1")->setText(QStringLiteral("DLOUHA"));
    QTest::mouseClick(child<QPushButton>("Button4"), Qt::LeftButton);
    QVERIFY(window->reading());
    window->close();
    QVERIFY(!window->reading());
    // isVisible would be false for anything in a closed window. isVisibleTo tells whether the
    // control would show if the window were open again.
    QVERIFY(!child<QWidget>("ReadProgress")->isVisibleTo(window.get()));
    QVERIFY(child<QPushButton>("Button4")->isEnabled());
    // Whatever the worker had read is never shown.
    wait_for_earlier_reads(*window);
    QCOMPARE(label("Label15"), QString());
    QVERIFY(window->protocol_graph().points(0).empty());
    QVERIFY(boxes->boxes().empty());
}

void test_protocol_window::rules_for_prepackages_data() {
    QTest::addColumn<QList<double>>("nets"); // continuous weighings, Qn 500 g, PZO 15 g
    QTest::addColumn<QStringList>("shown");  // LabelT2, LabelS, LabelT1, LabelCpk, LabelE
    QTest::addColumn<QColor>("colour");
    // The last package is 31.01 g lighter than the rest, so s = 31.01 / sqrt(40) = 4.90 g and Cpk
    // = (500.22475 - 485) / (3 * 4.903) = 1.035, shown as 1,04.
    QList<double> one_under_t2(39, 501);
    one_under_t2 << 469.99;
    // Mean 500.22475; one of 40 under T1 is exactly 2.5 %, the same one is under T2.
    QTest::newRow("one under T2") << one_under_t2
                                  << QStringList{"1", "4,90g", "2,50 %", "1,04",
                                                 "℮ nesplněno: balení pod T2"}
                                  << QColor(0xD0, 0, 0);
    // Cpk divides by the spread, which is 0 here, so a dash is shown. Thirty packages are just
    // enough for the rules to be judged; with fewer the label says that they cannot be.
    QTest::newRow("equal weights")
        << QList<double>(30, 500) << QStringList{"0", "0,00g", "0,00 %", "–", "℮ splněno"}
        << QColor(0, 0x80, 0);
}

// The figures of the rules for prepackages, and the histogram of the net weights with Qn, T1 and
// T2 marked beside the graph.
void test_protocol_window::rules_for_prepackages() {
    QFETCH(QList<double>, nets);
    QFETCH(QStringList, shown);
    QFETCH(QColor, colour);
    insert_header(*data, {.reference = QStringLiteral("E-1")});
    for (const double net : nets)
        insert_weighing(*data, QStringLiteral("E-1"), type_continuous, net);
    compute("E-1");
    const char* labels[] = {"LabelT2", "LabelS", "LabelT1", "LabelCpk", "LabelE"};
    // The texts in `shown` follow the order of the labels named above.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(label(labels[i]), shown[i]);
    QCOMPARE(label_colour("LabelE"), colour);

    const histogram_chart& histogram = window->protocol_histogram();
    std::int64_t counted = 0;
    for (const histogram_chart::bar& bar : histogram.bars())
        counted += bar.count;
    // The bars together hold each package once, so the light one far from the others is not left
    // out of the histogram.
    QCOMPARE(counted, nets.size());
    QCOMPARE(histogram.marks(), session_marks(500, 15));
    QCOMPARE(window->protocol_graph().limit_lines(), lower_limit_marks(500, 15));

    // Shown again, the window has no histogram until the next evaluation.
    window->hide();
    window->show();
    QVERIFY(window->protocol_histogram().bars().empty());
    QVERIFY(window->protocol_graph().limit_lines().empty());
}

void test_protocol_window::print_button_runs_the_installed_export() {
    seed_accepted_session("R-OK");
    int runs = 0;
    protocol_evaluation printed;
    // The handler stands in for the real export and gets the window itself, from which it reads
    // the evaluation and the print options.
    window->set_print_handler([&](TProtokol& w) {
        ++runs;
        printed = w.evaluation();
        QVERIFY(w.graph_included());
        QVERIFY(w.non_destructive());
        // The handler switches the button off, and it must still be off after the click has been
        // dealt with.
        w.set_print_enabled(false);
    });
    compute("R-OK");
    QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(printed, window->evaluation());
    QVERIFY(!child<QPushButton>("Button3")->isEnabled());

    // A failing export reaches the error box, not the event loop.
    window->set_print_handler([](TProtokol&) { throw std::runtime_error("tiskárna"); });
    // Needed because the first handler left the button disabled, and a disabled button ignores the
    // click.
    window->set_print_enabled(true);
    QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front().kind, box_kind::application_error);
}

// A session stored by the station logic itself: the protocol's figures recomputed from the
// database must agree with the figures the station kept while weighing.
void test_protocol_window::station_stored_session_agrees_with_the_running_figures() {
    vaha station;
    station.reference = QStringLiteral("KONZOLE-1");
    station.qn = 500;
    station.tare = 12;
    station.pzo = 15;
    station.acceptance_lot = 300;
    // The sample sizes and limits follow from the lot of 300, so the plan is set after it and
    // before the first weighing.
    set_acceptance_plan(station);
    station.running = true;
    // Weighs one package as the station does: the state of the scale is set first, then the
    // weighing is stored and counted. Both calls take the package from `station`, so the members
    // must be complete before them.
    const auto weigh = [&](std::int32_t type, double net, std::int32_t mark = 0) {
        station.weigh_type = type;
        station.regulation_mark = mark;
        station.net = net;
        station.brutto = net + station.tare;
        store_weighing(*data, station);
        update_statistics(station);
    };
    // 470 g is the one package under 485 g, and 503.1 g the one that carries a correction mark,
    // which is why a single plus correction is expected below.
    for (double net : {500.2, 498.7, 503.1, 470.0, 501.45, 499.99}) {
        weigh(type_continuous, net, net > 503 ? 1 : 0);
    }
    for (int i = 0; i < 30; ++i) {
        // The weights run from 500 to 502 g in steps of 0.5 g, with one defect of 481.5 g. A
        // single defect passes in plan 1, and the mean of 500.35 g is above the limit.
        weigh(type_first_sample, i == 7 ? 481.5 : 500 + (i % 5) * 0.5);
    }
    // The header's defaults have the same Qn, tare and PZO as the station above; with others the
    // two sides would judge the packages against different limits.
    insert_header(*data, {.reference = "KONZOLE-1"});

    compute("KONZOLE-1");
    const protocol_evaluation& e = window->evaluation();
    const vaha& evaluated = e.evaluated_session;
    // The two counts are compared before the whole structure, so that a failure in them is told
    // with its numbers.
    QCOMPARE(evaluated.statistics.cont_count, station.statistics.cont_count);
    QCOMPARE(evaluated.statistics.cont_under, station.statistics.cont_under);
    QCOMPARE(evaluated.statistics, station.statistics);
    QCOMPARE(evaluated.samples[0].taken, station.samples[0].taken);
    QCOMPARE(evaluated.samples[0].defects, station.samples[0].defects);
    QCOMPARE(evaluated.samples[0].size, station.samples[0].size);
    QCOMPARE(e.results.plus_corrections, 1);
    QCOMPARE(label("Label60"), QStringLiteral("OK"));
    // The six continuous weighings are drawn, the 30 of the sample are not.
    QCOMPARE(window->protocol_graph().points(0).size(), std::size_t{6});
}

void test_protocol_window::packages_under_the_lower_limit_data() {
    // The column carries the position in the table of cases, and the test fetches the case itself
    // from there.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < test::lower_limit_cases.size(); ++i) {
        std::ostringstream name;
        // The printed case becomes the name of the row. newRow copies the text, so the stream may
        // end with this round of the loop.
        name << test::lower_limit_cases[i];
        QTest::newRow(name.str().c_str()) << static_cast<int>(i);
    }
}

// One package of each kind, judged against the session's stored Qn and PZO.
void test_protocol_window::packages_under_the_lower_limit() {
    QFETCH(int, index);
    const test::lower_limit_case& c = test::lower_limit_cases[static_cast<std::size_t>(index)];
    insert_header(*data, {.reference = "T1", .qn = c.qn, .tare = c.tare, .pzo = c.pzo});
    // The same package is stored as a continuous and as a first-sample weighing, because each kind
    // has its own counter and both must judge it alike.
    insert_weighing(*data, QStringLiteral("T1"), type_continuous, c.net);
    insert_weighing(*data, QStringLiteral("T1"), type_first_sample, c.net);
    compute("T1");
    QCOMPARE(window->evaluation().evaluated_session.statistics.cont_under, c.counted_under);
    QCOMPARE(window->evaluation().evaluated_session.samples[0].defects, c.counted_under);
    QCOMPARE(label("Label17"), QString::number(c.counted_under));
    QCOMPARE(label("Label30"), QString::number(c.counted_under));
}

void test_protocol_window::query_page_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Six columns: the key Cislo_zaznamu and the five that the test inserts.
    QTest::newRow("all products") << "SELECT * FROM vyrobky"
                                  << "Pčet záznamů:  3" << 3 << 6;
    // A query that finds nothing still has its columns, so the grid shows their titles and no row.
    QTest::newRow("no row") << "SELECT nazev, Qn FROM vyrobky WHERE nazev = 'nic'"
                            << "Pčet záznamů:  0" << 0 << 2;
    // Two of the three products have a Qn of 500. A change returns no rows, so the grid ends up
    // without rows and columns.
    QTest::newRow("update") << "UPDATE vyrobky SET Tara = 20 WHERE Qn = 500"
                            << "Provedeno, změněno záznamů:  2" << 0 << 0;
    // The count of the insert before is no count of these.
    QTest::newRow("create table") << "CREATE TABLE pokus (a)"
                                  << "Provedeno." << 0 << 0;
    QTest::newRow("vacuum") << "VACUUM"
                            << "Provedeno." << 0 << 0;
}

void test_protocol_window::query_page() {
    QFETCH(QString, statement);
    QFETCH(QString, shown);
    QFETCH(int, rows);
    QFETCH(int, columns);
    for (const auto& [name, qn] : {std::pair{"Mouka", 500}, {"Cukr", 500}, {"Sůl", 1000}}) {
        data->ulozeni_hmotnosti.set_sql(
            QStringLiteral("INSERT INTO vyrobky (Kod_EAN, nazev, Qn, Odchylka_PZO, Tara) VALUES "
                           "('1', :name, :qn, 15, 12)"));
        data->ulozeni_hmotnosti.bind(QStringLiteral("name"), QString::fromUtf8(name));
        data->ulozeni_hmotnosti.bind(QStringLiteral("qn"), qn);
        data->ulozeni_hmotnosti.execute();
    }
    child<QLineEdit>("Edit2")->setText(statement);
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    // The text of an unexpected box is printed with the failure, otherwise the reason would be
    // lost with the window.
    QVERIFY2(boxes->boxes().empty(),
             qPrintable(boxes->boxes().empty() ? QString() : boxes->boxes().front().text));
    QCOMPARE(label("Label45"), shown);
    const QAbstractItemModel* grid = child<QTableView>("DBGrid1")->model();
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), columns);

    // Every statement is in the event log with what it did, a change with the rows before and
    // after it.
    QString logged = statement + " → " + shown;
    if (statement.startsWith(QStringLiteral("UPDATE"))) {
        // Writes a product as the event log does: each column with its name, and texts in Czech
        // quotation marks. The keys are 1 and 2 because Mouka and Cukr are inserted first into an
        // empty table.
        const auto product = [](int key, const char* name, int tare) {
            return QStringLiteral("{Cislo_zaznamu: %1, Kod_EAN: „1“, nazev: „%2“, Qn: 500, "
                                  "Odchylka_PZO: 15, Tara: %3}")
                .arg(key)
                .arg(QString::fromUtf8(name))
                .arg(tare);
        };
        // The tare goes from 12 to 20. Sůl has a Qn of 1000, is not touched by the statement, and
        // so must not be in the log.
        logged += QStringLiteral("; vyrobky před: %1, %2; po: %3, %4")
                      .arg(product(1, "Mouka", 12), product(2, "Cukr", 12), product(1, "Mouka", 20),
                           product(2, "Cukr", 20));
        // Reads the table again, so that the reported change is also found in the database.
        data->Obecne_dotazy.open(QStringLiteral("SELECT * FROM vyrobky WHERE Tara = 20"));
        QCOMPARE(data->Obecne_dotazy.record_count(), 2);
    }
    QCOMPARE(last_event(), QStringList({QStringLiteral("query"), logged}));
}

void test_protocol_window::query_page_reports_a_rejected_statement_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("told");   // in the operator's box
    QTest::addColumn<QString>("logged"); // in the event after the statement
    // This statement and the next are turned down by SQLite itself, so the event carries its
    // message. The later rows, apart from the empty one, are refused by the program and logged as
    // such.
    QTest::newRow("syntax") << "SELEC * FROM osoby"
                            << "Databáze dotaz neprovedla: "
                            << "near \"SELEC\"";
    QTest::newRow("no table") << "SELECT * FROM neni_tabulka"
                              << "Databáze dotaz neprovedla: "
                              << "neni_tabulka";
    // An empty statement is told to the operator but leaves no event.
    QTest::newRow("empty") << QString() << "prázdný" << QString();
    QTest::newRow("comment only") << "-- nic"
                                  << "žádný příkaz"
                                  << "odmítnuto: ";
    QTest::newRow("two") << "SELECT 1; DELETE FROM osoby"
                         << "více příkazů"
                         << "odmítnuto: ";
    // SQLite has no quoting by $q$, so the text between the two marks is not a literal and its
    // semicolons end statements.
    QTest::newRow("no-break space")
        << QString::fromUtf8("SELECT 1 AS \u00A0$q$;DELETE FROM osoby;SELECT 2 AS x$q$")
        << "více příkazů"
        << "odmítnuto: ";
    // In SQLite the name of a $ variable may end with text in parentheses, so the quote belongs to
    // the name and opens no literal. The semicolon after it is a real end of statement.
    QTest::newRow("variable") << "SELECT $a(') ;DELETE FROM osoby;--'"
                              << "více příkazů"
                              << "odmítnuto: ";
    // This row and the two after it change the tables of weighings, seals and events, which the
    // query page refuses to write.
    QTest::newRow("weighings") << "DELETE FROM vazeni"
                               << "tabulku vazeni nelze"
                               << "odmítnuto: ";
    QTest::newRow("seals") << "UPDATE pecete SET pecet = 'x'"
                           << "tabulku pecete nelze"
                           << "odmítnuto: ";
    QTest::newRow("events") << "DROP TABLE udalosti"
                            << "tabulku udalosti nelze"
                            << "odmítnuto: ";
}

// Nothing ran: the box says why in Czech, the grid is empty, the count stays that of the
// statement before, and the event log tells the refusal.
void test_protocol_window::query_page_reports_a_rejected_statement() {
    QFETCH(QString, statement);
    QFETCH(QString, told);
    QFETCH(QString, logged);
    // One person in the table: enough to tell at the end whether a DELETE hidden in one of the
    // statements has run.
    data->ulozeni_hmotnosti.set_sql(
        QStringLiteral("INSERT INTO osoby (ID, Prijmeni) VALUES (1, 'Nový')"));
    data->ulozeni_hmotnosti.execute();
    child<QLineEdit>("Edit2")->setText(QStringLiteral("SELECT * FROM osoby"));
    // A good query first, so that the grid has a row to lose and the count has a value to keep.
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(label("Label45"), QStringLiteral("Pčet záznamů:  1"));
    const QStringList event_before = last_event();

    child<QLineEdit>("Edit2")->setText(statement);
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(boxes->boxes().size(), std::size_t{1});
    QCOMPARE(boxes->boxes().front().kind, box_kind::application_error);
    QVERIFY2(boxes->boxes().front().text.contains(told), qPrintable(boxes->boxes().front().text));
    QCOMPARE(label("Label45"), QStringLiteral("Pčet záznamů:  1"));
    QCOMPARE(child<QTableView>("DBGrid1")->model()->rowCount(), 0);
    // No event is written for an empty statement, so the latest one is still that of the good
    // query.
    if (statement.isEmpty()) {
        QCOMPARE(last_event(), event_before);
    } else {
        // value(1) gives an empty text if there is no such entry, so an empty log fails the check
        // below and does not break the test.
        const QString event = last_event().value(1);
        QVERIFY2(event.startsWith(statement + " → ") && event.contains(logged), qPrintable(event));
        // A refused statement must not be logged as carried out as well.
        QVERIFY2(!event.contains(QStringLiteral("Provedeno")), qPrintable(event));
    }
    data->Obecne_dotazy.open(QStringLiteral("SELECT * FROM osoby"));
    QCOMPARE(data->Obecne_dotazy.record_count(), 1);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(test_protocol_window)
#include "protocol_window_test.moc"
