// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/link_supervisor.h"
#include "console/session.h"
#include "console/spool_supervisor.h"
#include "stations/production_line.h"
#include "stations/station_configuration.h"
#include "stations/station_view.h"
#include "stations/terminal_outbox.h"

#include <QMainWindow>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QToolButton;

namespace quilm {

class TData_modul;
class background_reader;
class line_overview;
class station_panel;
struct chart_area;
struct main_graph_rows;
struct program_settings;
struct vaha;

// The other windows, created hidden after the main window; the menu shows them.
struct other_windows {
    QWidget* vyrobky = nullptr;
    QWidget* Vahy_nastaveni = nullptr;
    QWidget* Protokol = nullptr;
    QWidget* pracovnici = nullptr;
    QWidget* Udalosti = nullptr; // the event log
};

// The main window: the scale buttons, the panel of the selected station (station_panel) with its
// session inputs, figures and trend graph, the menu and the status bar. It owns the line's
// stations and the selection, decides what the operator's clicks on the panel mean, and is the
// view of the station logic; its link supervisor opens the adapter link and runs the receive
// tick and the communication tick, and its spool supervisor stores the weighings the database
// refused. The settings and the outbox with its rings belong to the caller and outlive the
// window.
//
// The trend graph of the selected station and the figures of a continued session are read in
// workers on connections of their own, so that a long session never holds the window's thread
// on which the stations weigh. A continued session runs, and a changed weighing type counts, once
// the session's figures have arrived; the messages of its terminal wait for them meanwhile and
// are then handled in order.
class TForm1 : public QMainWindow, public station_view {
    Q_OBJECT
public:
    TForm1(TData_modul& data, program_settings& settings, terminal_outbox& outbox,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence once the settings' ini_folder and program_number are read: prepares
    // the graph, loads the program's settings and the stations and shows their buttons, and
    // opens the adapter link. False when the program's settings row cannot be read: the
    // operator has been told, nothing further is done, and start-up must end.
    bool FormCreate();
    void set_other_windows(const other_windows& windows) { windows_ = windows; }

    // station_view
    void update_hodnot_okna_vahy() override;
    void update_okna_vahy() override;
    void update_graf_bez_DB() override;
    void show_scale_button(int button_index, const QString& caption) override;
    void set_status_text(int panel, const QString& text) override;
    void process_pending_events() override;
    void show_message(const QString& text, const QString& caption) override;
    void show_error(const QString& text) override;
    bool hold_message(std::int32_t station_index, const can_message& message) override;

    // Redraws the trend graph of the selected station from its stored weighings; they are
    // read in a worker, and the graph is drawn when they arrive.
    void update_graf_z_DB();
    // True while the graph or a continued session's figures are being read.
    bool reading() const;
    // How long START's look-up of the reference and the count of a continued session's rows wait
    // for the database before the window goes on without them. A server restarted meanwhile is
    // reached again on a new connection well within the look-up's; a long session is counted
    // well within the count's.
    struct read_deadlines {
        std::chrono::milliseconds look_up{4000};
        std::chrono::milliseconds rebuild{30000};
    };
    void set_read_deadlines(const read_deadlines& deadlines) { deadlines_ = deadlines; }

    QString status_text(int panel) const;

    // The adapter link with the "Restart" command and both timers.
    link_supervisor& supervisor() { return supervisor_; }
    // The stations and the selection.
    production_line& line() { return line_; }
    // The weighings waiting in the spool for the database.
    spool_supervisor& spool_watch() { return spool_supervisor_; }

    // Event handlers, named after their control and event.
    void Vaha_Click(QAbstractButton* sender);
    void ComboBox2DropDown();
    void ComboBox3DropDown();
    void Button1Click();
    void RadioButton1MouseUp(std::int32_t chosen_type);
    void BitBtn1Click();
    void Button2Click();
    void Zlohadatabze1Click();
    void Vrobky1Click();
    void Pracovnci1Click();
    void Vrobnlinky1Click();
    void vorbaprotokolu1Click();
    void Udalosti1Click();
    void Soubor1Click();
    void Oprogramu1Click();
    void Konec1Click();

protected:
    // Closing the main window ends the program, whatever other window is open. While sessions
    // run it asks first; confirmed, the sessions stop as STOP stops them.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_window();
    void fit_to_line(std::size_t station_count);
    void build_menu();
    void build_tool_bars();
    void build_status_bar();
    void connect_handlers();
    void connect_panel();
    void set_shortcuts();
    // Refreshes the line overview: every station, the adapter's state and the selection.
    void show_overview();
    // False when sessions run and the operator keeps them running; otherwise every running
    // session is stopped and its terminal told before the link closes.
    bool stop_sessions_for_closing();

    // Writes the area into the range edits and shows it on the trend graph.
    void show_graph_range(const chart_area& area);
    // The weights around the selected station's Qn, shown as soon as it is selected: its stored
    // weighings are read meanwhile, and the graph never shows the range of the one before.
    void show_graph_range_of_selection();
    void final_refresh();
    void warn_of_missing_plan(const vaha& station);
    void show_window(QWidget* window);

    // The reads in workers (main_graph.cpp, session_reads.cpp).
    void draw_stored_graph(std::int32_t station_index, const main_graph_rows& rows);
    void extend_graph(vaha& station, double n, double net, double mean);
    void look_up_reference(std::int32_t station_index, const session_inputs& inputs);
    void look_up_ended(const std::function<void()>& start);
    void start_with(std::int32_t station_index, const session_inputs& inputs,
                    const std::optional<stored_session>& stored);
    void start_refused(std::int32_t station_index, start_outcome outcome,
                       const session_inputs& inputs);
    void stop_session(vaha& station);
    void rebuild_statistics(std::int32_t station_index, std::function<void(bool counted)> then);
    void rebuild_continued_session(std::int32_t station_index);
    void rebuild_for_weighing_type(std::int32_t station_index, bool refused);
    void weighing_type_taken(std::int32_t station_index, bool refused);
    void hand_back_held_messages();
    void show_reading();

    // Scale tool bar
    std::array<QToolButton*, scale_button_count> scale_buttons_{};
    std::array<QAction*, scale_button_count> scale_actions_{};
    QAbstractButton* selected_button_ = nullptr;

    // Every station at a glance, above the panel
    line_overview* overview_ = nullptr;
    // Station panel, with the trend graph
    station_panel* GroupBox1 = nullptr;

    // Status bar panels
    std::array<QLabel*, 6> status_panels_{};

    // Menu
    QAction* Soubor1 = nullptr;
    QAction* Oprogramu1 = nullptr; // "O programu"
    QAction* Konec1 = nullptr;
    QAction* Vrobky1 = nullptr;
    QAction* Pracovnci1 = nullptr;
    QAction* Vrobnlinky1 = nullptr;
    QAction* Zlohadatabze1 = nullptr;
    QAction* Restart1 = nullptr;
    QAction* vorbaprotokolu1 = nullptr;
    QAction* Udalosti1 = nullptr; // "Události"

    TData_modul& data_;
    program_settings& settings_;
    terminal_outbox& outbox_;
    production_line line_;
    link_supervisor supervisor_; // after the line: its ticks work on the stations
    spool_supervisor spool_supervisor_;
    other_windows windows_;

    // A weighing drawn live while the stored ones are still being read: drawn after them.
    struct live_point {
        double n = 0;
        double net = 0;
        double mean = 0;
    };
    background_reader* graph_reader_ = nullptr;     // a child of the window
    background_reader* rebuild_reader_ = nullptr;   // a child of the window
    background_reader* reference_reader_ = nullptr; // made at the first "Reference"
    std::vector<live_point> pending_live_;
    read_deadlines deadlines_;
    std::int32_t rebuilding_station_ = -1;   // whose figures are being counted
    std::vector<can_message> held_messages_; // its terminal's messages meanwhile, in order
};

} // namespace quilm
