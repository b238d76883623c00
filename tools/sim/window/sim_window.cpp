// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sim_window.h"

#include "window/terminal_panel.h"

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

constexpr auto refresh_interval = std::chrono::milliseconds(50);
// Two columns keep a small line's window compact; a full line of fourteen gets four.
int panels_per_row(std::size_t terminals) {
    return terminals <= 4 ? 2 : 4;
}

} // namespace

sim_window::sim_window(simulation& sim, QWidget* parent)
    : QMainWindow(parent)
    , sim_(sim) {
    setWindowTitle(tr("Quilm – simulátor linky"));
    auto* grid_holder = new QWidget;
    auto* grid = new QGridLayout(grid_holder);
    int i = 0;
    for (const auto& config : sim.options().terminals) {
        auto* panel = new terminal_panel(sim.runner(), config, grid_holder);
        const int columns = panels_per_row(sim.options().terminals.size());
        grid->addWidget(panel, i / columns, i % columns);
        panels_.push_back(panel);
        ++i;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(grid_holder);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    // Big enough for every panel without scrolling, as far as the screen allows.
    const QSize wanted = grid_holder->sizeHint() + QSize(40, 64);
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    resize(wanted.boundedTo(screen));
    // The console opens in the middle of the screen; the terminals keep to its bottom right.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    move(area.right() - width() - 20, area.bottom() - height() - 40);
    statusBar()->showMessage(
        tr("Port: %1").arg(QString::fromStdString(sim.runner().device())) +
        (sim.options().link_path.empty()
             ? QString()
             : QStringLiteral(" (%1)").arg(QString::fromStdString(sim.options().link_path))));
    connect(&refresh_timer_, &QTimer::timeout, this, &sim_window::refresh);
    refresh_timer_.start(refresh_interval);
    refresh();
}

void sim_window::refresh() {
    const auto states = sim_.runner().with_line([](sim_line& line, auto) {
        std::vector<terminal_state> copy;
        for (const auto& t : line.terminals()) {
            copy.push_back(t.state());
        }
        return copy;
    });
    for (std::size_t i = 0; i < panels_.size() && i < states.size(); ++i) {
        panels_[i]->show_state(states[i]);
    }
}

int run_window(simulation& sim, int argc, char** argv) {
    QApplication app(argc, argv);
    install_program_translations(app);
    sim_window window(sim);
    window.show();
    return app.exec();
}

} // namespace quilm::sim
