// SPDX-License-Identifier: GPL-3.0-or-later
// The protocols window's controls: the weighing tab with its groups, the query tab and the
// frame of the protocol graph.

#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "protocols/protocol_texts.h"
#include "protocols/protocol_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quilm {
namespace {

namespace text = protocol_text;

constexpr QSize client_size{1227, 757};
constexpr QSize graph_size{1209, 193};
constexpr int default_font_pixels = 11;
// Both date pickers start on the day the window was designed on.
const QDate design_day{2009, 11, 24};
// The range edits stand left of the legend, the weighing numbers first.
const graph_range_setup range_row{
    .names = {.x_from = QStringLiteral("PBNumEdit2"),
              .x_to = QStringLiteral("PBNumEdit3"),
              .y_from = QStringLiteral("PBNumEdit4"),
              .y_to = QStringLiteral("PBNumEdit5"),
              .apply = QStringLiteral("Button2")},
    .order = graph_range_order::x_first,
};

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* value_label(const char* name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(80);
    return label;
}

// A group of caption / value rows.
QGroupBox* form_group(const QString& title, const char* name, QWidget* parent = nullptr) {
    auto* group = named(new QGroupBox(title, parent), name);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(3);
    return group;
}

QLabel* add_value_row(QGroupBox* group, const QString& caption, const char* name) {
    QLabel* label = value_label(name, group);
    static_cast<QFormLayout*>(group->layout())->addRow(caption, label);
    return label;
}

QTableView* data_grid(const char* name, QWidget* parent) {
    auto* grid = named(new QTableView(parent), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont title_font = grid->horizontalHeader()->font();
    title_font.setBold(true);
    grid->horizontalHeader()->setFont(title_font);
    grid->verticalHeader()->setDefaultSectionSize(18);
    return grid;
}

} // namespace

void TProtokol::build_window() {
    setObjectName(QStringLiteral("Protokol"));
    setWindowTitle(text::window_caption());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(client_size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QFont base = font();
    base.setFamily(QStringLiteral("MS Sans Serif"));
    base.setPixelSize(default_font_pixels);
    base.setBold(false); // stated, so that the pages do not take the tabs' bold font
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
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
    layout->addWidget(PageControl1, 1);
    layout->addWidget(build_graph_frame());
}

QWidget* TProtokol::build_weighing_tab() {
    auto* tab = named(new QWidget, "TabSheet1");
    auto* layout = new QHBoxLayout(tab);

    auto* selection = new QVBoxLayout;
    selection->addWidget(build_selection_group());
    DBGrid2 = data_grid("DBGrid2", tab);
    selection->addWidget(DBGrid2, 1);
    layout->addLayout(selection, 3);

    auto* product = new QVBoxLayout;
    product->addWidget(build_product_group());
    product->addStretch(1);
    layout->addLayout(product, 2);

    auto* continuous = new QVBoxLayout;
    continuous->addWidget(build_continuous_group());
    continuous->addWidget(build_statistics_group());
    auto* print_row = new QHBoxLayout;
    Button3 = named(new QPushButton(text::print(), tab), "Button3");
    CheckBox1 = named(new QCheckBox(text::with_graph(), tab), "CheckBox1");
    CheckBox1->setChecked(true);
    print_row->addWidget(Button3);
    print_row->addWidget(CheckBox1);
    print_row->addStretch(1);
    continuous->addLayout(print_row);
    continuous->addStretch(1);
    layout->addLayout(continuous, 2);

    auto* acceptance = new QVBoxLayout;
    acceptance->addWidget(build_acceptance_group());
    acceptance->addStretch(1);
    layout->addLayout(acceptance, 2);
    return tab;
}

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
    DateTimePicker1 = named(new QDateEdit(design_day, group), "DateTimePicker1");
    DateTimePicker2 = named(new QDateEdit(design_day, group), "DateTimePicker2");
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) {
        picker->setCalendarPopup(true);
    }
    grid->addWidget(new QLabel(text::date_from(), group), 1, 1);
    grid->addWidget(DateTimePicker1, 1, 2);
    grid->addWidget(new QLabel(text::date_to(), group), 2, 1);
    grid->addWidget(DateTimePicker2, 2, 2);

    grid->addWidget(new QLabel(text::reference(), group), 4, 0);
    Edit1 = named(new QLineEdit(group), "Edit1");
    grid->addWidget(Edit1, 5, 0, 1, 2);
    Button4 = named(new QPushButton(text::compute(), group), "Button4");
    grid->addWidget(Button4, 5, 2);
    return group;
}

QWidget* TProtokol::build_product_group() {
    QGroupBox* group = form_group(text::product_group(), "GroupBox4");
    Label63 = add_value_row(group, text::product(), "Label63");
    Label64 = add_value_row(group, text::ean(), "Label64");
    Label65 = add_value_row(group, text::reference(), "Label65");
    Label12 = add_value_row(group, text::qn(), "Label12");
    Label13 = add_value_row(group, text::tare(), "Label13");
    Label14 = add_value_row(group, text::pzo(), "Label14");
    Label66 = add_value_row(group, text::batch(), "Label66");
    Label67 = add_value_row(group, text::batch_size(), "Label67");
    Label68 = add_value_row(group, text::worker(), "Label68");
    Label69 = add_value_row(group, text::shift(), "Label69");
    Label70 = add_value_row(group, text::scale(), "Label70");
    return group;
}

QWidget* TProtokol::build_continuous_group() {
    QGroupBox* group = form_group(text::continuous_group(), "GroupBox2");
    Label15 = add_value_row(group, text::weighing_count(), "Label15");
    Label16 = add_value_row(group, text::mean(), "Label16");
    Label22 = add_value_row(group, text::mean_deviation(), "Label22");
    Label17 = add_value_row(group, text::under_pzo(), "Label17");
    Label18 = add_value_row(group, text::total_time(), "Label18");
    Label61 = add_value_row(group, text::minimum(), "Label61");
    Label62 = add_value_row(group, text::maximum(), "Label62");
    Label76 = add_value_row(group, text::corrections(), "Label76");
    return group;
}

QWidget* TProtokol::build_acceptance_group() {
    auto* group = named(new QGroupBox(text::acceptance_group()), "GroupBox3");
    auto* layout = new QVBoxLayout(group);

    auto* output = new QGridLayout;
    output->addWidget(new QLabel(text::lot(), group), 0, 1, Qt::AlignRight);
    output->addWidget(new QLabel(text::hourly_output(), group), 1, 0);
    Label52 = value_label("Label52", group);
    output->addWidget(Label52, 1, 1);
    layout->addLayout(output);

    QGroupBox* first = form_group(text::first_sample(), "GroupBox1", group);
    Label33 = add_value_row(first, text::weighing_count(), "Label33");
    Label30 = add_value_row(first, text::packages_under_pzo(), "Label30");
    Label35 = add_value_row(first, text::first_reject_number(), "Label35");
    layout->addWidget(first);

    QGroupBox* second = form_group(text::second_sample(), "GroupBox8", group);
    Label28 = add_value_row(second, text::weighing_count(), "Label28");
    Label55 = add_value_row(second, text::packages_under_pzo(), "Label55");
    Label56 = add_value_row(second, text::second_reject_number(), "Label56");
    layout->addWidget(second);

    auto* mean = new QFormLayout;
    mean->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Label58 = value_label("Label58", group);
    Label57 = value_label("Label57", group);
    Label71 = value_label("Label71", group);
    Label60 = value_label("Label60", group);
    Label60->setText(text::verdict_design());
    QFont verdict_font = Label60->font();
    verdict_font.setBold(true);
    verdict_font.setPixelSize(16);
    Label60->setFont(verdict_font);
    mean->addRow(text::mean_limit(), Label58);
    mean->addRow(text::std_dev(), Label57);
    mean->addRow(text::sample_mean(), Label71);
    mean->addRow(text::verdict(), Label60);
    records_label_ = named(new QLabel(group), "records_check");
    records_label_->setWordWrap(true);
    mean->addRow(records_label_);
    layout->addLayout(mean);
    return group;
}

QWidget* TProtokol::build_statistics_group() {
    auto* group = named(new QGroupBox(text::statistics_group()), "GroupBox5");
    auto* layout = new QHBoxLayout(group);
    RadioButton1 = named(new QRadioButton(text::operative(), group), "RadioButton1");
    RadioButton2 = named(new QRadioButton(text::non_destructive(), group), "RadioButton2");
    RadioButton2->setChecked(true);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    return group;
}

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

QWidget* TProtokol::build_graph_frame() {
    auto* frame = named(new QGroupBox, "GroupBox6");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* controls = new QHBoxLayout;
    graph_range_ = new graph_range_edits(range_row, frame);
    controls->addWidget(graph_range_);
    controls->addStretch(1);
    controls->addWidget(new trend_legend(frame));
    layout->addLayout(controls);

    Graf_2 = named(new trend_chart(frame), "Graf_2");
    Graf_2->setFixedHeight(graph_size.height());
    layout->addWidget(Graf_2);
    return frame;
}

} // namespace quilm
