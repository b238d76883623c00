// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/spool_supervisor.h"

#include "console/console_texts.h"
#include "db/data_modul.h"
#include "stations/spooled_store.h"
#include "stations/station_view.h"
#include "widgets/dialogs.h"

namespace quilm {

spool_supervisor::spool_supervisor(TData_modul& data, station_view& view, QWidget* window,
                                   QObject* parent)
    : QObject(parent)
    , data_(data)
    , view_(view)
    , window_(window) {
    Timer3.setParent(this);
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(forward_interval);
    connect(&Timer3, &QTimer::timeout, this, [this] { guarded([this] { Timer3Timer(); }); });
    if (data_.reaches_server()) {
        watch_ = std::make_unique<server_watch>(data_);
        connect(watch_.get(), &server_watch::probed, this,
                [this](bool reachable, const QString& reason) {
                    guarded([&] { on_probed(reachable, reason); });
                });
    }
    Timer3.start();
}

void spool_supervisor::Timer3Timer() {
    weighing_spool* spool = data_.spool();
    if (spool == nullptr)
        return;
    if (watch_ && watch_->current() != server_watch::state::connected) {
        watch_->tick();
    } else {
        forward_or_check(std::chrono::steady_clock::now());
    }
    tell_operator();
    show_unsaved_count();
}

void spool_supervisor::connection_lost() {
    if (watch_)
        watch_->connection_failed();
    show_unsaved_count();
}

void spool_supervisor::forward_or_check(std::chrono::steady_clock::time_point now) {
    if (now < next_try_)
        return;
    if (spooled_work_waits(data_)) {
        // Also a spool that cannot write down its progress waits before the next try.
        next_try_ = now + retry_after_refusal;
        if (forward_spooled(data_, forward_budget))
            next_try_ = now;
        else if (watch_)
            watch_->connection_failed();
    } else if (watch_) {
        next_try_ = now + check_interval;
        if (!data_.connection_works())
            watch_->connection_failed();
    }
}

void spool_supervisor::tell_operator() {
    weighing_spool& spool = *data_.spool();
    if (header_spool* headers = data_.session_headers())
        for (const auto& [reference, stored_as] : headers->take_renamed())
            show_notice(window_, console_text::sessions_renamed_caption(),
                        console_text::session_renamed_text(reference, stored_as));
    const auto reason = spool.take_unreported_refusal();
    if (!reason)
        return;
    if (watch_) {
        // An outage or a refusal of the server's own: the probe tells them apart.
        held_refusal_ = reason;
        watch_->connection_failed();
        return;
    }
    show_notice(window_, console_text::database_refuses_caption(),
                console_text::database_refuses_text(*reason, spool.path()));
}

void spool_supervisor::on_probed(bool reachable, const QString& reason) {
    const auto refusal = std::exchange(held_refusal_, std::nullopt);
    if (reachable) {
        // After an outage the waiting weighings go at once; a server that refused for a reason
        // of its own is asked again after the usual wait.
        if (std::exchange(outage_told_, false))
            next_try_ = {};
        if (refusal)
            show_notice(window_, console_text::database_refuses_caption(),
                        console_text::database_refuses_text(*refusal, data_.spool()->path()));
        return;
    }
    if (!outage_told_) {
        outage_told_ = true;
        show_notice(
            window_, console_text::server_unreachable_caption(),
            console_text::server_unreachable_text(refusal.value_or(reason), data_.spool()->path()));
    }
    show_unsaved_count();
}

void spool_supervisor::show_unsaved_count() {
    const weighing_spool* spool = data_.spool();
    const auto waiting = spool ? spool->rows().size() : 0;
    if (watch_ && watch_->current() == server_watch::state::unreachable) {
        view_.set_status_text(status_panel_unsaved, console_text::server_unreachable(waiting));
        return;
    }
    view_.set_status_text(status_panel_unsaved,
                          waiting == 0 ? QString() : console_text::unsaved_weighings(waiting));
}

} // namespace quilm
