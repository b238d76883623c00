// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the data module first, then the main window and its start-up, then the other
// windows hidden; the event loop runs until the main window is closed.

#include "console/main_window.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "link/message_queue.h"
#include "masterdata/products_window.h"
#include "masterdata/settings_window.h"
#include "masterdata/workers_window.h"
#include "protocols/protocol_export_print.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_window.h"
#include "stations/station_state.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

// One of the windows the menu shows. A window that cannot be built is reported in the error box
// and its menu command then does nothing; the line keeps weighing.
template <typename Window>
std::unique_ptr<Window> create_hidden(quilm::TData_modul& data) {
    std::unique_ptr<Window> window;
    quilm::guarded([&] { window = std::make_unique<Window>(data); });
    return window;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace quilm;
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    install_czech_translation(application);

    const auto data = open_data_module(working_ini_folder());
    if (!data)
        return 1;

    int result = 0;
    {
        // The rings between the link and the station logic outlive every opening of the link
        // and every window that queues commands.
        message_rings rings;
        TForm1 form(*data, rings);
        // Shown first, so that start-up's messages stand over the window they concern.
        form.show();
        guarded([&] { form.FormCreate(); });
        // The other windows, created hidden in this order; the menu shows them.
        const auto vyrobky = create_hidden<Tvyrobky>(*data);
        const auto Vahy_nastaveni = create_hidden<TVahy_nastaveni>(*data);
        const auto Protokol = create_hidden<TProtokol>(*data);
        const auto pracovnici = create_hidden<Tpracovnici>(*data);
        if (Protokol) {
            install_protocol_export(*Protokol, rings.tx_queue, ini_folder);
            // A plant's own template is kept; without one the program's default is written.
            if (QDir(ini_folder).exists())
                guarded([] { install_protocol_template(ini_folder); });
        }
        form.set_other_windows(
            {vyrobky.get(), Vahy_nastaveni.get(), Protokol.get(), pracovnici.get()});
        result = application.exec();
        form.set_other_windows({});
    }
    reset_station_state();
    ini_folder.clear();
    return result;
}
