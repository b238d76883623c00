// SPDX-License-Identifier: GPL-3.0-or-later
// The console as a process of its own, for a test that kills it: started in a working folder
// like the program, it starts a weighing session with the given reference on scale 1 (worker
// "Novák", product "Mouka"), prints "started" and weighs until it is killed. Boxes are answered
// without a person. Lines on its standard input press the buttons: "stop" stops the session
// (printing "stopped"), "start REFERENCE" starts one (printing "started").

#include "console/main_window.h"
#include "console/record_sealing.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "link/message_queue.h"
#include "stations/program_settings.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

using namespace quilm;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: e2e_console_child REFERENCE\n", stderr);
        return 2;
    }
    box_recorder boxes;
    program_settings settings;
    settings.ini_folder = working_ini_folder();
    settings.program_number = read_program_number(settings.ini_folder).value_or(0);
    const auto data = open_data_module(settings.ini_folder, settings.program_number);
    // As the program does: the spool's records are sealed with the key, and the program started
    // again after the kill reads them with it.
    if (!data || !start_record_sealing(*data, settings.ini_folder))
        return 1;
    attach_weighing_spool(*data, settings.ini_folder);
    message_rings rings;
    terminal_outbox outbox(rings);
    TForm1 form(*data, settings, outbox);
    form.show();
    if (!form.FormCreate())
        return 1;
    QPushButton* start_stop = form.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    const auto start = [&](const QString& reference) {
        form.findChild<QToolButton*>(QStringLiteral("Vaha1"))->click();
        form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(0);
        form.findChild<QComboBox*>(QStringLiteral("ComboBox2"))
            ->setEditText(QStringLiteral("Mouka"));
        form.findChild<QComboBox*>(QStringLiteral("ComboBox3"))
            ->setEditText(QStringLiteral("Novák"));
        form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(reference);
        form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("S-1"));
        start_stop->click();
        // START looks the reference up in a worker; the session runs once the answer arrived.
        const QDeadlineTimer patience(30'000);
        while (form.reading() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (form.line().stations.empty() || !form.line().stations[0].running) {
            for (const auto& box : boxes.boxes())
                std::fprintf(stderr, "%s\n", qPrintable(box.text));
            return false;
        }
        std::puts("started");
        std::fflush(stdout);
        return true;
    };
    if (!start(QString::fromLocal8Bit(argv[1])))
        return 1;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        typed.append(bytes, n);
        for (qsizetype end = typed.indexOf('\n'); end >= 0; end = typed.indexOf('\n')) {
            const QString line = QString::fromUtf8(typed.left(end)).trimmed();
            typed.remove(0, end + 1);
            if (line == QStringLiteral("stop") && form.line().stations[0].running) {
                start_stop->click();
                std::puts("stopped");
                std::fflush(stdout);
            } else if (line.startsWith(QStringLiteral("start ")) && !start(line.mid(6))) {
                QApplication::exit(1);
            }
        }
    });
    return QApplication::exec();
}
