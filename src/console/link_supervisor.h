// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/link.h"
#include "stations/terminal_outbox.h"
#include "stations/terminal_refresh.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace quilm {

class TData_modul;
class station_view;
struct production_line;
struct program_settings;

// The adapter link as the console runs it. It opens the link at start-up and on "Restart"
// (Restart1Click) and owns that opening while it lasts. The receive tick (Timer1Timer) hands the
// received messages to the stations: it runs as soon as the receive ring signals a message, and
// while Timer1 is active also every turn interval (250 ms), to give each station its turn of the terminal
// refresh as it comes due, spread over the refresh's 2 s; at rest the window so wakes a few times
// a second, not a hundred. Timer2 (2 s) refreshes the panel and switches pending signals off.
// Stopping Timer1 stops the receive ticks (the tests run them by hand then). A new or lost opening
// makes the outbox forget what the terminals were sent. The status bar shows the link's state
// (also an adapter that confirms nothing), the messages the rings lost and those the adapter
// never took. Everything runs on the UI thread. The port is the settings' com_port_name.
class link_supervisor : public QObject {
    Q_OBJECT
public:
    // The refresh turns that came due are run this often: one or two stations' at a time, a
    // few wake-ups a second at rest.
    static constexpr auto turn_interval = std::chrono::milliseconds(250);
    static constexpr auto communication_interval = std::chrono::milliseconds(2000);
    // Every "signal off" command follows the previous one (or the tick) after this delay.
    static constexpr auto signal_off_delay = std::chrono::milliseconds(100);
    // An adapter that has accepted none of the frames written to it for this long is shown as
    // not confirming (the communication tick writes some every 2 s).
    static constexpr auto adapter_silence = std::chrono::milliseconds(2000);

    // Starts both timers; the link opens at the first Restart1Click. The settings, the line and
    // the outbox with its rings belong to the caller and outlive this object.
    link_supervisor(TData_modul& data, station_view& view, const program_settings& settings,
                    production_line& line, terminal_outbox& outbox, QObject* parent = nullptr);
    ~link_supervisor() override;

    // True from a successful opening until the adapter has gone away and the messages it
    // delivered before are handled.
    bool link_running() const;

    // Waits, at most `limit`, until the link has sent what waits in the transmit ring, so that
    // the commands reach the terminals before the link closes. Returns at once while the link
    // is not running.
    void finish_sending(std::chrono::milliseconds limit);

    // Event handlers, named after their control and event.
    void Restart1Click();
    void Timer1Timer();
    void Timer2Timer();

private:
    void show_link_state();
    void close_link();
    void notice_lost_adapter();
    void show_message_losses();
    void schedule_signal_off(std::int32_t station, int position);
    void receive_signalled();

    TData_modul& data_;
    station_view& view_;
    const program_settings& settings_;
    production_line& line_;
    terminal_outbox& outbox_;
    message_rings& rings_;
    refresh_schedule refresh_;
    std::unique_ptr<usb_can_link> link_;
    std::uint64_t given_up_by_closed_links_ = 0;
    // Whether the panel was last refreshed with the link running.
    std::optional<bool> shown_link_running_;
    QTimer Timer1;
    QTimer Timer2;
    // Readable when the receive ring has got a message.
    QSocketNotifier received_;
    // A receive tick is running; guards it against re-entry when a handler lets events run.
    bool poll_busy = false;
};

} // namespace quilm
