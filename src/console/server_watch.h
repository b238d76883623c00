// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <thread>

namespace quilm {

class TData_modul;

// Watches the console's connection to a database server. Once it failed (the server stopped,
// the network went away, a standby took over), no statement runs on it: a probe on a thread of
// its own opens a connection of its own, and only when that one answers is the console's
// connection opened again on the UI thread, which is quick then. So an outage never holds the
// window or the line for longer than the connect timeout of a probe, and not at all in the UI
// thread. Used on the UI thread; the probe's outcome comes back through a queued call.
class server_watch : public QObject {
    Q_OBJECT
public:
    // How long after a failed probe the next one starts.
    static constexpr auto probe_interval = std::chrono::milliseconds(2000);

    enum class state {
        connected,   // the console's connection is to be used
        probing,     // it failed; a probe is running or due
        unreachable, // the last probe found no server; the next one is due after probe_interval
    };

    explicit server_watch(TData_modul& data, QObject* parent = nullptr);
    // Waits for a probe still running (at most its connect timeout).
    ~server_watch() override;
    server_watch(const server_watch&) = delete;
    server_watch& operator=(const server_watch&) = delete;

    state current() const { return state_; }

    // The console's connection failed, or may have: it is not used again until a probe found
    // the server and the connection was opened anew.
    void connection_failed();
    // Starts a probe when one is due. Called by the owner's timer.
    void tick();

signals:
    // A probe ended: the server answered (and the console's connection is open again), or not,
    // with the reason.
    void probed(bool reachable, const QString& reason);

private:
    void start_probe();
    void probe_finished(const std::optional<QString>& reason);

    TData_modul& data_;
    state state_ = state::connected;
    bool probe_running_ = false;
    std::chrono::steady_clock::time_point next_probe_{};
    std::thread probe_;
};

} // namespace quilm
