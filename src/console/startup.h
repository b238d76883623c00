// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "masterdata/tolerable_error.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QCoreApplication;

namespace quilm {

class TData_modul;

// The working directory followed by "XLS_INI/": the folder of the initialisation file and the
// spreadsheet files (not the folder of the executable).
QString working_ini_folder();

// The initialisation file in a folder.
QString ini_file_path(const QString& folder);

// The program number of section PROGRAM, key CISLO, in the folder's initialisation file. When
// the file is missing or holds no readable number the operator is told so and none is returned:
// without it the program does not know which line it serves, and start-up ends.
std::optional<std::int32_t> read_program_number(const QString& folder);

// The rule of the products window's "Vypočti odchylku", section PROGRAM, key TNE: SMERNICE
// selects the directive's table, a missing or empty key the program's own. Any other value is
// reported to the operator and the program's rule is used: the line still runs, and the message
// says what to write.
tne_rule read_tne_rule(const QString& folder);

// The data module on the database that the folder's initialisation file names; a new database
// gets the settings row of program_number. A database that cannot be opened is reported in the
// application error box with the file or data source and the driver's reason, and null
// returned: the program cannot start without it.
std::unique_ptr<TData_modul> open_data_module(const QString& folder, std::int32_t program_number);

// The file, in the folder of the initialisation file, that keeps the weighings the database
// refuses until it takes them.
inline constexpr auto spool_file_name = "neulozena_vazeni.spool";
// Beside it, the headers of sessions started while the central server could not be reached.
inline constexpr auto header_spool_file_name = "neulozene_hlavicky.json";
// The events waiting for the database, beside the spool.
inline constexpr auto event_spool_file_name = "neulozene_udalosti.json";

// Attaches the folder's spool to the data module (making it, with its disk space reserved, when
// it is missing), sealing its records with the data module's key; what an earlier run left in
// it is stored by the writer once the window runs. Damage found in it is told. A spool that
// cannot be made or read is reported and the program runs without one.
void attach_weighing_spool(TData_modul& data, const QString& folder);

// Runs a statement on the shared general query Obecne_dotazy; the result stays there until the
// next statement. database_error when it fails.
void obecne_nastaveni_dat(TData_modul& data, const QString& sql);

} // namespace quilm
