// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/server_watch.h"
#include "stations/database_writer.h"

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

// The status bar panel that shows the writer's backlog while it is behind ("Neuloženo: " with
// the number of weighings and since when), or that the central database cannot be reached; it
// is hidden otherwise.
inline constexpr int status_panel_unsaved = 5;

// The journal as the console looks after it. With a spool, every weighing goes into it and a
// database_writer of its own stores it, so no weighing waits for the database on the window's
// thread. Its timer Timer3 shows the backlog in the status bar once the writer is behind, tells
// the operator once, in a box that leaves the window working, when the database starts
// refusing, and once per outage when the server cannot be reached.
//
// The window's own connection to a database server (START, master data, the event log) is
// watched by a server_watch: once the writer finds the server out of reach (it checks its own
// connection also while nothing is weighed, on its own thread), the console knows the server
// out of reach (a session then starts from what the console knows), and it opens its connection
// again by itself once a probe finds the server. Runs on the UI thread, from the main loop:
// never inside the receive tick; it runs no statement itself.
class spool_supervisor : public QObject {
    Q_OBJECT
public:
    // The status bar and the boxes follow the writer within half a second; the window's thread
    // wakes for them twice a second, not ten times.
    static constexpr auto tick_interval = std::chrono::milliseconds(500);
    // The backlog is shown once its oldest weighing has waited this long.
    static constexpr auto behind_after = std::chrono::seconds(2);

    // Starts the timer, and the writer when the data module has a spool. `window` is the
    // parent of the boxes.
    spool_supervisor(TData_modul& data, station_view& view, QWidget* window,
                     QObject* parent = nullptr);
    // Stops the writer (after the pass it is in); what waits stays in the spool.
    ~spool_supervisor() override;

    // Event handler of Timer3.
    void Timer3Timer();
    // Another connection to the database found it gone (a reader's broke, or the database did
    // not answer one in time): a server's connection is probed at once, and until it answers
    // the weighings go to the spool without a try.
    void connection_lost();

    // The writer's state; none without a spool.
    std::optional<database_writer::state> writer_state() const;

private:
    void tell_operator(const database_writer::state& writer);
    void tell_outage(const QString& reason);
    void on_probed(bool reachable, const QString& reason);
    void show_unsaved_count(const database_writer::state& writer);

    TData_modul& data_;
    station_view& view_;
    QWidget* window_;
    QTimer Timer3;
    std::unique_ptr<server_watch> watch_;
    std::unique_ptr<database_writer> writer_;
    bool outage_told_ = false;
};

} // namespace quilm
