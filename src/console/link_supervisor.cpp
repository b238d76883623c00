// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/link_supervisor.h"

#include "console/console_texts.h"
#include "db/data_modul.h"
#include "link/serial_port.h"
#include "stations/production_line.h"
#include "stations/program_settings.h"
#include "stations/receive_dispatch.h"
#include "stations/station_view.h"
#include "stations/terminal_commands.h"
#include "widgets/dialogs.h"

#include <thread>

namespace quilm {
namespace {

constexpr int status_panel_link = 0;
constexpr int status_panel_losses = 4;
constexpr auto send_wait_step = std::chrono::milliseconds(2);
// Three attempts of a command, each waiting up to 31 ms for the adapter's status.
constexpr auto last_reply_wait = std::chrono::milliseconds(100);

} // namespace

link_supervisor::link_supervisor(TData_modul& data, station_view& view,
                                 const program_settings& settings, production_line& line,
                                 terminal_outbox& outbox, QObject* parent)
    : QObject(parent)
    , data_(data)
    , view_(view)
    , settings_(settings)
    , line_(line)
    , outbox_(outbox)
    , rings_(outbox.rings())
    , refresh_(outbox)
    , received_(rings_.rx_ready.descriptor(), QSocketNotifier::Read) {
    Timer1.setParent(this);
    Timer2.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(turn_interval);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(communication_interval);
    connect(&Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    connect(&Timer2, &QTimer::timeout, this, [this] { guarded([this] { Timer2Timer(); }); });
    received_.setParent(this);
    connect(&received_, &QSocketNotifier::activated, this,
            [this] { guarded([this] { receive_signalled(); }); });
    Timer1.start();
    Timer2.start();
}

link_supervisor::~link_supervisor() = default;

bool link_supervisor::link_running() const {
    return link_ && link_->state() == usb_can_link::status::running;
}

void link_supervisor::finish_sending(std::chrono::milliseconds limit) {
    using clock = std::chrono::steady_clock;
    const auto give_up = clock::now() + limit;
    const auto waiting = [this] { return rings_.transmit_backlog() > 0; };
    while (link_running() && waiting() && clock::now() < give_up)
        std::this_thread::sleep_for(send_wait_step);
    // The last message left the ring but may still wait for the adapter's reply.
    if (link_running())
        std::this_thread::sleep_for(last_reply_wait);
}

void link_supervisor::show_link_state() {
    QString state = console_text::port_not_connected();
    if (link_running()) {
        state = link_->unconfirmed_for() >= adapter_silence ? console_text::adapter_not_confirming()
                                                            : console_text::port_connected();
    }
    view_.set_status_text(status_panel_link, state);
    // The panel and the overview say whether the terminals can be reached at all; they are
    // refreshed when that changes, not on every tick.
    if (shown_link_running_ != link_running()) {
        shown_link_running_ = link_running();
        view_.update_hodnot_okna_vahy();
    }
}

// Whatever the old opening still had on its way may not have reached the terminals, and a
// terminal may have restarted meanwhile: the refresh sends every text again.
void link_supervisor::close_link() {
    if (link_)
        given_up_by_closed_links_ += link_->given_up();
    link_.reset();
    outbox_.forget_shown();
}

void link_supervisor::Restart1Click() {
    // The old opening's threads stop and its port closes before the port is opened again.
    close_link();
    const QString port = settings_.com_port_name;
    try {
        link_ = std::make_unique<usb_can_link>(port.toStdString(), rings_);
    } catch (const serial_port_error& error) {
        // The operator needs the system's reason (no such device, in use, no permission) to
        // know whether to plug the adapter in or to close the program holding it.
        const QString reason = QString::fromLocal8Bit(error.what());
        show_link_state();
        data_.events().record(event_kind::link_lost,
                              console_text::link_open_failed_event(port, reason));
        view_.show_message(console_text::port_open_failed_text() + QStringLiteral("\n\n") + reason,
                           console_text::port_open_failed_caption());
        return;
    }
    show_link_state();
    data_.events().record(event_kind::link_restored, console_text::link_restored_event(port));
}

// An adapter that was unplugged or hung up stops the link by itself; the ticks then rest as
// after a failed restart until the operator restarts the link. What it delivered before it went
// away is handled first: those messages are weighings, and a restart throws the ring away.
void link_supervisor::notice_lost_adapter() {
    if (link_ && link_->state() == usb_can_link::status::lost) {
        close_link();
        data_.events().record(event_kind::link_lost,
                              console_text::link_lost_event(settings_.com_port_name));
    }
}

void link_supervisor::show_message_losses() {
    const auto received = rings_.rx_queue.refused();
    const auto sent = rings_.tx_queue.refused();
    const auto answers = rings_.tx_beep_queue.refused() + rings_.tx_urgent_queue.refused();
    const auto given_up = given_up_by_closed_links_ + (link_ ? link_->given_up() : 0);
    view_.set_status_text(status_panel_losses,
                          received == 0 && sent == 0 && answers == 0 && given_up == 0
                              ? QString()
                              : console_text::messages_lost(received, sent, answers, given_up));
}

void link_supervisor::receive_signalled() {
    if (Timer1.isActive()) {
        Timer1Timer();
    } else {
        rings_.rx_ready.take(); // the next tick run by hand takes the messages
    }
}

void link_supervisor::Timer1Timer() {
    rings_.rx_ready.take();
    if (link_running()) {
        receive_tick(data_, view_, settings_, line_, outbox_, poll_busy);
        refresh_.run_due_turns(line_);
        // The tick's budget ran out: the rest follows once the window has had its turn.
        if (rings_.rx_queue.count() > 0)
            rings_.rx_ready.raise();
    }
    notice_lost_adapter();
    show_link_state();
}

void link_supervisor::schedule_signal_off(std::int32_t station, int position) {
    // Each signal goes off one delay after the previous one, as a blocking wait between them
    // would space them, but the window keeps working meanwhile.
    QTimer::singleShot(signal_off_delay * position, this, [this, station] {
        guarded([this, station] {
            if (!line_.is_station_index(station))
                return;
            vaha& terminal = line_.stations[station];
            terminal.signal_on = false;
            send_signal(outbox_, priority::routine, terminal.can_id, false);
        });
    });
}

void link_supervisor::Timer2Timer() {
    notice_lost_adapter();
    show_link_state();
    if (link_running()) {
        view_.update_hodnot_okna_vahy();
        int position = 0;
        for (std::int32_t i = 0; line_.is_station_index(i); ++i) {
            if (line_.stations[i].signal_on)
                schedule_signal_off(i, ++position);
        }
    }
    view_.set_status_text(status_panel_weight_error, QString());
    show_message_losses();
}

} // namespace quilm
