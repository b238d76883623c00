// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: menu, tool bars, station panel, trend graph and status bar.

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "console/main_window.h"
#include "graphs/graph_range_edits.h"
#include "graphs/number_edit.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quilm {
namespace {

constexpr QSize client_size{1180, 743};
constexpr QSize scale_button_size{75, 39};
constexpr QSize graph_size{1145, 177};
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
constexpr int empty_tool_bar_height = 29;
constexpr int scale_tool_bar_height = 44;
constexpr std::array<int, 5> status_panel_widths{250, 150, 70, 70, 50};

// The small picture of a scale button: a platform scale with its pan.
QIcon scale_icon() {
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(QColor(170, 190, 210));
    painter.drawRect(QRectF(2.5, 13.5, 15, 4)); // base
    painter.drawRect(QRectF(8.5, 7.5, 3, 6));   // column
    painter.setBrush(QColor(220, 225, 230));
    painter.drawRect(QRectF(1.5, 4.5, 17, 3)); // platform
    painter.setBrush(QColor(70, 160, 70));
    painter.drawRect(QRectF(11.5, 15, 4, 1.5)); // display
    return QIcon(picture);
}

QLabel* value_label(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

QGroupBox* value_group(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return group;
}

void add_row(QGroupBox* group, const QString& caption, QWidget* field) {
    static_cast<QFormLayout*>(group->layout())->addRow(caption, field);
}

QFont bold_font(const QFont& base, int pixel_size) {
    QFont font = base;
    font.setBold(true);
    font.setPixelSize(pixel_size);
    return font;
}

// The text colour of an enabled widget; a disabled one keeps the style's grey.
void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

} // namespace

void TForm1::build_menu() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto* file = bar->addMenu(tr("&Soubor"));
    Soubor1 = file->addSeparator();
    Soubor1->setObjectName(QStringLiteral("Soubor1"));
    Konec1 = file->addAction(tr("&Konec"));
    Konec1->setObjectName(QStringLiteral("Konec1"));

    auto* database = bar->addMenu(tr("&Databáze"));
    Vrobky1 = database->addAction(tr("&Výrobky"));
    Vrobky1->setObjectName(QStringLiteral("Vrobky1"));
    Pracovnci1 = database->addAction(tr("&Pracovníci"));
    Pracovnci1->setObjectName(QStringLiteral("Pracovnci1"));
    Vrobnlinky1 = database->addAction(tr("&Nastavení váh"));
    Vrobnlinky1->setObjectName(QStringLiteral("Vrobnlinky1"));
    database->addSeparator();
    database->addSeparator();
    Zlohadatabze1 = database->addAction(tr("Záloha databáze"));
    Zlohadatabze1->setObjectName(QStringLiteral("Zlohadatabze1"));

    auto* communication = bar->addMenu(tr("&Komunikace"));
    Restart1 = communication->addAction(tr("Restart"));
    Restart1->setObjectName(QStringLiteral("Restart1"));

    auto* protocols = bar->addMenu(tr("&Protokoly"));
    vorbaprotokolu1 = protocols->addAction(tr("&Tvorba protokolu"));
    vorbaprotokolu1->setObjectName(QStringLiteral("vorbaprotokolu1"));
}

void TForm1::build_tool_bars() {
    auto* empty = addToolBar(QString());
    empty->setObjectName(QStringLiteral("ToolBar1"));
    empty->setMovable(false);
    empty->setFixedHeight(empty_tool_bar_height);
    addToolBarBreak();

    auto* scales = addToolBar(QString());
    scales->setObjectName(QStringLiteral("ToolBar2"));
    scales->setMovable(false);
    scales->setFixedHeight(scale_tool_bar_height);
    const QIcon icon = scale_icon();
    for (int i = 0; i < scale_button_count; ++i) {
        auto* button = new QToolButton(scales);
        button->setObjectName(QStringLiteral("Vaha%1").arg(i + 1));
        button->setText(console_text::scale_button_caption(i + 1));
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedSize(scale_button_size);
        button->setAutoRaise(false);
        scale_buttons_[i] = button;
        // A tool bar shows its widgets through actions; hiding the action hides the button.
        scale_actions_[i] = scales->addWidget(button);
        scale_actions_[i]->setVisible(false);
    }
}

void TForm1::build_status_bar() {
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (std::size_t i = 0; i < status_panels_.size(); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const bool last = i + 1 == status_panels_.size();
        if (last)
            panel->setMinimumWidth(status_panel_widths[i]);
        else
            panel->setFixedWidth(status_panel_widths[i]);
        bar->addWidget(panel, last ? 1 : 0);
        status_panels_[i] = panel;
    }
}

QWidget* TForm1::build_inputs() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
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

    auto* reference_row = new QWidget(column);
    auto* reference_layout = new QHBoxLayout(reference_row);
    reference_layout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(reference_row);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(tr("Reference"), reference_row);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(bold_font(font(), QFontInfo(font()).pixelSize()));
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
    ComboBox1->replace_items({tr("Směna 1"), tr("Směna 2"), tr("Směna 3"), tr("Směna 4")});
    add(tr("Směna"), ComboBox1);

    layout->addStretch(1);
    column->setFixedWidth(250);
    return column;
}

QWidget* TForm1::build_product_values() {
    auto* group = value_group(tr("Základní hodnoty výrobku"), nullptr);
    const QString zero = console_text::zero_grams();
    Label12 = value_label("Label12", zero, group);
    Label13 = value_label("Label13", zero, group);
    Label14 = value_label("Label14", zero, group);
    add_row(group, tr("Qn:"), Label12);
    add_row(group, tr("Tára:"), Label13);
    add_row(group, tr("PZO:"), Label14);
    return group;
}

QWidget* TForm1::build_continuous_values() {
    auto* group = value_group(tr("Hodnoty průběžného vážení"), nullptr);
    const QString zero = console_text::zero_grams();
    Label15 = value_label("Label15", QStringLiteral("0"), group);
    Label16 = value_label("Label16", zero, group);
    Label22 = value_label("Label22", zero, group);
    Label17 = value_label("Label17", QStringLiteral("0"), group);
    Label45 = value_label("Label45", zero, group);
    Label46 = value_label("Label46", zero, group);
    Label18 = value_label("Label18", QStringLiteral("0"), group);
    add_row(group, tr("Počet vážení:"), Label15);
    add_row(group, tr("Průměr vážení Qn:"), Label16);
    add_row(group, tr("Odchylka průměru od Qn"), Label22);
    add_row(group, tr("Počet vážení pod PZO:"), Label17);
    add_row(group, tr("Min. hodnota vážení:"), Label45);
    add_row(group, tr("Max. hodnota vážení:"), Label46);
    add_row(group, tr("Celkový čas vážení:"), Label18);
    return group;
}

QWidget* TForm1::build_acceptance_values() {
    auto* group = value_group(tr("Hodnoty vážení statistické přejímky"), nullptr);
    auto* form = static_cast<QFormLayout*>(group->layout());
    auto* lot = new QLabel(tr("Dávka"), group);
    lot->setFont(bold_font(font(), QFontInfo(font()).pixelSize()));
    form->addRow(lot);
    PBNumEdit1 = new number_edit(0, group);
    PBNumEdit1->setObjectName(QStringLiteral("PBNumEdit1"));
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

QWidget* TForm1::build_weighing_type() {
    auto* group = new QGroupBox(tr("Druh vážení"));
    auto* layout = new QVBoxLayout(group);
    RadioButton1 = new QRadioButton(tr("Průběžné"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(tr("Navážky pro stat. přejímku"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    LabelPlan = new QLabel(group);
    LabelPlan->setObjectName(QStringLiteral("LabelPlan"));
    LabelPlan->setWordWrap(true);
    set_text_colour(LabelPlan, Qt::red);
    layout->addWidget(LabelPlan);
    return group;
}

QWidget* TForm1::build_session_control() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    BitBtn1 = new QPushButton(console_text::start_caption(), column);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(bold_font(font(), 22));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setFixedSize(200, 90);
    Label37 = new QLabel(console_text::terminal_design_text(), column);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setAlignment(Qt::AlignCenter);
    Label37->setFont(bold_font(font(), 16));
    Label37->setWordWrap(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(Label37);
    layout->addStretch(1);
    column->setFixedWidth(230);
    return column;
}

QWidget* TForm1::build_graph() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new trend_legend(area));
    controls->addStretch(1);
    graph_range_ = new graph_range_edits(range_row, area);
    controls->addWidget(graph_range_);
    layout->addLayout(controls);

    Graf_1 = new trend_chart(area);
    Graf_1->setObjectName(QStringLiteral("Graf_1"));
    Graf_1->setFixedSize(graph_size);
    layout->addWidget(Graf_1, 0, Qt::AlignHCenter);
    return area;
}

QWidget* TForm1::build_panel() {
    GroupBox1 = new QGroupBox(console_text::panel_design_caption());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(bold_font(font(), 19));
    set_text_colour(GroupBox1, Qt::red);

    // The caption's type and colour are the group's own; the controls inside keep the window's.
    // Only the properties set explicitly stop the inheritance, so each one is set.
    auto* content = new QWidget(GroupBox1);
    QFont normal_font = font();
    normal_font.setBold(false);
    normal_font.setPointSize(font().pointSize());
    content->setFont(normal_font);
    QPalette normal_palette = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText})
            normal_palette.setColor(group, role, palette().color(group, role));
    }
    content->setPalette(normal_palette);
    auto* outer = new QVBoxLayout(GroupBox1);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->addWidget(content);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(build_inputs());
    top->addSpacing(10);

    auto* values = new QVBoxLayout;
    values->addWidget(build_product_values());
    values->addWidget(build_continuous_values());
    values->addStretch(1);
    top->addLayout(values, 1);
    top->addSpacing(10);

    auto* acceptance = new QVBoxLayout;
    acceptance->addWidget(build_acceptance_values());
    acceptance->addWidget(build_weighing_type());
    acceptance->addStretch(1);
    top->addLayout(acceptance, 1);
    top->addSpacing(10);

    top->addWidget(build_session_control());
    layout->addLayout(top, 1);
    layout->addWidget(build_graph());

    GroupBox1->setVisible(false);
    return GroupBox1;
}

void TForm1::build_window() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(console_text::window_caption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(client_size);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    build_menu();
    build_tool_bars();
    build_status_bar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(build_panel(), 1);
    setCentralWidget(central);
    set_shortcuts();
    set_focus_order();
}

void TForm1::set_shortcuts() {
    // Window-wide keys that press a button only while it is shown: no scale without its button,
    // no START/STOP without the panel. (A button's own shortcut would not do: every new caption
    // replaces it.)
    const auto add_key = [this](const QKeySequence& key, QAbstractButton* button,
                                const QAction* shown) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
        connect(action, &QAction::triggered, button, [button, shown] {
            if (shown ? shown->isVisible() : button->isVisible())
                button->click();
        });
        button->setToolTip(button->toolTip().isEmpty() ? key.toString(QKeySequence::NativeText)
                                                       : button->toolTip());
    };
    BitBtn1->setToolTip(tr("START / STOP (%1)")
                            .arg(QKeySequence(start_stop_key).toString(QKeySequence::NativeText)));
    add_key(start_stop_key, BitBtn1, nullptr);
    for (int i = 0; i < scale_button_count && i < 9; ++i)
        add_key(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)), scale_buttons_[i],
                scale_actions_[i]);
    vorbaprotokolu1->setShortcut(Qt::CTRL | Qt::Key_P);
    Konec1->setShortcut(QKeySequence::Quit);
}

// Tab goes through the panel as it reads: the session inputs top down, the lot size, the
// weighing type, START/STOP, then the graph's range.
void TForm1::set_focus_order() {
    const std::initializer_list<QWidget*> chain{ComboBox2,    ComboBox3,    Edit1,     Button1,
                                                Edit2,        PBNumEdit6,   ComboBox1, PBNumEdit1,
                                                RadioButton1, RadioButton2, BitBtn1};
    for (auto it = chain.begin(); std::next(it) != chain.end(); ++it)
        setTabOrder(*it, *std::next(it));
}

} // namespace quilm
