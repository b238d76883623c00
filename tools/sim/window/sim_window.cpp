// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sim_window.h"

#include "window/terminal_panel.h"
#include "window/window_placement.h"

#include "translations/program_translations.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quilm::sim {

namespace {

// Shows the terminal panels in a scrollable grid and keeps them up to date from copies of the
// line's state. The constructor makes the panels, fills them once, asks placement() for the
// columns and the window's geometry, and only then puts them into the grid. From then on a timer
// calls refresh(), which copies the states under the runner's lock and updates the widgets after
// releasing it, so drawing does not hold up the line's thread.
constexpr auto refresh_interval = std::chrono::milliseconds(50);

} // namespace

sim_window::sim_window(simulation& sim, QWidget* parent)
    : QMainWindow(parent)
    , sim_(sim) {
    setWindowTitle(tr("Quilm – simulátor linky"));
    auto* grid_holder = new QWidget;
    auto* grid = new QGridLayout(grid_holder);
    for (const auto& config : sim.options().terminals) {
        // grid_holder owns the panels through Qt's parent relation; panels_ only points to them.
        auto* panel = new terminal_panel(sim.runner(), config, grid_holder);
        panels_.push_back(panel);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(grid_holder);
    // Lets the grid follow the viewport's size when the user resizes the window.
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    // The panels' sizes count with their display lines filled in.
    refresh();
    const auto place = placement(*grid, *scroll);
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const int at = static_cast<int>(i);
        // Filled row by row: with three columns, panel 4 goes to row 1, column 1.
        grid->addWidget(panels_[i], at / place.columns, at % place.columns);
    }
    resize(place.geometry.size());
    move(place.geometry.topLeft());
    statusBar()->showMessage(
        tr("Port: %1").arg(QString::fromStdString(sim.runner().device())) +
        (sim.options().link_path.empty()
             ? QString()
             : QStringLiteral(" (%1)").arg(QString::fromStdString(sim.options().link_path))));
    connect(&refresh_timer_, &QTimer::timeout, this, &sim_window::refresh);
    refresh_timer_.start(refresh_interval);
}

window_placement sim_window::placement(const QGridLayout& grid, const QScrollArea& scroll) {
    // A panel's room in the grid is its size and the spacing to the next one; the window adds
    // the grid's margins, the scroll area's frame and the status bar.
    QSize panel;
    for (auto* p : panels_) {
        // Their style sheets (the display's border and font) count only once polished.
        p->ensurePolished();
        // Takes the largest width and the largest height, possibly from different panels, so each
        // panel fits.
        panel = panel.expandedTo(p->sizeHint());
    }
    const QSize spacing(grid.horizontalSpacing(), grid.verticalSpacing());
    const QMargins margins = grid.contentsMargins();
    const int frame = 2 * scroll.frameWidth();
    // Each panel is counted with a spacing, but the last in a row has none after it, so one is
    // taken off: three panels of 200 with spacing 6 need 612, not 618.
    const QSize chrome(margins.left() + margins.right() + frame - spacing.width(),
                       margins.top() + margins.bottom() + frame - spacing.height() +
                           statusBar()->sizeHint().height());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int count = static_cast<int>(panels_.size());
    const auto& beside = sim_.options().beside;
    // Both sides must be set; the default 0 x 0 means there is no window to keep clear of.
    if (beside.width > 0 && beside.height > 0)
        return place_beside(screen, QSize(beside.width, beside.height), panel + spacing, count,
                            chrome);
    return place_in_corner(screen, panel + spacing, count, chrome);
}

void sim_window::refresh() {
    const auto states = sim_.runner().with_line([](sim_line& line, auto) {
        std::vector<terminal_state> copy;
        for (const auto& t : line.terminals()) {
            copy.push_back(t.state());
        }
        return copy;
    });
    // Panels and states are paired by position; the shorter list ends the loop.
    for (std::size_t i = 0; i < panels_.size() && i < states.size(); ++i) {
        panels_[i]->show_state(states[i]);
    }
}

int run_window(simulation& sim, int argc, char** argv) {
    QApplication app(argc, argv);
    // The translations must be in place before the window is built, because its constructor
    // already calls tr().
    install_program_translations(app);
    sim_window window(sim);
    window.show();
    return app.exec();
}

} // namespace quilm::sim
