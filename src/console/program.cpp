// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/program.h"

#include "console/console_texts.h"
#include "console/main_window.h"
#include "console/record_sealing.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "link/message_queue.h"
#include "masterdata/products_window.h"
#include "masterdata/settings_window.h"
#include "masterdata/workers_window.h"
#include "protocols/event_window.h"
#include "protocols/protocol_export_print.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_window.h"
#include "stations/program_settings.h"
#include "version/software_identity.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace quilm {
namespace {

// One of the windows the menu shows. A window that cannot be built is reported in the error box
// and its menu command then does nothing; the line keeps weighing.
template <typename Window, typename... Settings>
std::unique_ptr<Window> create_hidden(TData_modul& data, const Settings&... settings) {
    std::unique_ptr<Window> window;
    guarded([&] { window = std::make_unique<Window>(data, settings...); });
    return window;
}

// The windows on the data module, their start-up and the event loop. Every way out before the
// event loop is a start-up that cannot go on; the operator has been told why. The main window
// reads the rest of the settings at its start-up; the products window computes PZO by `rule`.
int run_windows(TData_modul& data, program_settings& settings, tne_rule rule) {
    // The rings between the link and the station logic outlive every opening of the link and
    // every window that queues commands.
    message_rings rings;
    terminal_outbox outbox(rings);
    TForm1 form(data, settings, outbox);
    // Shown first, so that start-up's messages stand over the window they concern.
    form.show();
    // A database error while loading was shown in the error box; the window still comes up.
    bool settings_read = true;
    guarded([&] { settings_read = form.FormCreate(); });
    if (!settings_read)
        return start_up_failed;
    // The other windows, created hidden in this order; the menu shows them.
    const auto vyrobky = create_hidden<Tvyrobky>(data, rule);
    const auto Vahy_nastaveni = create_hidden<TVahy_nastaveni>(data);
    const auto Protokol = create_hidden<TProtokol>(data);
    const auto pracovnici = create_hidden<Tpracovnici>(data);
    const auto Udalosti = create_hidden<TUdalosti>(data);
    if (Protokol) {
        install_protocol_export(*Protokol, rings.tx_queue, settings);
        // A plant's own template is kept; without one the program's default is written.
        if (QDir(settings.ini_folder).exists())
            guarded([&settings] { install_protocol_template(settings.ini_folder); });
    }
    form.set_other_windows(
        {vyrobky.get(), Vahy_nastaveni.get(), Protokol.get(), pracovnici.get(), Udalosti.get()});
    // The start is recorded with the program's identity once its digest is known.
    when_identified(&form, [&data](const software_identity& identity) {
        guarded([&] {
            data.events().record(event_kind::program_start,
                                 console_text::program_start_event(identity_text(identity)));
        });
    });
    const int result = QApplication::exec();
    form.set_other_windows({});
    guarded([&] {
        data.events().record(event_kind::program_end,
                             console_text::program_end_event(identity_text(running_identity())));
    });
    return result;
}

} // namespace

// Start-up ends at the first message that leaves the program nothing to run on, before the
// event loop: a quit requested then would be swallowed by the next box's own event loop.
int run_program() {
    // The executable's digest is computed meanwhile.
    start_identifying_program();
    // Outlives every window of the run.
    program_settings settings;
    settings.ini_folder = working_ini_folder();
    // Read before the database is opened: it names the database, and a file that cannot be
    // used must end start-up before a database file is made.
    const auto program = read_program_number(settings.ini_folder);
    if (!program)
        return start_up_failed;
    settings.program_number = *program;
    const tne_rule rule = read_tne_rule(settings.ini_folder);
    const auto data = open_data_module(settings.ini_folder, settings.program_number);
    if (!data || !start_record_sealing(*data, settings.ini_folder))
        return start_up_failed;
    // Weighings a killed run left in the spool go into the database before any new one.
    attach_weighing_spool(*data, settings.ini_folder);
    return run_windows(*data, settings, rule);
}

} // namespace quilm
