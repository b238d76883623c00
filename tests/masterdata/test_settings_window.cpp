// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata_fixture.h"

#include "masterdata/settings_window.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QLocale>
#include <QPointer>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

using namespace quilm;
using namespace quilm::test;

// Drives the settings window through its own widgets (the table list, the grid and the navigator
// buttons) and checks the outcome in the grid, the dataset state, the recorded message boxes and
// the database. init() gives a test its own database, box recorder and shown window, and cleanup()
// takes them down again. The editing tests call choose() first, because the grid has no columns
// until a table is picked. An accepted text from type_into_cell() leaves the dataset in edit or
// insert state; a click on nbPost then stores the row, while closing the window drops it.
class test_settings_window : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothing_is_shown_before_a_choice();
    void choosing_a_table_replaces_columns_and_rows();
    void reopening_shows_the_chosen_table_from_its_first_row();
    void a_change_not_posted_is_lost_on_close();
    void a_posted_change_is_in_the_event_log();
    void insert_through_the_navigator_reaches_the_table();
    // Qt Test pairs a slot with the one of the same name plus _data, so the two must be renamed
    // together.
    void delete_through_the_navigator_asks_first_data();
    void delete_through_the_navigator_asks_first();
    void typed_cells_must_fit_their_column_data();
    void typed_cells_must_fit_their_column();
    void yes_no_cells_are_chosen_from_ano_ne();

private:
    void choose(const QString& table);
    QToolButton* navigator(const char* name) const;
    int grid_column(const QString& name) const;
    // The cell editor open now (closed ones linger until they are deleted).
    template <typename Editor>
    Editor* open_editor() const {
        // Open cell editors are children of the grid's viewport, not of the grid's model or
        // delegate, so the search starts there.
        for (auto* editor : grid_->viewport()->findChildren<Editor*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        // Null when no visible editor has the asked type; callers verify the result before typing.
        return nullptr;
    }
    // Edits one cell in place: the editor opened, the text typed, Enter pressed.
    void type_into_cell(int row, const QString& column, const QString& text);

    // Members are destroyed in reverse order, so the window, which is built on the database's
    // data, has to stay declared after db_.
    std::unique_ptr<test_database> db_;
    std::unique_ptr<box_recorder> boxes_;
    std::unique_ptr<TVahy_nastaveni> window_;
    // Owned by window_, found anew by init(), and dangling once cleanup() has reset the window.
    QTableView* grid_ = nullptr;
    QComboBox* tables_ = nullptr;
};

void test_settings_window::initTestCase() {
    // Set before the first window exists, because the tests type numbers with a decimal comma,
    // such as 0,25.
    QLocale::setDefault(QLocale(QLocale::Czech));
}

void test_settings_window::init() {
    db_ = std::make_unique<test_database>();
    boxes_ = std::make_unique<box_recorder>();
    window_ = std::make_unique<TVahy_nastaveni>(*db_->data);
    window_->show();
    // The widgets are looked up by object name, so a renamed widget shows up here as a null
    // pointer and fails the check below.
    grid_ = window_->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    tables_ = window_->findChild<QComboBox*>(QStringLiteral("Combox3"));
    QVERIFY(grid_ && tables_);
}

void test_settings_window::cleanup() {
    // The window goes first, while the data it was given by reference is still alive.
    window_.reset();
    boxes_.reset();
    db_.reset();
}

void test_settings_window::choose(const QString& table) {
    const int index = tables_->findText(table);
    QVERIFY(index >= 0);
    tables_->setCurrentIndex(index);
    // Qt emits activated only for a pick made by the user, not for setCurrentIndex(), so the
    // signal is sent by hand to imitate that pick.
    emit tables_->activated(index);
}

QToolButton* test_settings_window::navigator(const char* name) const {
    return window_->findChild<QToolButton*>(QString::fromLatin1(name));
}

int test_settings_window::grid_column(const QString& name) const {
    for (int c = 0; c < grid_->model()->columnCount(); ++c) {
        if (grid_->model()->headerData(c, Qt::Horizontal).toString() == name) {
            return c;
        }
    }
    // Ends the whole test program, so callers never get an invalid column and need no check of
    // their own.
    qFatal("no column %s", qPrintable(name));
}

void test_settings_window::type_into_cell(int row, const QString& column, const QString& text) {
    const QModelIndex cell = grid_->model()->index(row, grid_column(column));
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    // QPointer turns null when the grid deletes the editor, which makes the wait after Enter safe
    // to evaluate.
    QPointer<QLineEdit> editor = open_editor<QLineEdit>();
    QVERIFY(editor);
    type_into(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the text and closes the editor on its next turn; a refusal is told after.
    QTRY_VERIFY(!editor || !editor->isVisible());
    // Lets a refusal message reach the box recorder before the caller counts the boxes.
    QCoreApplication::processEvents();
}

void test_settings_window::nothing_is_shown_before_a_choice() {
    QCOMPARE(tables_->count(), 2);
    QCOMPARE(tables_->itemText(0), QStringLiteral("Vahy_nastaveni"));
    QCOMPARE(tables_->itemText(1), QStringLiteral("Program_nastaveni"));
    // An index of -1 means that no entry is selected, though both tables are already listed.
    QCOMPARE(tables_->currentIndex(), -1);
    QVERIFY(!tables_->isEditable());
    QCOMPARE(grid_->model()->columnCount(), 0);
    QVERIFY(!navigator("nbInsert")->isEnabled());
}

// Every column the table holds, under its own name, and every row of every program.
void test_settings_window::choosing_a_table_replaces_columns_and_rows() {
    // Adds a row under another program number, 7, to the two the fixture holds, so the grid must
    // show 2 + 1 = 3 rows below.
    db_->run("INSERT INTO Vahy_nastaveni (Cislo_programu, Vaha_ID_CAN) VALUES (7, 9)");
    choose("Program_nastaveni");
    QCOMPARE(grid_->model()->columnCount(), 18);
    QCOMPARE(grid_->model()->rowCount(), 1);
    QCOMPARE(grid_->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("COM_Port"));

    choose("Vahy_nastaveni");
    QCOMPARE(grid_->model()->columnCount(), 14);
    QCOMPARE(grid_->model()->rowCount(), 3);
    QCOMPARE(grid_->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Vaha_ID_CAN"));
    QCOMPARE(grid_->currentIndex().row(), 0);
}

void test_settings_window::reopening_shows_the_chosen_table_from_its_first_row() {
    choose("Vahy_nastaveni");
    navigator("nbLast")->click();
    QCOMPARE(grid_->currentIndex().row(), 1);
    window_->close();
    // Closing the window also closes the dataset, so the rows seen after show() come from opening
    // it again.
    QVERIFY(!db_->data->tabulky_nastaveni.is_open());

    // The list keeps its choice across the close, but the position does not survive: the cursor
    // was on row 1 and is back on row 0.
    window_->show();
    QCOMPARE(tables_->currentText(), QStringLiteral("Vahy_nastaveni"));
    QCOMPARE(grid_->model()->rowCount(), 2);
    QCOMPARE(grid_->currentIndex().row(), 0);
}

void test_settings_window::a_change_not_posted_is_lost_on_close() {
    choose("Vahy_nastaveni");
    type_into_cell(0, "Vaha_popis", "Nová linka");
    QCOMPARE(db_->data->tabulky_nastaveni.state(), dataset_state::edit);
    QVERIFY(navigator("nbPost")->isEnabled());
    window_->close();
    window_->show();
    // The table and the grid are checked separately, since either could hold the new text without
    // the other.
    QCOMPARE(db_->stored("Vahy_nastaveni", "Vaha_popis", "Vaha_ID_CAN = 1").first.toString(),
             QStringLiteral("Linka"));
    QCOMPARE(grid_->model()->index(0, grid_column("Vaha_popis")).data().toString(),
             QStringLiteral("Linka"));
}

// A posted cell is in the event log with the row's key and its value before and after.
void test_settings_window::a_posted_change_is_in_the_event_log() {
    choose("Vahy_nastaveni");
    type_into_cell(0, "Vaha_popis", "Nová linka");
    navigator("nbPost")->click();
    // A failed post would be told in a box, so an empty recorder is checked before the log.
    QVERIFY(boxes_->boxes().empty());
    QCOMPARE(db_->last_data_change(),
             QStringLiteral("Vahy_nastaveni [Cislo_programu=3, Vaha_cislo=1]: Vaha_popis: "
                            "„Linka“ → „Nová linka“"));
}

void test_settings_window::insert_through_the_navigator_reaches_the_table() {
    choose("Vahy_nastaveni");
    navigator("nbInsert")->click();
    QCOMPARE(db_->data->tabulky_nastaveni.state(), dataset_state::insert);
    // The row is read from the grid's cursor, so the test does not depend on where the new row is
    // placed.
    const int row = grid_->currentIndex().row();
    type_into_cell(row, "Vaha_ID_CAN", "14");
    type_into_cell(row, "Tolerance_nuly", "0,25");
    navigator("nbPost")->click();

    QCOMPARE(boxes_->boxes().size(), std::size_t{0});
    QCOMPARE(db_->stored_rows("Vahy_nastaveni"), 3);
    // stored() gives the value together with its storage type; the type shows that the typed
    // "0,25" went in as the number 0.25 and not as text.
    const auto [tolerance, type] =
        db_->stored("Vahy_nastaveni", "Tolerance_nuly", "Vaha_ID_CAN = 14");
    QCOMPARE(type, QStringLiteral("real"));
    QCOMPARE(tolerance.toDouble(), 0.25);
    QCOMPARE(db_->stored("Vahy_nastaveni", "Vaha_ID_CAN", "Vaha_ID_CAN = 14").second,
             QStringLiteral("integer"));
}

void test_settings_window::delete_through_the_navigator_asks_first_data() {
    QTest::addColumn<box_answer>("answer");
    QTest::addColumn<int>("rows_left");
    // Of the two rows in the fixture, "no" keeps both and "yes" leaves one.
    QTest::newRow("no") << box_answer::no << 2;
    QTest::newRow("yes") << box_answer::yes << 1;
}

void test_settings_window::delete_through_the_navigator_asks_first() {
    QFETCH(box_answer, answer);
    QFETCH(int, rows_left);
    choose("Vahy_nastaveni");
    // The answer must be set before the click, because the question is asked and answered while
    // the click is being handled.
    boxes_->set_answer(answer);
    navigator("nbDelete")->click();
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    QCOMPARE(boxes_->boxes().front().kind, box_kind::question);
    QCOMPARE(db_->stored_rows("Vahy_nastaveni"), rows_left);
    QCOMPARE(grid_->model()->rowCount(), rows_left);
}

void test_settings_window::typed_cells_must_fit_their_column_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole number") << "Vaha_ID_CAN"
                                  << "12" << true;
    QTest::newRow("letters for a whole number") << "Vaha_ID_CAN"
                                                << "abc" << false;
    // The same "1,5" is refused here and accepted for Tolerance_nuly, so the column decides, not
    // the text.
    QTest::newRow("fraction for a whole number") << "Vaha_ID_CAN"
                                                 << "1,5" << false;
    QTest::newRow("decimal comma") << "Tolerance_nuly"
                                   << "1,5" << true;
    QTest::newRow("letters for a number") << "Tolerance_nuly"
                                          << "x" << false;
    QTest::newRow("text") << "Vaha_popis"
                          << "123 abc" << true;
}

// A text that does not fit its column is refused with a message: the cell and the row keep
// what they held. A fitting one makes the row an edit that the post stores.
void test_settings_window::typed_cells_must_fit_their_column() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    choose("Vahy_nastaveni");
    const QModelIndex cell = grid_->model()->index(0, grid_column(column));
    // Read before typing, as the refused branch compares the cell with it afterwards.
    const QVariant before = cell.data(Qt::EditRole);
    type_into_cell(0, column, typed);
    table_dataset& settings = db_->data->tabulky_nastaveni;
    if (!accepted) {
        QCOMPARE(boxes_->boxes().size(), std::size_t{1});
        QCOMPARE(boxes_->boxes().front().kind, box_kind::information);
        QVERIFY(boxes_->boxes().front().text.contains(typed));
        // Still browse: a refused text must not even start an edit of the row.
        QCOMPARE(settings.state(), dataset_state::browse);
        QCOMPARE(cell.data(Qt::EditRole), before);
        return;
    }
    QCOMPARE(boxes_->boxes().size(), std::size_t{0});
    QCOMPARE(settings.state(), dataset_state::edit);
    navigator("nbPost")->click();
    QCOMPARE(settings.state(), dataset_state::browse);
}

void test_settings_window::yes_no_cells_are_chosen_from_ano_ne() {
    choose("Vahy_nastaveni");
    const QModelIndex cell = grid_->model()->index(0, grid_column("Povoleni_vahy"));
    grid_->setCurrentIndex(cell);
    grid_->edit(cell);
    // This column opens a combo box instead of a line edit, so type_into_cell() cannot be used and
    // its steps are repeated here.
    QPointer<QComboBox> choice = open_editor<QComboBox>();
    QVERIFY(choice);
    QCOMPARE(choice->currentText(), QStringLiteral("Ano"));
    choice->setCurrentIndex(choice->findText(QStringLiteral("Ne")));
    QTest::keyClick(choice, Qt::Key_Return);
    QTRY_VERIFY(!choice || !choice->isVisible());
    navigator("nbPost")->click();
    // The choice is shown as a word but stored as a number: "Ne" must arrive as the integer 0, not
    // as text.
    const auto [enabled, type] = db_->stored("Vahy_nastaveni", "Povoleni_vahy", "Vaha_ID_CAN = 1");
    QCOMPARE(type, QStringLiteral("integer"));
    QCOMPARE(enabled.toInt(), 0);
}

// Supplies main() with the application object that widgets need; init() and cleanup() run around
// each data row too, so the rows do not affect one another.
QTEST_MAIN(test_settings_window)
#include "test_settings_window.moc"
