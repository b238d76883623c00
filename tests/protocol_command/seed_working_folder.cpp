// SPDX-License-Identifier: GPL-3.0-or-later
// protokol_seed FOLDER: a working folder as the console leaves it, for running quilm-protokol
// against: FOLDER/XLS_INI/inicializace.ini and the database quilm.db beside it, made by the data
// module, with the sessions below. The package test runs the installed command on it.
#include "protocol_seed_sessions.h"

#include "db/data_modul.h"
#include "db/database_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <iostream>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: protokol_seed FOLDER\n";
        return 2;
    }
    const QString ini_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/XLS_INI/";
    QDir().mkpath(ini_folder);
    QFile ini(ini_folder + "inicializace.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[PROGRAM]\nCISLO=1\n") < 0) {
        std::cerr << "cannot write " << ini.fileName().toStdString() << '\n';
        return 2;
    }
    ini.close();
    try {
        quilm::TData_modul data(quilm::read_database_location(ini_folder), 1);
        quilm::test::seed_command_sessions(data);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    return 0;
}
