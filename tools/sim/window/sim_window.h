// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/headless.h"

#include <QMainWindow>
#include <QTimer>
#include <vector>

namespace quilm::sim {

class terminal_panel;

// The simulator's window: one panel per terminal, refreshed from the running line.
class sim_window : public QMainWindow {
    Q_OBJECT

public:
    explicit sim_window(simulation& sim, QWidget* parent = nullptr);

private:
    void refresh();

    simulation& sim_;
    std::vector<terminal_panel*> panels_;
    QTimer refresh_timer_;
};

// Shows the window and runs the event loop until it is closed.
int run_window(simulation& sim, int argc, char** argv);

} // namespace quilm::sim
