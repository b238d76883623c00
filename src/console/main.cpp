// SPDX-License-Identifier: GPL-3.0-or-later
// The program: answers --version and --help without a display, else the application object with
// the texts of the locale (English under an English locale, else Czech), then the console.

#include "console/command_line.h"
#include "console/program.h"
#include "translations/program_translations.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (const auto request = quilm::read_command_line(argc, argv);
        request != quilm::command_line_request::start_console) {
        // The answer needs the locale's texts, not a display.
        QCoreApplication application(argc, argv);
        quilm::install_program_translations(application);
        std::fputs(quilm::command_line_answer(request).toUtf8().constData(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // The program ends when the main window is closed, not with the last of its windows.
    application.setQuitOnLastWindowClosed(false);
    quilm::install_program_translations(application);
    return quilm::run_program();
}
