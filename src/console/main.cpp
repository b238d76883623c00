// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the application object with Qt's Czech button texts, then the console.

#include "console/program.h"
#include "console/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The program ends when the main window is closed, not with the last of its windows.
    application.setQuitOnLastWindowClosed(false);
    quilm::install_czech_translation(application);
    return quilm::run_program();
}
