// SPDX-License-Identifier: GPL-3.0-or-later
// The console as a process of its own, for a test that kills it: started in a working folder
// like the program, it starts a weighing session with the given reference on scale 1 (worker
// "Novák", product "Mouka"), prints "started" and weighs until it is killed. Boxes are answered
// without a person.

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
#include <QToolButton>

#include <cstdio>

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
    form.findChild<QToolButton*>(QStringLiteral("Vaha1"))->click();
    form.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    form.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setEditText(QStringLiteral("Mouka"));
    form.findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setEditText(QStringLiteral("Novák"));
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromLocal8Bit(argv[1]));
    form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("S-1"));
    form.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    // START looks the reference up in a worker; the session runs once the answer arrived.
    const QDeadlineTimer patience(30'000);
    while (form.reading() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (form.line().stations.empty() || !form.line().stations[0].running) {
        for (const auto& box : boxes.boxes())
            std::fprintf(stderr, "%s\n", qPrintable(box.text));
        return 1;
    }
    std::puts("started");
    std::fflush(stdout);
    return QApplication::exec();
}
