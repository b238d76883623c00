// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_placement.h"

#include <algorithm>
#include <array>

namespace quilm::sim {

namespace {

// Room left around the console for its window frame: a title bar above, thin edges elsewhere.
constexpr int frame_side = 8;
constexpr int frame_title = 32;
// Two columns keep a small line's window compact; a full line of fourteen gets four.
int preferred_columns(int panels) {
    return panels <= 4 ? 2 : 4;
}

int rows_for(int panels, int columns) {
    // Rounds up so that a partly filled last row still gets its height: 5 panels in 4 columns give
    // (5 + 3) / 4 = 2 rows.
    return (panels + columns - 1) / columns;
}

QSize needed(const QSize& panel, int panels, int columns, const QSize& chrome) {
    return {columns * panel.width() + chrome.width(),
            rows_for(panels, columns) * panel.height() + chrome.height()};
}

// The panels a window of `size` shows whole, with `columns` panels a row.
int whole_panels(const QSize& size, const QSize& panel, int panels, int columns,
                 const QSize& chrome) {
    // Integer division drops a panel that would be cut off at the edge.
    const int fit_columns = std::min(columns, (size.width() - chrome.width()) / panel.width());
    const int fit_rows = (size.height() - chrome.height()) / panel.height();
    // Space smaller than the chrome can make both quotients negative, and their product would then
    // count as visible panels.
    if (fit_columns <= 0 || fit_rows <= 0)
        return 0;
    // The last row may have empty places: 5 panels in a 4 by 2 grid count as 5, not 8.
    return std::min(panels, fit_columns * fit_rows);
}

} // namespace

window_placement place_in_corner(const QRect& screen, const QSize& panel, int panels,
                                 const QSize& chrome) {
    // One panel gets 1 column, three get 2 and fourteen get 4; zero panels still get 1, so
    // rows_for never divides by zero.
    const int columns = std::min(std::max(panels, 1), preferred_columns(panels));
    const QSize size = needed(panel, panels, columns, chrome).boundedTo(screen.size());
    // When the window nearly fills the screen, the maximum gives up the margin rather than push
    // the left or top edge off the screen.
    const QPoint corner(std::max(screen.left(), screen.right() - size.width() - 20),
                        std::max(screen.top(), screen.bottom() - size.height() - 40));
    return {QRect(corner, size), columns};
}

window_placement place_beside(const QRect& screen, const QSize& kept_clear, const QSize& panel,
                              int panels, const QSize& chrome) {
    QRect console(QPoint(0, 0), kept_clear);
    console.moveCenter(screen.center());
    console.adjust(-frame_side, -frame_title, frame_side, frame_side);
    // QRect's right and bottom are inclusive, hence the steps of one pixel. The side strips take
    // the full screen height and the other two the full width.
    const std::array<QRect, 4> strips{
        QRect(QPoint(console.right() + 1, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(console.left() - 1, screen.bottom())),
        QRect(QPoint(screen.left(), console.bottom() + 1), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), console.top() - 1)),
    };
    window_placement best;
    int best_shown = 0;
    for (const QRect& strip : strips) {
        if (strip.width() <= chrome.width() || strip.height() <= chrome.height())
            continue;
        // At least one column even when a panel is wider than the strip; the inner maximum keeps
        // the upper bound from falling below 1, which std::clamp requires.
        const int columns =
            std::clamp((strip.width() - chrome.width()) / panel.width(), 1, std::max(panels, 1));
        const QSize size = needed(panel, panels, columns, chrome).boundedTo(strip.size());
        const int shown = whole_panels(size, panel, panels, columns, chrome);
        // Strictly more, so on a tie the earlier strip in the array wins.
        if (shown > best_shown) {
            best_shown = shown;
            // Next to the console, so that the eye moves little between a terminal and its
            // station.
            QRect geometry(QPoint(0, 0), size);
            geometry.moveCenter(strip.center());
            if (strip.left() > console.left())
                geometry.moveLeft(strip.left());
            else if (strip.right() < console.left())
                geometry.moveRight(strip.right());
            else if (strip.top() > console.top())
                geometry.moveTop(strip.top());
            else
                geometry.moveBottom(strip.bottom());
            best = {geometry, columns};
        }
    }
    // Also reached with zero panels, since whole_panels then returns 0; best still holds an empty
    // geometry here.
    if (best_shown == 0)
        return place_in_corner(screen, panel, panels, chrome);
    return best;
}

} // namespace quilm::sim
