// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/backup.h"

#include "console/console_texts.h"
#include "console/main_window.h"
#include "db/backup_name.h"
#include "db/data_modul.h"
#include "db/database_error.h"
#include "graphs/dialogs.h"
#include "stations/station_state.h"

namespace quilm {

bool any_station_running() {
    for (std::int32_t i = 0; is_station_index(i); ++i) {
        if (stations[i].running)
            return true;
    }
    return false;
}

QString back_up_database(TData_modul& data, const QDate& date) {
    // The file the program opened itself is the one whose extension the copy keeps; behind a
    // data source the settings name the file.
    const QString database_file = data.database_file().isEmpty() ? path_db : data.database_file();
    const QString target = backup_file_name(path_db_backup, database_file, date);
    data.backup(path_db, target);
    return target;
}

void TForm1::Zlohadatabze1Click() {
    const QString caption = console_text::backup_caption();
    if (!ask_yes_no(this, caption, console_text::backup_question()))
        return;
    if (any_station_running()) {
        show_information(this, caption, console_text::backup_refused());
        return;
    }
    QString target;
    try {
        target = back_up_database(data_, QDate::currentDate());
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
