// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/sim_runner.h"
#include "model/virtual_terminal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace quilm::sim {

// One terminal as the operator sees it: the 2 x 16 character display, the beeper and the
// signal output, and the buttons that act on its scale and keypad.
class terminal_panel : public QGroupBox {
    Q_OBJECT

public:
    terminal_panel(sim_runner& runner, const terminal_config& config, QWidget* parent = nullptr);

    int node() const { return node_; }
    // Shows the terminal's latest state; a beep since the last call lights the beeper.
    void show_state(const terminal_state& state);

private:
    template <class F>
    void act(F&& f);

    sim_runner& runner_;
    int node_;
    QLabel* display_;
    QLabel* beeper_;
    QLabel* signal_;
    QLabel* scale_;
    QCheckBox* automatic_;
    int beeps_seen_ = 0;
    int beep_glow_ = 0; // refreshes the beeper stays lit
};

} // namespace quilm::sim
