// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/window_look.h"

#include <QFont>
#include <QScreen>
#include <QWidget>

namespace quilm {

void apply_window_look(QWidget* window, QSize client_size, bool minimise_box) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimise_box) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    // A window with a parent is transient for it and so never falls behind the main window.
    if (!window->parentWidget()) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    window->setWindowFlags(flags);
    window->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    window->setFixedSize(client_size);
}

void centre_on_screen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace quilm
