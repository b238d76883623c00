// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter link's state, the receive tick and the 2 s communication tick.

#include "console/console_texts.h"
#include "console/main_window.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "link/link.h"
#include "link/message_queue.h"
#include "link/serial_port.h"
#include "stations/receive_dispatch.h"
#include "stations/station_state.h"
#include "stations/terminal_commands.h"

namespace quilm {
namespace {

constexpr int status_panel_link = 0;
constexpr int status_panel_losses = 4;

} // namespace

void TForm1::show_link_state() {
    set_status_text(status_panel_link, link_open ? console_text::port_connected()
                                                 : console_text::port_not_connected());
}

void TForm1::Restart1Click() {
    link_open = false;
    try {
        link_open = open_link(com_port_name.toStdString());
    } catch (const serial_port_error& error) {
        // The operator needs the system's reason (no such device, in use, no permission) to
        // know whether to plug the adapter in or to close the program holding it.
        link_open = false;
        show_information(this, console_text::port_open_failed_caption(),
                         console_text::port_open_failed_text() + QStringLiteral("\n\n") +
                             QString::fromLocal8Bit(error.what()));
    }
    show_link_state();
}

// An adapter that was unplugged or hung up stops the link by itself; the ticks then rest as
// after a failed restart until the operator restarts the link. What it delivered before it went
// away is handled first: those messages are weighings, and a restart throws the ring away.
void TForm1::notice_lost_adapter() {
    if (link_open && !link_connected() && rx_queue_count() == 0) {
        link_open = false;
        show_link_state();
    }
}

void TForm1::show_message_losses() {
    const auto received = rx_queue_refused();
    const auto sent = tx_queue_refused();
    set_status_text(status_panel_losses, received == 0 && sent == 0
                                             ? QString()
                                             : console_text::messages_lost(received, sent));
}

void TForm1::Timer1Timer() {
    receive_tick(data_, *this);
    notice_lost_adapter();
}

void TForm1::schedule_signal_off(std::int32_t station, int position) {
    // Each signal goes off one delay after the previous one, as a blocking wait between them
    // would space them, but the window keeps working meanwhile.
    QTimer::singleShot(signal_off_delay * position, this, [station] {
        guarded([station] {
            if (!is_station_index(station))
                return;
            stations[station].signal_on = false;
            send_signal(stations[station].can_id, false);
        });
    });
}

void TForm1::Timer2Timer() {
    notice_lost_adapter();
    if (link_open) {
        refresh_terminals(*this);
        update_hodnot_okna_vahy();
        int position = 0;
        for (std::int32_t i = 0; is_station_index(i); ++i) {
            if (stations[i].signal_on)
                schedule_signal_off(i, ++position);
        }
    }
    set_status_text(status_panel_weight_error, QString());
    show_message_losses();
}

} // namespace quilm
