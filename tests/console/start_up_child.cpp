// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program started in its working folder as a process of its own, for a test that must
// not wait with it when it hangs: every box is answered at once and printed on the standard
// output (its caption, then its text, then an empty line); once the event loop runs, the program
// ends. Its exit code is the program's.

#include "console/program.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const quilm::box_recorder boxes(quilm::box_answer::no);
    // Before the event loop runs a quit does nothing: asked again until it does.
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, &application, &QCoreApplication::quit);
    quit.start(20);
    const int result = quilm::run_program();
    for (const quilm::message_box& box : boxes.boxes())
        std::printf("%s\n%s\n\n", qPrintable(box.caption), qPrintable(box.text));
    return result;
}
