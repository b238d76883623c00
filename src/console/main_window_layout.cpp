// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: menu, tool bars, the place of the station panel and the status bar.

#include "console/console_texts.h"
#include "console/line_overview.h"
#include "console/main_window.h"
#include "console/station_panel.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quilm {
namespace {

constexpr QSize client_size{1180, 743};
constexpr int central_margin = 4;
constexpr QSize scale_button_size{75, 39};
constexpr int empty_tool_bar_height = 29;
constexpr int scale_tool_bar_height = 44;
// Panel 4 takes the room left; panel 5 ("Neuloženo: N") stands at the right end while the
// spool holds weighings and is hidden otherwise.
constexpr std::array<int, 6> status_panel_widths{250, 150, 70, 70, 50, 110};
constexpr std::size_t stretching_status_panel = 4;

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

} // namespace

void TForm1::build_menu() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto* file = bar->addMenu(tr("&Soubor"));
    Oprogramu1 = file->addAction(console_text::about_action());
    Oprogramu1->setObjectName(QStringLiteral("Oprogramu1"));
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
    Udalosti1 = protocols->addAction(console_text::events_action());
    Udalosti1->setObjectName(QStringLiteral("Udalosti1"));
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
    // The button of the selected scale stays pressed, whichever way it was selected (a click,
    // Alt+number, the overview); one at a time.
    auto* selection = new QButtonGroup(this);
    selection->setExclusive(true);
    for (int i = 0; i < scale_button_count; ++i) {
        auto* button = new QToolButton(scales);
        button->setObjectName(QStringLiteral("Vaha%1").arg(i + 1));
        button->setText(console_text::scale_button_caption(i + 1));
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedSize(scale_button_size);
        button->setAutoRaise(false);
        button->setCheckable(true);
        selection->addButton(button);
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
        if (i == stretching_status_panel) {
            panel->setMinimumWidth(status_panel_widths[i]);
            bar->addWidget(panel, 1);
        } else if (static_cast<int>(i) == status_panel_unsaved) {
            panel->setMinimumWidth(status_panel_widths[i]);
            panel->setVisible(false);
            bar->addPermanentWidget(panel);
        } else {
            panel->setFixedWidth(status_panel_widths[i]);
            bar->addWidget(panel);
        }
        status_panels_[i] = panel;
    }
}

void TForm1::fit_to_line(std::size_t station_count) {
    // A line of more than one row of tiles makes the window taller by the rows it adds, so
    // that the panel keeps its room.
    setFixedSize(client_size + QSize(0, line_overview::height_beyond_first_row(station_count)));
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

void TForm1::build_window() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(console_text::window_caption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    fit_to_line(0);

    build_menu();
    build_tool_bars();
    build_status_bar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(central_margin, 2, central_margin, 2);
    overview_ = new line_overview(client_size.width() - 2 * central_margin, central);
    layout->addWidget(overview_);
    GroupBox1 = new station_panel(central);
    layout->addWidget(GroupBox1, 1);
    setCentralWidget(central);
    set_shortcuts();
}

void TForm1::set_shortcuts() {
    // Window-wide keys that press a scale button only while it is shown. (The button's own
    // shortcut would not do: its caption, written once the stations are loaded, replaces it.)
    for (int i = 0; i < scale_button_count && i < 9; ++i) {
        const QKeySequence key(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i));
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
        QToolButton* button = scale_buttons_[i];
        const QAction* shown = scale_actions_[i];
        connect(action, &QAction::triggered, button, [button, shown] {
            if (shown->isVisible())
                button->click();
        });
        button->setToolTip(key.toString(QKeySequence::NativeText));
    }
    // The scales past the ninth are reached through the overview: Alt+0, the arrows and Enter.
    auto* overview_key = new QAction(this);
    overview_key->setShortcut(Qt::ALT | Qt::Key_0);
    addAction(overview_key);
    connect(overview_key, &QAction::triggered, overview_, &line_overview::focus_tiles);
    vorbaprotokolu1->setShortcut(Qt::CTRL | Qt::Key_P);
    Konec1->setShortcut(QKeySequence::Quit);
}

} // namespace quilm
