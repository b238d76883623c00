// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/settings_window.h"

#include "db/data_modul.h"
#include "masterdata/dataset_actions.h"
#include "masterdata/masterdata_texts.h"
#include "masterdata/record_grid.h"
#include "masterdata/record_navigator.h"
#include "masterdata/window_look.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilm {
namespace {
// Edits the rows of a settings table picked from a list, with one dataset, tabulky_nastaveni,
// serving whichever table is chosen. The constructor opens nothing; Combox3Select points the
// dataset at a table and opens it. The grid, the navigator and the keyboard shortcuts share one
// actions_ object, so they act on the same current row. Closing the window closes the dataset but
// leaves the choice in the combo box, and showEvent uses that choice to open the table again.
constexpr QSize client_size{634, 372};
} // namespace

TVahy_nastaveni::TVahy_nastaveni(TData_modul& data, QWidget* parent)
    : QWidget(parent)
    , data_(data)
    , actions_(new dataset_actions(data.tabulky_nastaveni, this)) {
    setObjectName(QStringLiteral("Vahy_nastaveni"));
    setWindowTitle(masterdata_text::settings_caption());
    apply_window_look(this, client_size, false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, masterdata_text::settings_tab());

    Label1 = new QLabel(masterdata_text::table_choice_label(), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combox3 = new QComboBox(page);
    Combox3->setObjectName(QStringLiteral("Combox3"));
    // Only the program's own list: nothing typed can name another table.
    Combox3->setEditable(false);
    Combox3->addItems(data_.tabulky_nastaveni.tables());
    // Filling an empty combo box selects its first item. Setting -1 keeps the list from naming a
    // table that is not open, and showEvent takes it as nothing chosen yet.
    Combox3->setCurrentIndex(-1);
    Combox3->setMinimumWidth(200);
    Label1->setBuddy(Combox3);

    // The column list is empty because the columns depend on the table chosen later.
    DBGrid1 = new record_grid(*actions_, {}, record_grid::cells::editable, page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBNavigator1 = new record_navigator(*actions_, masterdata_text::settings_delete_caption(),
                                        masterdata_text::settings_delete_question(), page);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));

    // The grid's keyboard commands for a new row and for deleting one.
    auto* insert_key = new QShortcut(QKeySequence(Qt::Key_Insert), DBGrid1);
    // The shortcut works only while the grid itself has the focus, so Insert keeps its usual
    // meaning in an open cell editor. The same holds for Ctrl+Delete below.
    insert_key->setContext(Qt::WidgetShortcut);
    connect(insert_key, &QShortcut::activated, actions_, &dataset_actions::insert);
    auto* delete_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    delete_key->setContext(Qt::WidgetShortcut);
    // Goes through the navigator, not straight to actions_, so that the keyboard delete asks its
    // question too.
    connect(delete_key, &QShortcut::activated, DBNavigator1, &record_navigator::delete_row);

    auto* page_layout = new QVBoxLayout(page);
    page_layout->addWidget(Label1);
    page_layout->addWidget(Combox3, 0, Qt::AlignLeft);
    page_layout->addWidget(DBGrid1, 1);
    page_layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // activated comes only from the operator's choice, also when the same item is picked again;
    // setCurrentIndex in the code does not emit it.
    connect(Combox3, &QComboBox::activated, this, &TVahy_nastaveni::Combox3Select);
}

// The index counts in tables(), the list the combo box was filled from, so both must keep the same
// order.
void TVahy_nastaveni::Combox3Select(int index) {
    const QStringList& tables = data_.tabulky_nastaveni.tables();
    if (index < 0 || index >= tables.size()) {
        return;
    }
    actions_->run(
        [&] {
            table_dataset& settings = data_.tabulky_nastaveni;
            // The order matters: the table is named before it is opened, and the widths are
            // measured once its columns and rows are there.
            settings.set_table(tables.at(index));
            settings.open();
            DBGrid1->resizeColumnsToContents();
        },
        dataset_actions::typed_input::drop);
}

void TVahy_nastaveni::FormClose() {
    data_.tabulky_nastaveni.close();
}

void TVahy_nastaveni::showEvent(QShowEvent* event) {
    // A show event also comes when a minimised window is restored; a dataset that is still open is
    // then left alone, with its current row and pending change.
    if (Combox3->currentIndex() >= 0 && !data_.tabulky_nastaveni.is_open()) {
        Combox3Select(Combox3->currentIndex());
    }
    QWidget::showEvent(event);
}

void TVahy_nastaveni::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

} // namespace quilm
