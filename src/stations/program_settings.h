// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/vaha.h"

#include <QString>

#include <cstdint>

namespace quilm {

// What the program knows of where it runs and how, read once at start-up and never changed
// afterwards: the folder of the initialisation file with the program (line) number found there,
// and that program's row of Program_nastaveni. One value, owned by the program's run and lent by
// const reference to whatever needs a part of it.
struct program_settings {
    // The working directory at start-up followed by "XLS_INI/" (not the folder of the
    // executable): the initialisation file, the protocol template and the graph picture.
    QString ini_folder{};
    // The production line this PC serves, from inicializace.ini.
    std::int32_t program_number = 0;

    // Program_nastaveni
    QString com_port_name{};  // the adapter's serial port
    beep_pattern beep_al1{};  // out of range, or a package at or below Qn - PZO
    beep_pattern beep_al2{};  // continuous weighing while the mean is at or below Qn
    beep_pattern beep_al3{};  // an acceptance sample is complete
    beep_pattern beep_ok{};   // any other taken weighing, a correction key, printing
    QString path_xls{};       // folder prefix of protocol workbooks
    QString path_db_backup{}; // folder prefix of database backups
    QString path_db{};        // full path of the database file

    bool operator==(const program_settings&) const = default;
};

} // namespace quilm
