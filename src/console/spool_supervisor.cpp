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
    Timer3.start();
}

void spool_supervisor::Timer3Timer() {
    weighing_spool* spool = data_.spool();
    if (spool == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!spool->empty() && now >= next_try_) {
        // Also a spool that cannot write down its progress waits before the next try.
        next_try_ = now + retry_after_refusal;
        if (forward_spooled(data_, forward_budget))
            next_try_ = now;
    }
    if (const auto reason = spool->take_unreported_refusal())
        show_notice(window_, console_text::database_refuses_caption(),
                    console_text::database_refuses_text(*reason, spool->path()));
    show_unsaved_count();
}

void spool_supervisor::show_unsaved_count() {
    const weighing_spool* spool = data_.spool();
    const auto waiting = spool ? spool->rows().size() : 0;
    view_.set_status_text(status_panel_unsaved,
                          waiting == 0 ? QString() : console_text::unsaved_weighings(waiting));
}

} // namespace quilm
