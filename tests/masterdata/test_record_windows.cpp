// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata_fixture.h"

#include "masterdata/products_window.h"
#include "masterdata/tolerable_error.h"
#include "masterdata/workers_window.h"
#include "widgets/dialogs.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

using namespace quilm;
using namespace quilm::test;

namespace {

// Drives the products and workers windows as an operator would, clicking buttons and typing into
// fields found by object name, and checks the outcome in the window, in the dataset it shows and
// in the SQLite table behind it. init() gives each data row of a test a fresh database and box
// recorder, open() builds and shows one window on them, and cleanup() takes everything down in
// reverse. The window and the test share the dataset, so its state and current row tell what a
// click did. Message boxes are recorded, which makes their number and kind part of the checks.
enum class window_kind { products, workers };

// What a test needs to know about each of the two windows.
struct window_facts {
    // Goes into SQL text as it stands, like the column name, so both have to be plain identifiers.
    QString table;
    QString text_column; // a text field the tests change
    QString first_text;  // its value in the first stored row
    // Its value in the third stored row. Rows stand in the order the fixture inserts them, so
    // Dvořák is last although it would sort first.
    QString last_text;
};

// The texts repeat what test_database inserts: if a row changes there, these have to follow.
window_facts facts(window_kind kind) {
    return kind == window_kind::products
               ? window_facts{"vyrobky", "nazev", QString::fromUtf8("Sýr"), "Tvaroh"}
               : window_facts{"osoby", "Prijmeni", QString::fromUtf8("Novák"),
                              QString::fromUtf8("Dvořák")};
}

} // namespace

// Lets test columns and QFETCH carry the enum in a QVariant. The macro specialises a Qt template,
// so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(window_kind)
Q_DECLARE_METATYPE(quilm::tne_rule)

class test_record_windows : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows these three by name: initTestCase runs once before the first test, init and
    // cleanup run around each data row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data is no test. Qt Test calls it ahead of the slot with the same name to
    // fill that test's table; a test without one, such as grid_click_saves_an_edit, runs once.
    void buttons_follow_the_row_state_data();
    void buttons_follow_the_row_state();
    void cancel_after_add_leaves_no_row_data();
    void cancel_after_add_leaves_no_row();
    void cancel_after_edit_data();
    void cancel_after_edit();
    void delete_asks_first_data();
    void delete_asks_first();
    void navigation_at_either_end_stays_data();
    void navigation_at_either_end_stays();
    void leaving_a_row_saves_its_changes_data();
    void leaving_a_row_saves_its_changes();
    void reopening_shows_the_first_row_data();
    void reopening_shows_the_first_row();
    void database_error_keeps_the_row_state_data();
    void database_error_keeps_the_row_state();
    void a_move_from_elsewhere_saves_what_is_typed_data();
    void a_move_from_elsewhere_saves_what_is_typed();

    void number_fields_read_the_locale_data();
    void number_fields_read_the_locale();
    void computed_error_goes_into_the_edited_row_data();
    void computed_error_goes_into_the_edited_row();
    void grid_click_saves_an_edit();
    void grid_shows_its_columns_whole_from_the_first_opening_data();
    void grid_shows_its_columns_whole_from_the_first_opening();
    void coming_back_to_the_window_keeps_what_is_typed();
    void a_saved_change_is_in_the_event_log_data();
    void a_saved_change_is_in_the_event_log();

private:
    void add_window_column();
    void open(window_kind kind, tne_rule rule = tne_rule::program);
    QPushButton* button(const char* name) const;
    QLineEdit* field(const QString& column) const;
    table_dataset& dataset() const;

    std::unique_ptr<test_database> db_;
    std::unique_ptr<box_recorder> boxes_;
    // Built on the data module inside db_, so it is declared after db_ and destroyed before it.
    std::unique_ptr<record_window> window_;
    // Set by open() and read by dataset(), which would otherwise not know which table the window
    // shows.
    window_kind kind_ = window_kind::products;
};

void test_record_windows::initTestCase() {
    // QLocale() picks up this default, so 12,5 reads as a number and 12.5 does not. It holds for
    // the whole process and has to be set before the first window is built.
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void test_record_windows::init() {
    // A new database per data row brings back the three products and three workers, so no case
    // sees what an earlier one deleted or changed.
    db_ = std::make_unique<test_database>();
    boxes_ = std::make_unique<box_recorder>();
}

void test_record_windows::cleanup() {
    // The window goes first: it was built on the data module in db_, and a box raised while it
    // closes still finds the recorder.
    window_.reset();
    boxes_.reset();
    db_.reset();
}

void test_record_windows::add_window_column() {
    // Has to run before a test adds its other columns, because rows stream their values in column
    // order with the kind first. The name must equal the variable in QFETCH.
    QTest::addColumn<window_kind>("kind");
}

void test_record_windows::open(window_kind kind, tne_rule rule) {
    kind_ = kind;
    if (kind == window_kind::products) {
        window_ = std::make_unique<Tvyrobky>(*db_->data, rule);
    } else {
        // The rule matters to products alone and is dropped here.
        window_ = std::make_unique<Tpracovnici>(*db_->data);
    }
    // The fixture leaves both tables closed, and showing the window is what opens the one it
    // needs. Until then dataset() has no rows to look at.
    window_->show();
}

QPushButton* test_record_windows::button(const char* name) const {
    auto* b = window_->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b) {
        // Ends the whole run, since callers use the result unchecked and a null pointer would
        // crash without telling the name.
        qFatal("no button %s", name);
    }
    return b;
}

QLineEdit* test_record_windows::field(const QString& column) const {
    // A field carries the name of its database column. An unknown name gives null, which
    // type_into() checks for; callers that read text() directly rely on the name being right.
    return window_->findChild<QLineEdit*>(column);
}

table_dataset& test_record_windows::dataset() const {
    // The dataset the window itself works on, not a second reader, so unsaved state is visible
    // here. What was really written is asked through db_->stored() and stored_rows().
    return kind_ == window_kind::products ? db_->data->tabulka_vyrobky
                                          : db_->data->tabulka_pracovnici;
}

void test_record_windows::buttons_follow_the_row_state_data() {
    add_window_column();
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("browsing");
    for (const auto kind : {window_kind::products, window_kind::workers}) {
        const char* name = kind == window_kind::products ? "products" : "workers";
        // With no command the window stays as it opened, which has to be browsing.
        QTest::addRow("%s shown", name) << kind << "" << true;
        QTest::addRow("%s editing", name) << kind << "btn_edit" << false;
        QTest::addRow("%s adding", name) << kind << "btn_add" << false;
    }
}

// Edit, delete and add only while no row is being changed; save, cancel and the fields only
// while one is.
void test_record_windows::buttons_follow_the_row_state() {
    QFETCH(window_kind, kind);
    QFETCH(QString, command);
    QFETCH(bool, browsing);
    open(kind);
    if (!command.isEmpty()) {
        button(command.toLatin1().constData())->click();
    }
    for (const char* name : {"btn_edit", "btn_delete", "btn_add"}) {
        QVERIFY2(button(name)->isEnabled() == browsing, name);
    }
    for (const char* name : {"btn_save", "btn_cancel"}) {
        QVERIFY2(button(name)->isEnabled() == !browsing, name);
    }
    QCOMPARE(field(facts(kind).text_column)->isEnabled(), !browsing);
    if (kind == window_kind::products) {
        // Button2 computes the PZO into the row being edited, so it is enabled together with the
        // fields.
        QCOMPARE(button("Button2")->isEnabled(), !browsing);
    }
}

void test_record_windows::cancel_after_add_leaves_no_row_data() {
    add_window_column();
    QTest::newRow("products") << window_kind::products;
    QTest::newRow("workers") << window_kind::workers;
}

void test_record_windows::cancel_after_add_leaves_no_row() {
    QFETCH(window_kind, kind);
    open(kind);
    // Taken before the add, because the new row may count while it is being entered.
    const int rows = dataset().record_count();
    button("btn_add")->click();
    // Text goes in on purpose: a new row left empty is dropped even when it is posted, so it would
    // prove nothing about cancelling.
    type_into(field(facts(kind).text_column), QStringLiteral("Nový"));
    button("btn_cancel")->click();
    QCOMPARE(dataset().state(), dataset_state::browse);
    QCOMPARE(dataset().record_count(), rows);
    // The dataset dropping the row is not enough; a separate query shows that nothing reached the
    // table.
    QCOMPARE(db_->stored_rows(facts(kind).table), rows);
    QVERIFY(button("btn_add")->isEnabled());
}

void test_record_windows::cancel_after_edit_data() {
    add_window_column();
    QTest::addColumn<bool>("kept");
    // Cancel differs between the windows. For products it ends the edit but keeps the typed text
    // and stores it; for workers it throws the text away.
    QTest::newRow("products keep the change") << window_kind::products << true;
    QTest::newRow("workers get the stored values back") << window_kind::workers << false;
}

void test_record_windows::cancel_after_edit() {
    QFETCH(window_kind, kind);
    QFETCH(bool, kept);
    open(kind);
    const window_facts f = facts(kind);
    button("btn_edit")->click();
    type_into(field(f.text_column), QStringLiteral("Změněno"));
    button("btn_cancel")->click();

    const QString expected = kept ? QStringLiteral("Změněno") : f.first_text;
    QCOMPARE(dataset().state(), dataset_state::browse);
    QCOMPARE(field(f.text_column)->text(), expected);
    // Looks the row up by the expected text itself. stored() answers "missing" unless exactly one
    // row matches, so "text" proves that one row holds it.
    QCOMPARE(db_->stored(f.table, f.text_column, f.text_column + " = '" + expected + "'").second,
             QStringLiteral("text"));
}

void test_record_windows::delete_asks_first_data() {
    add_window_column();
    QTest::addColumn<box_answer>("answer");
    QTest::addColumn<int>("rows_left");
    QTest::newRow("products, no") << window_kind::products << box_answer::no << 3;
    QTest::newRow("products, yes") << window_kind::products << box_answer::yes << 2;
    QTest::newRow("workers, no") << window_kind::workers << box_answer::no << 3;
    QTest::newRow("workers, yes") << window_kind::workers << box_answer::yes << 2;
}

void test_record_windows::delete_asks_first() {
    QFETCH(window_kind, kind);
    QFETCH(box_answer, answer);
    QFETCH(int, rows_left);
    open(kind);
    // Set before the click, because the question is asked and answered inside click().
    boxes_->set_answer(answer);
    button("btn_delete")->click();

    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    const message_box& asked = boxes_->boxes().front();
    QCOMPARE(asked.kind, box_kind::question);
    QCOMPARE(asked.caption, QStringLiteral("Zpráva"));
    if (kind == window_kind::products) {
        QCOMPARE(asked.text, QStringLiteral("Opravdu chcete smazat výrobek v databázi??"));
    }
    QCOMPARE(db_->stored_rows(facts(kind).table), rows_left);
    QCOMPARE(dataset().record_count(), rows_left);
    // After either answer the window has to be browsing again, with nothing left to save.
    QVERIFY(button("btn_delete")->isEnabled());
    QVERIFY(!button("btn_save")->isEnabled());
}

void test_record_windows::navigation_at_either_end_stays_data() {
    add_window_column();
    QTest::addColumn<QString>("to_end");  // the button that goes to the end first
    QTest::addColumn<QString>("further"); // the button that would go past it
    for (const auto kind : {window_kind::products, window_kind::workers}) {
        const char* name = kind == window_kind::products ? "products" : "workers";
        // Button9 goes to the first row and Button8 one back, Button10 goes to the last and
        // Button7 one on. Other tests press these as well.
        QTest::addRow("%s, prior on the first row", name) << kind << "Button9"
                                                          << "Button8";
        QTest::addRow("%s, next on the last row", name) << kind << "Button10"
                                                        << "Button7";
    }
}

void test_record_windows::navigation_at_either_end_stays() {
    QFETCH(window_kind, kind);
    QFETCH(QString, to_end);
    QFETCH(QString, further);
    open(kind);
    button(to_end.toLatin1().constData())->click();
    // Row 0 after Button9 and row 2 after Button10. The second click must neither leave that row
    // nor wrap round to the other end.
    const int row = dataset().current_row();
    const QString shown = field(facts(kind).text_column)->text();
    button(further.toLatin1().constData())->click();
    QCOMPARE(dataset().current_row(), row);
    QCOMPARE(field(facts(kind).text_column)->text(), shown);
    QCOMPARE(boxes_->boxes().size(), std::size_t{0});
}

void test_record_windows::leaving_a_row_saves_its_changes_data() {
    // Borrows the two plain rows, as two further tests do, so a row added there runs in all four
    // tests.
    cancel_after_add_leaves_no_row_data();
}

// Typed text that was not saved yet is saved when another row is chosen.
void test_record_windows::leaving_a_row_saves_its_changes() {
    QFETCH(window_kind, kind);
    open(kind);
    const window_facts f = facts(kind);
    button("btn_edit")->click();
    type_into(field(f.text_column), QStringLiteral("Změněno"));
    // Next, not Save: the move itself has to post row 0 before row 1 becomes current.
    button("Button7")->click();
    QCOMPARE(dataset().state(), dataset_state::browse);
    QCOMPARE(dataset().current_row(), 1);
    QCOMPARE(db_->stored(f.table, f.text_column, f.text_column + " = 'Změněno'").second,
             QStringLiteral("text"));
    // Going back fills the field from the row again, so the text shown is no leftover of the
    // typing.
    button("Button8")->click();
    QCOMPARE(field(f.text_column)->text(), QStringLiteral("Změněno"));
}

void test_record_windows::reopening_shows_the_first_row_data() {
    cancel_after_add_leaves_no_row_data();
}

void test_record_windows::reopening_shows_the_first_row() {
    QFETCH(window_kind, kind);
    open(kind);
    const window_facts f = facts(kind);
    // Leaves row 0 first, or the checks after reopening would pass even if the window kept its old
    // position.
    button("Button10")->click();
    QCOMPARE(field(f.text_column)->text(), f.last_text);
    // Button1 closes the window and the dataset with it, so the next show() has to open the table
    // afresh.
    button("Button1")->click();
    QVERIFY(!window_->isVisible());
    QVERIFY(!dataset().is_open());

    window_->show();
    QCOMPARE(dataset().current_row(), 0);
    QCOMPARE(field(f.text_column)->text(), f.first_text);
    const auto* grid = window_->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QCOMPARE(grid->model()->rowCount(), 3);
    // The grid keeps a current index of its own, which could point to another row than the dataset
    // does.
    QCOMPARE(grid->currentIndex().row(), 0);
}

void test_record_windows::database_error_keeps_the_row_state_data() {
    cancel_after_add_leaves_no_row_data();
}

// A row the database refuses stays in its edit state with what was typed, and the operator is
// told in the application's error box.
void test_record_windows::database_error_keeps_the_row_state() {
    QFETCH(window_kind, kind);
    open(kind);
    const window_facts f = facts(kind);
    button("btn_edit")->click();
    type_into(field(f.text_column), QStringLiteral("Změněno"));
    // Makes SQLite abort every UPDATE of this table with a text the test can find in the box. The
    // trigger lives in this data row's own database, so later cases don't meet it.
    db_->run("CREATE TRIGGER refuse BEFORE UPDATE ON " + f.table +
             " BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END");
    button("btn_save")->click();

    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    QCOMPARE(boxes_->boxes().front().kind, box_kind::application_error);
    QVERIFY(boxes_->boxes().front().text.contains(QStringLiteral("odmítnuto")));
    // Still in edit state, so the operator can correct the text or cancel without typing it again.
    QCOMPARE(dataset().state(), dataset_state::edit);
    QCOMPARE(field(f.text_column)->text(), QStringLiteral("Změněno"));
    QVERIFY(button("btn_save")->isEnabled());
}

void test_record_windows::a_move_from_elsewhere_saves_what_is_typed_data() {
    add_window_column();
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    for (const auto kind : {window_kind::products, window_kind::workers}) {
        const char* name = kind == window_kind::products ? "products" : "workers";
        QTest::addRow("%s, adding", name) << kind << "btn_add"
                                          << "Napsáno";
        QTest::addRow("%s, editing", name) << kind << "btn_edit"
                                           << "Napsáno";
        // The row is added and left untouched, the case in which it has to vanish instead of being
        // stored empty.
        QTest::addRow("%s, adding with nothing typed", name) << kind << "btn_add"
                                                             << "";
    }
}

// START finds its product and worker in the tables these windows show, which posts the row
// being changed here: what the operator typed is what gets stored, and a new row left empty is
// dropped, neither stored empty nor in START's way.
void test_record_windows::a_move_from_elsewhere_saves_what_is_typed() {
    QFETCH(window_kind, kind);
    QFETCH(QString, command);
    QFETCH(QString, typed);
    open(kind);
    const window_facts f = facts(kind);
    button(command.toLatin1().constData())->click();
    if (!typed.isEmpty()) {
        type_into(field(f.text_column), typed);
    }
    // Called on the dataset, past the window's buttons. The search has to reach the last row
    // although another one is being added or edited at that moment.
    QVERIFY(dataset().locate(f.text_column, f.last_text));

    QCOMPARE(dataset().state(), dataset_state::browse);
    QCOMPARE(field(f.text_column)->text(), f.last_text);
    if (!typed.isEmpty()) {
        QCOMPARE(db_->stored(f.table, f.text_column, f.text_column + " = '" + typed + "'").second,
                 QStringLiteral("text"));
    }
    // Only an added row with text makes a fourth. An edit leaves three, and so does an add with
    // nothing typed.
    QCOMPARE(db_->stored_rows(f.table), command == "btn_add" && !typed.isEmpty() ? 4 : 3);
    QCOMPARE(boxes_->boxes().size(), std::size_t{0});
}

void test_record_windows::number_fields_read_the_locale_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    QTest::newRow("whole number") << "250" << true << 250.0;
    // The group separator is a no-break space, U+00A0, so the text reads as 1250.75.
    QTest::newRow("digit groups") << QString::fromUtf8("1\u00a0250,75") << true << 1250.75;
    // After a refusal the table still has to hold 100, the Qn the fixture gave the first product.
    QTest::newRow("decimal point is not Czech") << "12.5" << false << 100.0;
    QTest::newRow("letters") << "abc" << false << 100.0;
}

// Qn is stored as a number read with the Czech decimal comma; a text that is no number is
// refused with a message, and the row stays in edit state with nothing written.
void test_record_windows::number_fields_read_the_locale() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    open(window_kind::products);
    button("btn_edit")->click();
    type_into(field("Qn"), typed);
    button("btn_save")->click();

    QCOMPARE(boxes_->boxes().size(), std::size_t{accepted ? 0u : 1u});
    if (!accepted) {
        // Input the window turns down gives an information box, while an error from the database
        // gives an application_error one.
        QCOMPARE(boxes_->boxes().front().kind, box_kind::information);
        QVERIFY(boxes_->boxes().front().text.contains(typed));
    }
    QCOMPARE(dataset().state(), accepted ? dataset_state::browse : dataset_state::edit);
    const auto [value, type] = db_->stored("vyrobky", "Qn", "Kod_EAN = '859001'");
    // The whole number 250 has to be stored as real too, not as an integer or as the typed text.
    QCOMPARE(type, QStringLiteral("real"));
    QCOMPARE(value.toDouble(), stored);
}

void test_record_windows::computed_error_goes_into_the_edited_row_data() {
    QTest::addColumn<tne_rule>("rule");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("qn");
    QTest::addColumn<QString>("pzo_shown");
    QTest::addColumn<bool>("refused");
    const auto program = tne_rule::program;
    const auto directive = tne_rule::directive;
    // 4.5 % of 125 is 5.625, shown with a decimal comma and all its places.
    QTest::newRow("edit, 125 g") << program << "btn_edit"
                                 << "125"
                                 << "5,625" << false;
    // 9 % of 33 is 2.97. The same weight under the directive's rule below gives 3.
    QTest::newRow("edit, 33 g, not rounded") << program << "btn_edit"
                                             << "33"
                                             << "2,97" << false;
    QTest::newRow("edit, decimal comma") << program << "btn_edit"
                                         << "49,9"
                                         << "4,491" << false;
    // A weight past the program's bands is no error: the result is 0 and no box appears.
    QTest::newRow("edit, outside the bands") << program << "btn_edit"
                                             << "10000"
                                             << "0" << false;
    // Without a usable Qn the field keeps the 4.5 stored by the fixture. In a new product it stays
    // empty.
    QTest::newRow("edit, Qn no number") << program << "btn_edit"
                                        << "abc"
                                        << "4,5" << true;
    QTest::newRow("edit, Qn empty") << program << "btn_edit"
                                    << ""
                                    << "4,5" << true;
    QTest::newRow("new product, 400 g") << program << "btn_add"
                                        << "400"
                                        << "12" << false;
    QTest::newRow("new product, Qn empty") << program << "btn_add"
                                           << ""
                                           << "" << true;
    // The directive's table, chosen in the INI file: rounded up, and beyond 10 kg.
    QTest::newRow("directive, 33 g rounded up") << directive << "btn_edit"
                                                << "33"
                                                << "3" << false;
    // 4.5 % of 100.01 is 4.50045. Rounded up to one decimal that is 4.6, where rounding to the
    // nearest would give 4.5.
    QTest::newRow("directive, 100,01 g") << directive << "btn_add"
                                         << "100,01"
                                         << "4,6" << false;
    QTest::newRow("directive, 12 kg") << directive << "btn_edit"
                                      << "12000"
                                      << "150" << false;
}

// The computed PZO shows at once and the row stays in its state until it is saved, with the
// exact unrounded value.
void test_record_windows::computed_error_goes_into_the_edited_row() {
    QFETCH(tne_rule, rule);
    QFETCH(QString, command);
    QFETCH(QString, qn);
    QFETCH(QString, pzo_shown);
    QFETCH(bool, refused);
    open(window_kind::products, rule);
    button(command.toLatin1().constData())->click();
    // Editing and adding are different states, so the one reached here is remembered and has to
    // outlast the computation.
    const dataset_state state = dataset().state();
    type_into(field("Qn"), qn);
    // No fixture row has this EAN, so it marks the row for the queries before and after saving.
    type_into(field("Kod_EAN"), QStringLiteral("777"));
    button("Button2")->click();

    QCOMPARE(field("Odchylka_PZO")->text(), pzo_shown);
    QCOMPARE(dataset().state(), state);
    QCOMPARE(boxes_->boxes().size(), std::size_t{refused ? 1u : 0u});
    // stored_rows() puts its argument right after FROM, so a condition can come along with the
    // table name. No match means that computing the error has not posted the row.
    QCOMPARE(db_->stored_rows("vyrobky WHERE Kod_EAN = '777'"), 0);
    // A refused Qn gives no new value, so there is nothing to follow into the table.
    if (refused) {
        return;
    }
    button("btn_save")->click();
    const auto [value, type] = db_->stored("vyrobky", "Odchylka_PZO", "Kod_EAN = '777'");
    QCOMPARE(type, QStringLiteral("real"));
    // Compared with what the function returns for the same Qn under the same rule, not with the
    // text shown in the field.
    QCOMPARE(value.toDouble(), tolerable_error(QLocale().toDouble(qn), rule));
}

// A click in the products grid saves the product being edited.
void test_record_windows::grid_click_saves_an_edit() {
    open(window_kind::products);
    button("btn_edit")->click();
    type_into(field("nazev"), QStringLiteral("Změněno"));
    auto* grid = window_->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // The clicked row is the one being edited, so the save cannot come from moving to another row.
    const QRect first_row = grid->visualRect(grid->model()->index(0, 0));
    // An item view takes its mouse events on the viewport, and visualRect() is in viewport
    // coordinates as well.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first_row.center());
    QCOMPARE(dataset().state(), dataset_state::browse);
    QCOMPARE(db_->stored("vyrobky", "nazev", "Kod_EAN = '859001'").first.toString(),
             QStringLiteral("Změněno"));
}

void test_record_windows::grid_shows_its_columns_whole_from_the_first_opening_data() {
    add_window_column();
    QTest::addColumn<QStringList>("headings");
    // The headings stand in the order seen from left to right. A hidden column must not be listed.
    QTest::newRow("products") << window_kind::products
                              << QStringList{QStringLiteral("Kód EAN"),
                                             QStringLiteral("Výrobek název"),
                                             QStringLiteral("Surovina Qn"),
                                             QStringLiteral("Záporná odchylka PZO"),
                                             QStringLiteral("Tára (obal)")};
    QTest::newRow("workers") << window_kind::workers
                             << QStringList{QStringLiteral("Os. číslo"), QStringLiteral("Jméno"),
                                            QStringLiteral("Příjmení"), QStringLiteral("Funkce")};
}

// The grid shows its columns (not the table's row number) under their headings, whole, as soon
// as the window opens for the first time, not only after the table was read again. The data
// module opens the tables at start-up, before the windows exist.
void test_record_windows::grid_shows_its_columns_whole_from_the_first_opening() {
    QFETCH(window_kind, kind);
    QFETCH(QStringList, headings);
    // The fixture closed both tables. They are opened again so that the window meets them already
    // open, as at start-up.
    db_->data->tabulka_vyrobky.open();
    db_->data->tabulka_pracovnici.open();
    open(kind);
    // Widths mean little before the window is on screen and its layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const auto* grid = window_->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const QHeaderView* header = grid->horizontalHeader();
    QStringList shown;
    QStringList clipped;
    for (int place = 0; place < header->count(); ++place) {
        // Walks by visual place, so the headings are compared as seen even if sections were moved.
        const int section = header->logicalIndex(place);
        if (header->isSectionHidden(section)) {
            continue;
        }
        const QString title = grid->model()->headerData(section, Qt::Horizontal).toString();
        shown << title;
        // The size hint is the width the heading needs, so a narrower section cuts it off.
        if (header->sectionSize(section) < header->sectionSizeHint(section)) {
            clipped << title;
        }
    }
    QCOMPARE(shown, headings);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u',')));
    QCOMPARE(header->length(), grid->viewport()->width()); // the columns fill the grid
}

// Switching to the main window and back is no command: an unfinished number is neither
// refused nor written.
void test_record_windows::coming_back_to_the_window_keeps_what_is_typed() {
    open(window_kind::products);
    button("btn_edit")->click();
    type_into(field("Qn"), QStringLiteral("12,"));
    // Called directly, so the test needs no second window and no window manager to bring the focus
    // back.
    window_->FormActivate();
    QCOMPARE(boxes_->boxes().size(), std::size_t{0});
    QCOMPARE(field("Qn")->text(), QStringLiteral("12,"));
    // The typed text is only in the field so far; the dataset still has the stored number.
    QCOMPARE(dataset().value("Qn").toDouble(), 100.0);
    QCOMPARE(dataset().state(), dataset_state::edit);
}

// Supplies main() with the application object the widgets need. The moc code is included next
// because the Q_OBJECT class is declared in a .cpp file; members defined after it still belong to
// the test.
QTEST_MAIN(test_record_windows)
#include "test_record_windows.moc"

void test_record_windows::a_saved_change_is_in_the_event_log_data() {
    add_window_column();
    QTest::addColumn<QString>("logged");
    // The expected entry is the table, the key of the row in brackets, the column, then the old
    // and the new value in Czech quotation marks.
    QTest::newRow("products") << window_kind::products
                              << QString::fromUtf8("vyrobky [Cislo_zaznamu=1]: nazev: „Sýr“ → "
                                                   "„Sýr eidam“");
    QTest::newRow("workers") << window_kind::workers
                             << QString::fromUtf8(
                                    "osoby [ID=1]: Prijmeni: „Novák“ → „Novák eidam“");
}

// What the window saved is in the event log: the table, the row's key, the old and new value.
void test_record_windows::a_saved_change_is_in_the_event_log() {
    QFETCH(window_kind, kind);
    QFETCH(QString, logged);
    open(kind);
    const window_facts f = facts(kind);
    button("btn_edit")->click();
    // type_into() replaces the whole text, so the old value is typed again with the addition. One
    // field changes, and the entry may name only that one.
    type_into(field(f.text_column), f.first_text + QStringLiteral(" eidam"));
    button("btn_save")->click();
    QVERIFY(boxes_->boxes().empty());
    // The log is read newest first, so this is the entry made by the save just before.
    QCOMPARE(db_->last_data_change(), logged);
}
