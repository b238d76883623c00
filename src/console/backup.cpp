// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/backup.h"

#include "console/console_texts.h"
#include "console/main_window.h"
#include "db/backup_name.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "stations/program_settings.h"
#include "widgets/dialogs.h"

#include <QFileInfo>

namespace quilm {

// Builds the dated target name, has the data module copy the database there and returns the
// absolute path; the menu handler asks, checks that the line is idle, calls it and reports the
// outcome both to the operator and to the event log. A relative name is resolved against the
// working directory. A database_error from the copy passes through, so a returned path means that
// backup() came back without throwing.
QString back_up_database(TData_modul& data, const program_settings& settings, const QDate& date) {
    // With its full path: the operator is told where the backup went, or where it could not go.
    const QString target = QFileInfo(backup_file_name(settings.path_db_backup,
                                                      data.backup_suffix(settings.path_db), date))
                               .absoluteFilePath();
    data.backup(settings.path_db, target);
    return target;
}

void TForm1::Zlohadatabze1Click() {
    const QString caption = console_text::backup_caption();
    if (!ask_yes_no(this, caption, console_text::backup_question()))
        return;
    // Checked after the question is answered, so a station started while it was open still stops
    // the backup.
    if (line_.any_running()) {
        show_information(this, caption, console_text::backup_refused());
        return;
    }
    QString target;
    try {
        target = back_up_database(data_, settings_, QDate::currentDate());
    } catch (const database_error& error) {
        show_information(this, caption, console_text::backup_failed(error.message()));
        data_.events().record(event_kind::backup,
                              console_text::backup_failed_event(error.message()));
        return;
    }
    show_information(this, caption, console_text::backup_done(target));
    data_.events().record(event_kind::backup, console_text::backup_event(target));
}

} // namespace quilm
