// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the data module first, then the main window and its start-up, then the other
// windows hidden; the event loop runs until the main window is closed.

#include "console/main_window.h"
#include "console/startup.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "link/link.h"
#include "stations/station_state.h"

#include <QApplication>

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
        TForm1 form(*data);
        // Shown first, so that start-up's messages stand over the window they concern.
        form.show();
        guarded([&] { form.FormCreate(); });
        result = application.exec();
        close_link();
        link_open = false;
    }
    reset_station_state();
    ini_folder.clear();
    return result;
}
