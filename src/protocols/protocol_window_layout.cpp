// SPDX-License-Identifier: GPL-3.0-or-later
// The protocols window's controls: the weighing tab with the selection, the figures and the
// export options, the query tab, and the frame of the protocol graph under both.

#include "protocols/protocol_figures.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_widgets.h"
#include "protocols/protocol_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quilm {
namespace {

namespace text = protocol_text;

// Builds the widget tree of TProtokol and keeps the controls that handlers use later in its member
// pointers; no signal is connected here and no data is read. build_window sets up the frame and
// the fonts, has each tab page built by its own method, and puts the graph area below the tabs.
// The weighing page joins the selection group, the session list and the figures, which receive the
// export options. The order matters: the focus chain reads the member pointers, so it comes after
// the controls it links.
constexpr QSize client_size{1227, 757};
constexpr int default_font_pixels = 11;

// Both grids, DBGrid1 and DBGrid2, come from here, so a change affects the session list and the
// query result alike. Cells cannot be edited and a click selects one whole row.
QTableView* data_grid(const char* name, QWidget* parent) {
    auto* grid = named(new QTableView(parent), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The header's font is copied, changed and set back, so that only its weight differs from what
    // it had.
    QFont title_font = grid->horizontalHeader()->font();
    title_font.setBold(true);
    grid->horizontalHeader()->setFont(title_font);
    grid->verticalHeader()->setDefaultSectionSize(18);
    return grid;
}

} // namespace

// Must run before anything uses the control pointers, which are null until then. The pages are
// created without a parent and pass to PageControl1 with addTab.
void TProtokol::build_window() {
    setObjectName(QStringLiteral("Protokol"));
    setWindowTitle(text::window_caption());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size has to be fixed before the window is centred, because rect() below is computed from
    // it. With no primary screen the position is left to the window system.
    setFixedSize(client_size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QFont base = font();
    base.setFamily(QStringLiteral("MS Sans Serif"));
    // A size in pixels does not follow the screen's dots per inch as a point size would, which
    // suits a window of fixed size.
    base.setPixelSize(default_font_pixels);
    base.setBold(false); // stated, so that the pages do not take the tabs' bold font
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // This font would be inherited by the pages as well; they escape it because base, set on them
    // below, states family, size and weight itself.
    QFont bold = PageControl1->font();
    bold.setBold(true);
    PageControl1->setFont(bold);
    QWidget* weighing = build_weighing_tab();
    QWidget* query = build_query_tab();
    // The pages' own controls use the window's plain font; only the tab captions are bold.
    weighing->setFont(base);
    query->setFont(base);
    PageControl1->addTab(weighing, text::weighing_tab());
    PageControl1->addTab(query, text::query_tab());
    // The stretch of 1 gives the tabs the height that the graph area does not need. The graph lies
    // outside the tabs and so stays in view on either page.
    layout->addWidget(PageControl1, 1);
    graph_area_ = new protocol_graph_area(this);
    layout->addWidget(graph_area_);
}

// Left the selection above the session list, right the figures, sharing the width 4 to 7. The
// selection group has no parent until addLayout attaches its column to the tab.
QWidget* TProtokol::build_weighing_tab() {
    auto* tab = named(new QWidget, "TabSheet1");
    auto* layout = new QHBoxLayout(tab);

    auto* selection = new QVBoxLayout;
    selection->addWidget(build_selection_group());
    DBGrid2 = data_grid("DBGrid2", tab);
    // A click on a column header now asks the grid's model to sort; the query page's grid does not
    // get this.
    DBGrid2->setSortingEnabled(true);
    DBGrid2->horizontalHeader()->setSortIndicatorShown(true);
    // Wide columns scroll smoothly instead of jumping by a whole column.
    DBGrid2->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    selection->addWidget(DBGrid2, 1);
    layout->addLayout(selection, 4);

    figures_ = new protocol_figures(build_export_options(), tab);
    layout->addWidget(figures_, 7);
    // Last, because setTabOrder needs both widgets to exist and to be in the same window, which
    // holds only when the columns have been put into the tab.
    set_focus_order();
    return tab;
}

// Tab goes as an inspector works: what to look for, the list, then the protocol. Enter presses
// the button that has the focus.
void TProtokol::set_focus_order() {
    // RadioButton3 and RadioButton2 stand for their groups: they are the ones checked at the
    // start, and the arrow keys move within a group.
    const std::initializer_list<QWidget*> chain{
        RadioButton3, CheckBox5, DateTimePicker1, DateTimePicker2, Edit1,     ButtonHledat,
        Button4,      DBGrid2,   RadioButton2,    Button3,         CheckBox1, ButtonPrint};
    // Links neighbours in pairs, so 12 widgets make 11 calls. The loop stops at the last entry,
    // which has no successor.
    for (auto it = chain.begin(); std::next(it) != chain.end(); ++it)
        setTabOrder(*it, *std::next(it));
    // autoDefault is off for a button outside a dialog, and Enter would then normally not press
    // it.
    for (QPushButton* button : {ButtonHledat, Button4, Button3, ButtonPrint})
        button->setAutoDefault(true);
}

// Rows 0 to 3 hold the search criteria with the date limit beside them, rows 4 and 5 the search
// text and its buttons, row 6 the progress bar. The four radio buttons share one parent, so Qt
// keeps a single one checked.
QWidget* TProtokol::build_selection_group() {
    auto* group = named(new QGroupBox(text::selection_group()), "GroupBox7");
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    RadioButton3 = named(new QRadioButton(text::by_reference(), group), "RadioButton3");
    RadioButton4 = named(new QRadioButton(text::by_product(), group), "RadioButton4");
    RadioButton5 = named(new QRadioButton(text::by_ean(), group), "RadioButton5");
    RadioButton6 = named(new QRadioButton(text::by_batch(), group), "RadioButton6");
    RadioButton3->setChecked(true);
    grid->addWidget(RadioButton3, 0, 0);
    grid->addWidget(RadioButton4, 1, 0);
    grid->addWidget(RadioButton5, 2, 0);
    grid->addWidget(RadioButton6, 3, 0);

    CheckBox5 = named(new QCheckBox(text::limit_by_date(), group), "CheckBox5");
    grid->addWidget(CheckBox5, 0, 1, 1, 2);
    // The range starts as this month so far.
    const QDate today = QDate::currentDate();
    // Both dates come from the one value of today, so they cannot fall on different sides of
    // midnight. Built on 17 May, the range is 1 to 17 May; on the first of a month both dates are
    // equal.
    DateTimePicker1 =
        named(new QDateEdit(QDate(today.year(), today.month(), 1), group), "DateTimePicker1");
    DateTimePicker2 = named(new QDateEdit(today, group), "DateTimePicker2");
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) {
        picker->setCalendarPopup(true);
    }
    grid->addWidget(new QLabel(text::date_from(), group), 1, 1);
    grid->addWidget(DateTimePicker1, 1, 2);
    grid->addWidget(new QLabel(text::date_to(), group), 2, 1);
    grid->addWidget(DateTimePicker2, 2, 2);

    grid->addWidget(new QLabel(text::reference(), group), 4, 0);
    Edit1 = named(new QLineEdit(group), "Edit1");
    Edit1->setToolTip(text::search_hint());
    grid->addWidget(Edit1, 5, 0);
    ButtonHledat = named(new QPushButton(text::search(), group), "ButtonHledat");
    grid->addWidget(ButtonHledat, 5, 1);
    Button4 = named(new QPushButton(text::compute(), group), "Button4");
    grid->addWidget(Button4, 5, 2);
    // A bar that runs to and fro: how long a read takes is not known before it ends.
    ReadProgress = named(new QProgressBar(group), "ReadProgress");
    // Minimum and maximum both 0 is what switches a QProgressBar to its busy display.
    ReadProgress->setRange(0, 0);
    ReadProgress->setTextVisible(false);
    ReadProgress->setFixedHeight(8);
    // A child hidden explicitly stays hidden when the window is shown, until it is shown by its
    // own call.
    ReadProgress->hide();
    grid->addWidget(ReadProgress, 6, 0, 1, 3);
    return group;
}

// The choice of what a protocol holds, and "TISK" with "+Graf".
QWidget* TProtokol::build_export_options() {
    // Created without a parent and handed to protocol_figures by build_weighing_tab. The two radio
    // buttons have a group box of their own, so choosing one does not touch the search criteria.
    auto* options = new QWidget;
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = named(new QGroupBox(text::statistics_group(), options), "GroupBox5");
    auto* choice = new QHBoxLayout(group);
    RadioButton1 = named(new QRadioButton(text::operative(), group), "RadioButton1");
    RadioButton2 = named(new QRadioButton(text::non_destructive(), group), "RadioButton2");
    RadioButton2->setChecked(true);
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    layout->addWidget(group);

    auto* print_row = new QHBoxLayout;
    Button3 = named(new QPushButton(text::print(), options), "Button3");
    CheckBox1 = named(new QCheckBox(text::with_graph(), options), "CheckBox1");
    CheckBox1->setChecked(true);
    ButtonPrint = named(new QPushButton(text::print_on_printer(), options), "ButtonPrint");
    print_row->addWidget(Button3);
    print_row->addWidget(CheckBox1);
    print_row->addWidget(ButtonPrint);
    print_row->addStretch(1);
    layout->addLayout(print_row);
    return options;
}

// The statement and its button stand above the result grid, which takes the remaining height.
// Label45 starts with a count of 0, as no statement has been run yet.
QWidget* TProtokol::build_query_tab() {
    auto* tab = named(new QWidget, "TabSheet2");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(named(new QLabel(text::query_title(), tab), "Label44"));
    Edit2 = named(new QLineEdit(tab), "Edit2");
    layout->addWidget(Edit2);
    auto* row = new QHBoxLayout;
    Button1 = named(new QPushButton(text::send_query(), tab), "Button1");
    Label45 = named(new QLabel(text::row_count(0), tab), "Label45");
    row->addWidget(Button1);
    row->addSpacing(20);
    row->addWidget(Label45);
    row->addStretch(1);
    layout->addLayout(row);
    DBGrid1 = data_grid("DBGrid1", tab);
    layout->addWidget(DBGrid1, 1);
    return tab;
}

} // namespace quilm
