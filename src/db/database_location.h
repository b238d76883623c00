// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quilm {

// Where the database is and which Qt driver reaches it. The optional section [DATABAZE] of
// inicializace.ini says it:
//   OVLADAC  QSQLITE (default), QODBC or QPSQL
//   NAZEV    the SQLite file (relative to the INI's folder; default quilm.db), the ODBC data source
//            name (default Quilm), or the PostgreSQL database
//   SERVER, PORT, UZIVATEL  PostgreSQL only; a password is never kept in the INI file
struct database_location {
    QString driver = QStringLiteral("QSQLITE");
    QString name;
    QString server;
    int port = 0;
    QString user;
    // Whether a SQLite file that does not exist yet is made (with its tables). From the INI file
    // only the default quilm.db is: a file named otherwise that is missing is a mistyped name,
    // and a new empty database beside the real one would hide the mistake.
    bool create_if_missing = true;
    // How every connection of the program names itself to a server that shows it (PostgreSQL's
    // application_name): "quilm linka N" for the line N; empty for no name. Not from the INI.
    QString client_name;
};

// The client_name of the connections serving line (program) `program_number`.
QString line_client_name(int program_number);

// The location configured in ini_folder + "inicializace.ini"; without the file or the section
// the SQLite file ini_folder + "quilm.db". ini_folder ends with a path separator.
// create_if_missing is set only for that default file.
database_location read_database_location(const QString& ini_folder);

// The same for an initialisation file of any name; a relative NAZEV is taken from its folder.
database_location read_database_location_file(const QString& ini_file);

} // namespace quilm
