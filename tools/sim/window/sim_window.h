// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/headless.h"
#include "window/window_placement.h"

#include <QMainWindow>
#include <QTimer>
#include <vector>

class QGridLayout;
class QScrollArea;

namespace quilm::sim {

class terminal_panel;

// The simulator's window: one panel per terminal, refreshed from the running line.
class sim_window : public QMainWindow {
    Q_OBJECT

public:
    explicit sim_window(simulation& sim, QWidget* parent = nullptr);

private:
    // Where the window goes and how many panels stand in a row.
    window_placement placement(const QGridLayout& grid, const QScrollArea& scroll);
    void refresh();

    simulation& sim_;
    std::vector<terminal_panel*> panels_;
    QTimer refresh_timer_;
};

// Shows the window and runs the event loop until it is closed.
int run_window(simulation& sim, int argc, char** argv);

} // namespace quilm::sim
