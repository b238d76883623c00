// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-protokol: a stored session's verdict and figures, and its protocol workbook, without the
// console. It draws the workbook's graph picture off the screen, so it needs no display.

#include "protocol_command/command_options.h"
#include "protocol_command/protocol_command.h"
#include "protocol_command/session_report.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// Qt's own notes about the off-screen platform (no runtime folder, fonts) are no failure of the
// command, and a script reads its stderr: the command tells its failures itself.
void keep_qt_failures_only(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        print(stderr, message + u'\n');
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The graph is a widget drawn into a picture; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keep_qt_failures_only);
    QApplication application(argc, argv);
    const auto parsed = quilm::parse_protocol_command_line(application.arguments().mid(1));
    if (const auto* answer = std::get_if<quilm::command_answer>(&parsed)) {
        print(stdout, answer->text);
        return quilm::exit_ok;
    }
    if (const auto* wrong = std::get_if<quilm::command_line_error>(&parsed)) {
        print(stderr, wrong->text);
        return quilm::exit_error;
    }
    QString out;
    QString err;
    const int code =
        quilm::run_protocol_command(std::get<quilm::protocol_command_options>(parsed), out, err);
    print(stdout, out);
    print(stderr, err);
    return code;
}
