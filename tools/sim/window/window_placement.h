// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

namespace quilm::sim {

// Where the simulator's window stands and how many columns of terminal panels it shows.
struct window_placement {
    QRect geometry;
    int columns = 1;
    bool operator==(const window_placement&) const = default;
};

// The console opens in the middle of the screen, so the simulator takes the widest free strip
// around it: right, left, below or above a window of `kept_clear` centred on `screen`, the one
// that shows the most whole panels of `panel` size (`chrome` is what the window adds around its
// panels: frame, scroll bar, status bar). When no strip shows a single panel (a small screen)
// the window keeps to the screen's bottom right corner and may cover part of the console.
window_placement place_beside(const QRect& screen, const QSize& kept_clear, const QSize& panel,
                              int panels, const QSize& chrome);

// Without a window to keep clear of: the bottom right corner, as large as the panels need and
// the screen allows.
window_placement place_in_corner(const QRect& screen, const QSize& panel, int panels,
                                 const QSize& chrome);

} // namespace quilm::sim
