// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/startup.h"

#include "console/console_texts.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/database_location.h"
#include "db/ini_file.h"
#include "graphs/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace quilm {

QString ini_folder;
std::int32_t program_number = 0;

QString working_ini_folder() {
    return QDir::currentPath() + QStringLiteral("/XLS_INI/");
}

QString ini_file_path(const QString& folder) {
    return folder + QStringLiteral("inicializace.ini");
}

std::int32_t read_program_number(const QString& folder) {
    return read_ini_integer(ini_file_path(folder), QStringLiteral("PROGRAM"),
                            QStringLiteral("CISLO"));
}

bool install_czech_translation(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_cs"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<TData_modul> open_data_module(const QString& folder) {
    try {
        // A new database gets the settings row of this PC's program.
        return std::make_unique<TData_modul>(read_database_location(folder),
                                             read_program_number(folder));
    } catch (const database_error& error) {
        // Started from another folder, the program finds neither its initialisation file nor
        // the database file beside it; the missing file is the cause the operator must learn.
        if (!QFileInfo::exists(ini_file_path(folder)))
            show_information(nullptr, console_text::ini_missing_caption(),
                             console_text::ini_missing_text());
        show_information(nullptr, console_text::database_open_caption(),
                         console_text::database_open_text(error.message()));
        return nullptr;
    }
}

void obecne_nastaveni_dat(TData_modul& data, const QString& sql) {
    data.Obecne_dotazy.open(sql);
}

} // namespace quilm
