// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sim_window.h"

#include "window/terminal_panel.h"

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
constexpr int panels_per_row = 4;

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
        grid->addWidget(panel, i / panels_per_row, i % panels_per_row);
        panels_.push_back(panel);
        ++i;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(grid_holder);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    // Big enough for every panel without scrolling, as far as the screen allows.
    const QSize wanted = grid_holder->sizeHint() + QSize(24, 48);
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    resize(wanted.boundedTo(screen));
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
    sim_window window(sim);
    window.show();
    return app.exec();
}

} // namespace quilm::sim
