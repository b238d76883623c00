// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/server_watch.h"

#include "db/data_modul.h"
#include "db/database_error.h"
#include "db/server_probe.h"

#include <QMetaObject>

namespace quilm {

server_watch::server_watch(TData_modul& data, QObject* parent)
    : QObject(parent)
    , data_(data) {}

server_watch::~server_watch() {
    // The probe's thread uses this object, and destroying a std::thread that is still joinable
    // ends the process.
    if (probe_.joinable())
        probe_.join();
}

void server_watch::connection_failed() {
    data_.set_server_unreachable(true);
    // Only the first failure makes a probe due at once. Further failures while unreachable leave
    // next_probe_ alone, so the pause between probes holds.
    if (state_ == state::connected) {
        state_ = state::probing;
        next_probe_ = std::chrono::steady_clock::now();
    }
    tick();
}

void server_watch::tick() {
    if (state_ != state::connected && !probe_running_ &&
        std::chrono::steady_clock::now() >= next_probe_)
        start_probe();
}

void server_watch::start_probe() {
    // A finished thread stays joinable until joined, and assigning to a joinable one would end the
    // process.
    if (probe_.joinable())
        probe_.join(); // ended already: its outcome has been handled
    probe_running_ = true;
    // The location is taken here, on the UI thread, so the probe's thread does not touch data_.
    probe_ = std::thread([this, where = data_.location()] {
        const std::optional<QString> reason = probe_server(where);
        QMetaObject::invokeMethod(
            this, [this, reason] { probe_finished(reason); }, Qt::QueuedConnection);
    });
}

void server_watch::probe_finished(const std::optional<QString>& reason) {
    probe_running_ = false;
    std::optional<QString> failure = reason;
    // An answering server is not enough: if the reconnect fails, the probe counts as failed and
    // the next one waits for the interval.
    if (!failure) {
        try {
            data_.reconnect();
        } catch (const database_error& error) {
            failure = error.message();
        }
    }
    if (failure) {
        state_ = state::unreachable;
        next_probe_ = std::chrono::steady_clock::now() + probe_interval;
        emit probed(false, *failure);
        return;
    }
    state_ = state::connected;
    emit probed(true, QString());
}

} // namespace quilm
