// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/server_watch.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace quilm {

class TData_modul;
class station_view;

// The status bar panel that shows "Neuloženo: " and the number of weighings in the spool; it is
// hidden while the spool is empty.
inline constexpr int status_panel_unsaved = 5;

// The weighings the database refused, as the console looks after them. Its timer Timer3 moves
// them from the data module's spool into the database as soon as the database takes them again,
// in short slices so that the window and the line keep going, and after a refusal tries again a
// little later; the status bar shows how many wait; and the operator is told once, in a box that
// leaves the window working, when the database starts refusing.
//
// A database server whose connection breaks is watched by a server_watch: while it cannot be
// reached, the weighings go to the spool without a try, the status bar says that the central
// database cannot be reached and how many weighings wait, the operator is told once when the
// outage begins, and the console opens its connection again by itself once the server answers;
// then the spool is emptied as after any refusal. While the spool is empty the connection is
// checked at every retry interval, so that a break is found also while nothing is weighed.
// Runs on the UI thread, from the main loop: never inside the receive tick.
class spool_supervisor : public QObject {
    Q_OBJECT
public:
    static constexpr auto forward_interval = std::chrono::milliseconds(100);
    // Each slice stores rows for at most this long (a refusing database adds its lock wait).
    static constexpr auto forward_budget = std::chrono::milliseconds(20);
    static constexpr auto retry_after_refusal = std::chrono::milliseconds(2000);
    // How often the connection to a server is checked while nothing waits in the spool.
    static constexpr auto check_interval = std::chrono::milliseconds(2000);

    // Starts the timer. `window` is the parent of the box.
    spool_supervisor(TData_modul& data, station_view& view, QWidget* window,
                     QObject* parent = nullptr);

    // Event handler of Timer3.
    void Timer3Timer();
    // Another connection to the database found it gone (a reader's broke, or the database did
    // not answer one in time): a server's connection is probed at once, and until it answers
    // the weighings go to the spool without a try.
    void connection_lost();

private:
    void forward_or_check(std::chrono::steady_clock::time_point now);
    void tell_operator();
    void on_probed(bool reachable, const QString& reason);
    void show_unsaved_count();

    TData_modul& data_;
    station_view& view_;
    QWidget* window_;
    QTimer Timer3;
    std::chrono::steady_clock::time_point next_try_{};
    std::unique_ptr<server_watch> watch_;
    // A server's refusal waits for the probe to tell an outage from a refusal.
    std::optional<QString> held_refusal_;
    bool outage_told_ = false;
};

} // namespace quilm
