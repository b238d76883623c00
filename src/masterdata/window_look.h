// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

namespace quilm {

// A master-data window: a fixed client size, a title with the close box (and the minimise box
// when asked) and the console's font. With a parent (the main window) it is a window of its own
// that stays above the parent; without one it stays above every window.
void apply_window_look(QWidget* window, QSize client_size, bool minimise_box);

// Moves a window to the middle of its screen.
void centre_on_screen(QWidget* window);

} // namespace quilm
