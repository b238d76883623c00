// SPDX-License-Identifier: GPL-3.0-or-later
// The station panel's controls and the signals they give.

#include "console/station_panel.h"

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "stations/vaha.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quilm {
namespace {

// Builds the station panel's controls and turns the operator's actions into signals. The
// constructor gives the group its caption style, restores the window's style on a content widget
// and has one build function per block create the controls and store them in members. Wiring,
// shortcut and tab order come afterwards because they use those members. Clicks, opened lists and
// the start/stop key are only passed on as signals; nothing here starts a session or changes a
// station. The object name of a control held in a member repeats the member's name, so the two
// should be changed together.
constexpr QSize graph_size{1145, 177};
constexpr int big_figure_pixels = 20;
// Shared by the START/STOP column and the product values below it, so both blocks of the
// right-hand side keep the same width.
constexpr int session_column_width = 230;
// The range edits stand right of the legend, the weight bounds first.
const graph_range_setup range_row{
    .names = {.x_from = QStringLiteral("PBNumEdit2"),
              .x_to = QStringLiteral("PBNumEdit3"),
              .y_from = QStringLiteral("PBNumEdit4"),
              .y_to = QStringLiteral("PBNumEdit5"),
              .apply = QStringLiteral("Button2")},
    .order = graph_range_order::y_first,
    .apply_width = 50,
};

QLabel* value_label(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps a short figure such as "0" from making the column narrow, so the layout moves less
    // when longer values arrive.
    label->setMinimumWidth(90);
    return label;
}

QGroupBox* value_group(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    // The group's layout has to stay a QFormLayout: add_row and build_acceptance_values cast to it
    // without a check.
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return group;
}

void add_row(QGroupBox* group, const QString& caption, QWidget* field) {
    // Only for groups made by value_group. The weighing type's group has a QVBoxLayout, and the
    // cast would be wrong for it.
    static_cast<QFormLayout*>(group->layout())->addRow(caption, field);
}

QFont bold_font(const QFont& base, int pixel_size) {
    QFont font = base;
    font.setBold(true);
    // The size is in pixels and replaces a size in points that the base font may carry, so callers
    // have to pass pixels.
    font.setPixelSize(pixel_size);
    return font;
}

// The text colour of an enabled widget; a disabled one keeps the style's grey.
void set_text_colour(QWidget* widget, const QColor& colour) {
    // Group box titles and labels are drawn with WindowText, push buttons with ButtonText; setting
    // both lets one function serve all of them.
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

} // namespace

station_panel::station_panel(QWidget* parent)
    : QGroupBox(console_text::panel_design_caption(), parent)
    , window_font_(font()) {
    setObjectName(QStringLiteral("GroupBox1"));
    // The caption's type and colour are the group's own; the controls inside keep the window's.
    // Only the properties set explicitly stop the inheritance, so each one is set.
    const QPalette window_palette = palette();
    // The window's font and palette were copied before this line. From here on the panel's own are
    // bold and red and could not serve as the model for the controls inside.
    setFont(bold_font(window_font_, 19));
    set_text_colour(this, Qt::red);
    auto* content = build_content();
    // Undoes exactly what bold_font sets, the weight and the size. A further property set there
    // for the caption would be inherited by the controls unless it is reset here too.
    QFont normal_font = window_font_;
    normal_font.setBold(false);
    normal_font.setPointSize(window_font_.pointSize());
    content->setFont(normal_font);
    QPalette normal_palette = window_palette;
    // The colours are the ones the palette already holds, yet the loop is needed: setColor marks a
    // role as set explicitly, and only such roles keep the caption's red from being inherited.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText})
            normal_palette.setColor(group, role, window_palette.color(group, role));
    }
    content->setPalette(normal_palette);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->addWidget(content);
    // These three calls use the controls' pointers, so they have to follow build_content.
    connect_controls();
    add_start_stop_key();
    set_focus_order();
    // Hidden explicitly, so that showing the window does not bring the panel up with it; it
    // appears only when it is shown itself.
    setVisible(false);
}

QWidget* station_panel::build_content() {
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(build_inputs());
    top->addSpacing(10);

    // The figures the operator watches most stand in the middle, in large type; the product
    // values go under START, where they are read once per session.
    auto* values = new QVBoxLayout;
    values->addWidget(build_continuous_values());
    values->addStretch(1);
    // Only the two middle columns have a stretch factor. The inputs and the START/STOP column have
    // fixed widths, so a wider window gives its extra width to the figures.
    top->addLayout(values, 1);
    top->addSpacing(10);

    auto* acceptance = new QVBoxLayout;
    acceptance->addWidget(build_acceptance_values());
    acceptance->addWidget(build_weighing_type());
    acceptance->addStretch(1);
    top->addLayout(acceptance, 1);
    top->addSpacing(10);

    auto* control = new QVBoxLayout;
    control->addWidget(build_session_control());
    // The stretch takes the spare height, which keeps START at the top and the product values at
    // the bottom of the column.
    control->addStretch(1);
    control->addWidget(build_product_values());
    top->addLayout(control);
    // The columns and groups in this row were made without a parent. Joining the row to the
    // content's layout makes content their parent, which then owns and deletes them. The stretch
    // factor gives spare height to this row, as the graph has a fixed size.
    layout->addLayout(top, 1);
    layout->addWidget(build_graph());
    return content;
}

QWidget* station_panel::build_inputs() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Puts the caption above its field and a small gap below, so the order of the calls is the
    // order on screen.
    const auto add = [&](const QString& caption, QWidget* field) {
        layout->addWidget(new QLabel(caption, column));
        layout->addWidget(field);
        layout->addSpacing(4);
    };

    ComboBox2 = new drop_down_combo(column);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    add(tr("Výrobek"), ComboBox2);

    ComboBox3 = new drop_down_combo(column);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    add(tr("Pracovník"), ComboBox3);

    // The edit and its button share one row widget, because add takes a single field per caption.
    // The stretch factor gives the edit the width the button leaves.
    auto* reference_row = new QWidget(column);
    auto* reference_layout = new QHBoxLayout(reference_row);
    reference_layout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(reference_row);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(tr("Reference"), reference_row);
    Button1->setObjectName(QStringLiteral("Button1"));
    // bold_font needs pixels, but QFont::pixelSize gives -1 for a font set in points. QFontInfo
    // gives the size really in use, so the button becomes bold without changing size.
    Button1->setFont(bold_font(window_font_, QFontInfo(window_font_).pixelSize()));
    set_text_colour(Button1, Qt::red);
    reference_layout->addWidget(Edit1, 1);
    reference_layout->addWidget(Button1);
    add(tr("Reference"), reference_row);

    Edit2 = new QLineEdit(column);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    add(tr("Šarže výroby"), Edit2);

    PBNumEdit6 = new number_edit(0, column);
    PBNumEdit6->setObjectName(QStringLiteral("PBNumEdit6"));
    add(tr("Velikost šarže ks."), PBNumEdit6);

    ComboBox1 = new drop_down_combo(column);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The shifts are a fixed list filled in here. The product and worker lists get no items here;
    // their drop_down signals are passed on as requests for the lists.
    ComboBox1->replace_items({tr("Směna 1"), tr("Směna 2"), tr("Směna 3"), tr("Směna 4")});
    add(tr("Směna"), ComboBox1);

    layout->addStretch(1);
    column->setFixedWidth(250);
    return column;
}

QWidget* station_panel::build_product_values() {
    auto* group = value_group(tr("Základní hodnoty výrobku"), nullptr);
    const QString zero = console_text::zero_grams();
    Label12 = value_label("Label12", zero, group);
    Label13 = value_label("Label13", zero, group);
    Label14 = value_label("Label14", zero, group);
    add_row(group, tr("Qn:"), Label12);
    add_row(group, tr("Tára:"), Label13);
    add_row(group, tr("PZO:"), Label14);
    group->setFixedWidth(session_column_width);
    return group;
}

QWidget* station_panel::build_continuous_values() {
    auto* group = value_group(tr("Hodnoty průběžného vážení"), nullptr);
    const QString zero = console_text::zero_grams();
    Label15 = value_label("Label15", QStringLiteral("0"), group);
    Label16 = value_label("Label16", zero, group);
    Label22 = value_label("Label22", zero, group);
    Label17 = value_label("Label17", QStringLiteral("0"), group);
    LabelT2 = value_label("LabelT2", QStringLiteral("0"), group);
    Label45 = value_label("Label45", zero, group);
    Label46 = value_label("Label46", zero, group);
    LabelS = value_label("LabelS", zero, group);
    Label18 = value_label("Label18", QStringLiteral("0"), group);
    LabelMimo = value_label("LabelMimo", QStringLiteral("0"), group);
    // The figures the operator watches are read from a step away.
    for (QLabel* figure : {Label15, Label16, Label22})
        figure->setFont(bold_font(window_font_, big_figure_pixels));
    // The order of these calls is the order of the rows on screen; the order in which the labels
    // were created does not matter.
    add_row(group, tr("Počet vážení:"), Label15);
    add_row(group, tr("Průměr vážení Qn:"), Label16);
    add_row(group, tr("Odchylka průměru od Qn"), Label22);
    add_row(group, tr("Počet vážení pod PZO:"), Label17);
    add_row(group, tr("Počet vážení pod T2:"), LabelT2);
    add_row(group, tr("Min. hodnota vážení:"), Label45);
    add_row(group, tr("Max. hodnota vážení:"), Label46);
    add_row(group, tr("Směrodatná odchylka s:"), LabelS);
    add_row(group, tr("Celkový čas vážení:"), Label18);
    add_row(group, console_text::out_of_range_caption(), LabelMimo);
    return group;
}

QWidget* station_panel::build_acceptance_values() {
    auto* group = value_group(tr("Hodnoty vážení statistické přejímky"), nullptr);
    auto* form = static_cast<QFormLayout*>(group->layout());
    auto* lot = new QLabel(tr("Dávka"), group);
    lot->setFont(bold_font(window_font_, QFontInfo(window_font_).pixelSize()));
    // A row without a caption spans both columns of the form, which add_row cannot do, so the
    // heading goes to the form directly.
    form->addRow(lot);
    PBNumEdit1 = new number_edit(0, group);
    PBNumEdit1->setObjectName(QStringLiteral("PBNumEdit1"));
    // The form lets its fields grow, so without this limit the edit would fill the column. The 90
    // pixels equal the minimum width of the value labels.
    PBNumEdit1->setMaximumWidth(90);
    add_row(group, tr("Max. hod.produkce"), PBNumEdit1);
    Label30 = value_label("Label30", QStringLiteral("0"), group);
    Label33 = value_label("Label33", QStringLiteral("0"), group);
    Label28 = value_label("Label28", QStringLiteral("0"), group);
    Label35 = value_label("Label35", QStringLiteral("0"), group);
    add_row(group, tr("Výběr:  "), Label30);
    add_row(group, tr("Počet vážení:"), Label33);
    add_row(group, tr("Výběr č. "), Label28);
    add_row(group, tr("Počet balení pod PZO:"), Label35);
    return group;
}

QWidget* station_panel::build_weighing_type() {
    auto* group = new QGroupBox(tr("Druh vážení"));
    auto* layout = new QVBoxLayout(group);
    // Both buttons have the group as parent, which makes them exclude each other; under different
    // parents both could be checked.
    RadioButton1 = new QRadioButton(tr("Průběžné"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Sends no weighing type: setChecked does not emit clicked, and the signals are connected
    // later anyway.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(tr("Navážky pro stat. přejímku"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    LabelPlan = new QLabel(group);
    LabelPlan->setObjectName(QStringLiteral("LabelPlan"));
    // A long text wraps and grows downwards instead of widening the acceptance column.
    LabelPlan->setWordWrap(true);
    set_text_colour(LabelPlan, Qt::red);
    layout->addWidget(LabelPlan);
    return group;
}

QWidget* station_panel::build_session_control() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    BitBtn1 = new QPushButton(console_text::start_caption(), column);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(bold_font(window_font_, 22));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setFixedSize(200, 64);
    Label37 = new QLabel(console_text::terminal_design_text(), column);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setAlignment(Qt::AlignCenter);
    // Sizes that leave the button, the terminal's state, the verdict and the state room in the
    // column in either language.
    Label37->setFont(bold_font(window_font_, 13));
    Label37->setWordWrap(true);
    // A bar that runs to and fro: how long a read takes is not known before it ends.
    ReadProgress = new QProgressBar(column);
    ReadProgress->setObjectName(QStringLiteral("ReadProgress"));
    // Equal bounds of 0 switch QProgressBar to its busy display, so no value has to be set while a
    // read runs.
    ReadProgress->setRange(0, 0);
    ReadProgress->setTextVisible(false);
    ReadProgress->setFixedSize(200, 8);
    // A hidden widget takes no room in the layout, so the labels below move down a little while
    // the bar is shown.
    ReadProgress->hide();
    // The rules for prepackages on the continuous weighings so far, in their colour.
    LabelE = new QLabel(column);
    LabelE->setObjectName(QStringLiteral("LabelE"));
    LabelE->setAlignment(Qt::AlignCenter);
    LabelE->setFont(bold_font(window_font_, 13));
    LabelE->setWordWrap(true);
    LabelStav = new QLabel(column);
    LabelStav->setObjectName(QStringLiteral("LabelStav"));
    LabelStav->setAlignment(Qt::AlignCenter);
    LabelStav->setFont(bold_font(window_font_, 12));
    LabelStav->setWordWrap(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    layout->addWidget(ReadProgress, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    // The labels are added without an alignment, unlike the button and the bar. They get the full
    // width of the column to wrap in, and centre the text themselves.
    layout->addWidget(Label37);
    layout->addSpacing(4);
    layout->addWidget(LabelE);
    layout->addSpacing(2);
    layout->addWidget(LabelStav);
    column->setFixedWidth(session_column_width);
    return column;
}

QWidget* station_panel::build_graph() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* controls = new QHBoxLayout;
    // The legend is not kept in a member, since nothing here uses it again; its parent, the area,
    // deletes it.
    controls->addWidget(new trend_legend(area));
    controls->addStretch(1);
    graph_range_ = new graph_range_edits(range_row, area);
    controls->addWidget(graph_range_);
    layout->addLayout(controls);

    Graf_1 = new trend_chart(area);
    Graf_1->setObjectName(QStringLiteral("Graf_1"));
    // The chart keeps its 1145 by 177 pixels when the window is resized; in a wider panel it stays
    // centred.
    Graf_1->setFixedSize(graph_size);
    layout->addWidget(Graf_1, 0, Qt::AlignHCenter);
    return area;
}

void station_panel::connect_controls() {
    connect(BitBtn1, &QPushButton::clicked, this, &station_panel::start_stop_clicked);
    // Clicked comes after the button changed its state, by mouse or by keyboard, so the
    // station's weighing type always follows what the panel shows.
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { emit weighing_type_chosen(type_continuous); });
    // Acceptance weighing is always asked for as the first sample. TForm1::weighing_type_taken
    // then sets the number of the sample the station is really at. Checking a button from code
    // does not emit clicked, so it is not taken for the operator's choice, but clicking the
    // checked button again sends the type again.
    connect(RadioButton2, &QRadioButton::clicked, this,
            [this] { emit weighing_type_chosen(type_first_sample); });
    connect(ComboBox2, &drop_down_combo::drop_down, this, &station_panel::product_list_wanted);
    connect(ComboBox3, &drop_down_combo::drop_down, this, &station_panel::worker_list_wanted);
    connect(Button1, &QPushButton::clicked, this, &station_panel::reference_wanted);
    connect(graph_range_->apply_button(), &QPushButton::clicked, this,
            &station_panel::graph_range_applied);
}

void station_panel::add_start_stop_key() {
    auto* action = new QAction(this);
    action->setShortcut(start_stop_key);
    // The shortcut works only once the action belongs to a widget. With the default context it
    // then answers in the whole window, whichever control has the focus.
    addAction(action);
    connect(action, &QAction::triggered, this, [this] {
        // A key pressed while the panel is hidden must not start or stop a station the operator
        // does not see.
        if (isVisible())
            emit start_stop_clicked();
    });
    // The key's name comes from the same constant as the shortcut, so the tooltip follows when the
    // key is changed.
    BitBtn1->setToolTip(tr("START / STOP (%1)")
                            .arg(QKeySequence(start_stop_key).toString(QKeySequence::NativeText)));
}

// Tab goes through the panel as it reads: the session inputs top down, the lot size, the
// weighing type, START/STOP, then the graph's range.
void station_panel::set_focus_order() {
    // A new input has to be added here at its place on screen, or Tab reaches it in the order of
    // creation. The graph's range edits are not listed.
    const std::initializer_list<QWidget*> chain{ComboBox2,    ComboBox3,    Edit1,     Button1,
                                                Edit2,        PBNumEdit6,   ComboBox1, PBNumEdit1,
                                                RadioButton1, RadioButton2, BitBtn1};
    // setTabOrder links two widgets at a time, so the eleven entries give ten calls, from
    // ComboBox2 to ComboBox3 up to RadioButton2 to BitBtn1. The loop looks one entry ahead, so the
    // list must not be empty.
    for (auto it = chain.begin(); std::next(it) != chain.end(); ++it)
        setTabOrder(*it, *std::next(it));
}

} // namespace quilm
