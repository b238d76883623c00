// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/spool_supervisor.h"

#include "console/console_texts.h"
#include "db/data_modul.h"
#include "stations/station_view.h"
#include "widgets/dialogs.h"

#include <QDateTime>

namespace quilm {

// Keeps the operator informed about weighings that wait for the database. On a tick of Timer3, one
// reading of the writer's state becomes message boxes and a status bar text, while probe results
// arrive by signal and either wake the writer or tell of the outage. The watch exists only when
// the data module reaches a server and the writer only when it has a spool, so either pointer may
// be null. The tick and the probe share outage_told_, which keeps one outage to one box.
spool_supervisor::spool_supervisor(TData_modul& data, station_view& view, QWidget* window,
                                   QObject* parent)
    : QObject(parent)
    , data_(data)
    , view_(view)
    , window_(window) {
    Timer3.setParent(this);
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(tick_interval);
    connect(&Timer3, &QTimer::timeout, this, [this] { guarded([this] { Timer3Timer(); }); });
    if (data_.reaches_server()) {
        watch_ = std::make_unique<server_watch>(data_);
        connect(watch_.get(), &server_watch::probed, this,
                [this](bool reachable, const QString& reason) {
                    guarded([&] { on_probed(reachable, reason); });
                });
    }
    if (data_.spool() != nullptr) {
        writer_ = std::make_unique<database_writer>(data_);
        data_.write_through_journal([writer = writer_.get()] { writer->wake(); });
    }
    Timer3.start();
}

spool_supervisor::~spool_supervisor() {
    // The journal's callback holds a bare pointer to the writer. This body runs before the members
    // are destroyed, so the callback is gone before writer_ is.
    data_.write_through_journal({});
}

std::optional<database_writer::state> spool_supervisor::writer_state() const {
    return writer_ ? std::optional(writer_->current()) : std::nullopt;
}

void spool_supervisor::Timer3Timer() {
    if (!writer_)
        return;
    // One reading serves the whole tick, so the boxes and the status bar never show two different
    // states.
    const database_writer::state writer = writer_->current();
    if (watch_ && watch_->current() != server_watch::state::connected)
        watch_->tick();
    tell_operator(writer);
    show_unsaved_count(writer);
}

void spool_supervisor::connection_lost() {
    if (watch_)
        watch_->connection_failed();
    if (writer_)
        show_unsaved_count(writer_->current());
}

void spool_supervisor::tell_operator(const database_writer::state& writer) {
    weighing_spool& spool = *data_.spool();
    if (header_spool* headers = data_.session_headers())
        for (const auto& [reference, stored_as] : headers->take_renamed())
            show_notice(window_, console_text::sessions_renamed_caption(),
                        console_text::session_renamed_text(reference, stored_as));
    if (!writer.reachable) {
        tell_outage(writer.reason);
        // The window's connection is as likely gone: it is not used until a probe found it.
        if (watch_ && watch_->current() == server_watch::state::connected)
            watch_->connection_failed();
    } else if (!watch_ || watch_->current() == server_watch::state::connected) {
        // Both connections must be back before the next outage is told. If the writer is reachable
        // again while the watch still probes, the flag stays set and the same outage gives no
        // second box.
        outage_told_ = false;
    }
    if (const auto reason = spool.take_unreported_refusal())
        show_notice(window_, console_text::database_refuses_caption(),
                    console_text::database_refuses_text(*reason, spool.path()));
}

void spool_supervisor::tell_outage(const QString& reason) {
    // The exchange sets the flag and returns its old value: the first call gets false and shows
    // the box, later ones get true and return.
    if (std::exchange(outage_told_, true))
        return;
    show_notice(window_, console_text::server_unreachable_caption(),
                console_text::server_unreachable_text(reason, data_.spool()->path()));
}

void spool_supervisor::on_probed(bool reachable, const QString& reason) {
    if (reachable) {
        if (writer_)
            writer_->wake();
        return;
    }
    // The text names the spool's path, and a writer exists only with a spool, so this test also
    // keeps tell_outage from using a null spool.
    if (writer_)
        tell_outage(reason);
}

void spool_supervisor::show_unsaved_count(const database_writer::state& writer) {
    // An outage is shown at once, however young the backlog; the waiting time counts only while
    // the database is reachable.
    if (!writer.reachable ||
        (watch_ && watch_->current() == server_watch::state::unreachable)) {
        view_.set_status_text(status_panel_unsaved,
                              console_text::server_unreachable(writer.backlog));
        return;
    }
    // Without a waiting weighing there is no start time and nothing is behind. A wait of 1.9
    // seconds is not shown yet, one of 2 seconds is.
    const bool behind = writer.waiting_since &&
                        std::chrono::system_clock::now() - *writer.waiting_since >= behind_after;
    view_.set_status_text(
        status_panel_unsaved,
        behind ? console_text::unsaved_weighings(
                     writer.backlog, QDateTime::fromSecsSinceEpoch(
                                         std::chrono::system_clock::to_time_t(*writer.waiting_since)))
               : QString());
}

} // namespace quilm
