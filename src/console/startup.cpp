// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/startup.h"

#include "console/console_texts.h"
#include "core/regular_file.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/database_location.h"
#include "db/ini_file.h"
#include "db/weighing_spool.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quilm {

// Carries out the start-up steps that depend on the initialisation file: the program number, the
// tolerable error rule, the database and the spools beside it. Expected failures end in a box for
// the operator. A missing program number or database comes back as an empty result on which the
// caller has to stop, while an unknown rule or an unusable spool lets the start go on. The data
// module has to be open before the spools can be attached to it.
QString working_ini_folder() {
    return QDir::currentPath() + QStringLiteral("/XLS_INI/");
}

// The folder must end with a slash, as working_ini_folder gives it, because the name is appended
// as it stands.
QString ini_file_path(const QString& folder) {
    return folder + QStringLiteral("inicializace.ini");
}

std::optional<std::int32_t> read_program_number(const QString& folder) {
    const QString path = ini_file_path(folder);
    if (!QFileInfo::exists(path)) {
        show_information(nullptr, console_text::ini_missing_caption(),
                         console_text::ini_missing_text(path));
        return std::nullopt;
    }
    // Tested before the file is read, so a path that exists but is no regular file is refused with
    // its own reason.
    if (const auto refusal = not_a_regular_file(path)) {
        show_information(nullptr, console_text::ini_missing_caption(), *refusal);
        return std::nullopt;
    }
    const auto number = read_ini_integer(path, QStringLiteral("PROGRAM"), QStringLiteral("CISLO"));
    if (!number) {
        show_information(nullptr, console_text::ini_missing_caption(),
                         console_text::ini_program_number_unreadable(path));
    }
    return number;
}

tne_rule read_tne_rule(const QString& folder) {
    const QString path = ini_file_path(folder);
    const QString value = read_ini_string(path, QStringLiteral("PROGRAM"), QStringLiteral("TNE"));
    if (value.compare(QStringLiteral("SMERNICE"), Qt::CaseInsensitive) == 0)
        return tne_rule::directive;
    if (!value.isEmpty())
        show_information(nullptr, console_text::ini_missing_caption(),
                         console_text::ini_tne_rule_unknown(path, value));
    return tne_rule::program;
}

std::unique_ptr<TData_modul> open_data_module(const QString& folder, std::int32_t program_number) {
    try {
        // The location is read inside the try as well, so a database_error from either step ends
        // in the same box and a null result.
        return std::make_unique<TData_modul>(read_database_location(folder), program_number);
    } catch (const database_error& error) {
        show_application_error(console_text::database_open_text(error.message()));
        return nullptr;
    }
}

void attach_weighing_spool(TData_modul& data, const QString& folder) {
    try {
        // Both or neither: weighings forwarded without the headers of their sessions would be
        // stored without them, and under a reference the server may hold for another session.
        auto weighings = std::make_unique<weighing_spool>(
            folder + QString::fromLatin1(spool_file_name), weighing_spool::default_capacity,
            data.seals().key());
        auto headers =
            std::make_unique<header_spool>(folder + QString::fromLatin1(header_spool_file_name));
        auto events =
            std::make_unique<event_spool>(folder + QString::fromLatin1(event_spool_file_name));
        // Attached only after all three files are open. If the last one throws, the first two are
        // released again and the data module has none of them.
        data.attach_spool(std::move(weighings));
        data.attach_session_headers(std::move(headers));
        data.attach_event_spool(std::move(events));
    } catch (const spool_error& error) {
        show_application_error(console_text::spool_unavailable_text(error.message()));
        return;
    }
    // The catch block returns, so a spool is attached whenever this line is reached.
    if (const auto damage = data.spool()->damage_report())
        show_information(nullptr, console_text::spool_damaged_caption(), *damage);
}

void obecne_nastaveni_dat(TData_modul& data, const QString& sql) {
    data.Obecne_dotazy.open(sql);
}

} // namespace quilm
