// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/link_supervisor.h"
#include "link/message_queue.h"
#include "stations/station_configuration.h"
#include "stations/station_view.h"

#include <QMainWindow>

#include <array>

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quilm {

class TData_modul;
class drop_down_combo;
class graph_range_edits;
class number_edit;
class trend_chart;
struct vaha;
struct chart_area;

// The other windows, created hidden after the main window; the menu shows them.
struct other_windows {
    QWidget* vyrobky = nullptr;
    QWidget* Vahy_nastaveni = nullptr;
    QWidget* Protokol = nullptr;
    QWidget* pracovnici = nullptr;
};

// The main window: the scale buttons, the panel of the selected station with its session
// inputs, figures and trend graph, the menu and the status bar. It is the view of the station
// logic; its link supervisor opens the adapter link and runs the receive tick and the
// communication tick. The rings belong to the caller and outlive the window.
class TForm1 : public QMainWindow, public station_view {
    Q_OBJECT
public:
    TForm1(TData_modul& data, message_rings& rings, QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence once ini_folder and program_number are read: prepares the graph,
    // loads the stations and shows their buttons, and opens the adapter link. False when the
    // program's settings row cannot be read: the operator has been told, nothing further is
    // done, and start-up must end.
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

    // Redraws the trend graph of the selected station from its stored weighings.
    void update_graf_z_DB();

    QString status_text(int panel) const;

    // The adapter link with the "Restart" command and both timers.
    link_supervisor& supervisor() { return supervisor_; }

    // Event handlers, named after their control and event.
    void Vaha_Click(QAbstractButton* sender);
    void ComboBox2DropDown();
    void ComboBox3DropDown();
    void Button1Click();
    void RadioButton1MouseUp();
    void BitBtn1Click();
    void Button2Click();
    void Zlohadatabze1Click();
    void Vrobky1Click();
    void Pracovnci1Click();
    void Vrobnlinky1Click();
    void vorbaprotokolu1Click();
    void Soubor1Click();
    void Konec1Click();

    // The keys of the window: START/STOP, the scale buttons, the protocols window, the end.
    static constexpr auto start_stop_key = Qt::Key_F5;

protected:
    // Closing the main window ends the program, whatever other window is open. While sessions
    // run it asks first; confirmed, the sessions stop as STOP stops them.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_window();
    void build_menu();
    void build_tool_bars();
    void build_status_bar();
    QWidget* build_panel();
    QWidget* build_inputs();
    QWidget* build_product_values();
    QWidget* build_continuous_values();
    QWidget* build_acceptance_values();
    QWidget* build_weighing_type();
    QWidget* build_session_control();
    QWidget* build_graph();
    void connect_handlers();
    void set_shortcuts();
    void set_focus_order();
    // False when sessions run and the operator keeps them running; otherwise every running
    // session is stopped and its terminal told before the link closes.
    bool stop_sessions_for_closing();

    void set_inputs_enabled(bool stopped);
    void clear_session_inputs();
    // Writes the area into the range edits and shows it on the trend graph.
    void show_graph_range(const chart_area& area);
    void final_refresh();
    void warn_of_missing_plan(const vaha& station);
    void show_window(QWidget* window);

    // Scale tool bar
    std::array<QToolButton*, scale_button_count> scale_buttons_{};
    std::array<QAction*, scale_button_count> scale_actions_{};
    QAbstractButton* selected_button_ = nullptr;

    // Station panel
    QGroupBox* GroupBox1 = nullptr;
    drop_down_combo* ComboBox1 = nullptr; // shift
    drop_down_combo* ComboBox2 = nullptr; // product
    drop_down_combo* ComboBox3 = nullptr; // worker
    QLineEdit* Edit1 = nullptr;           // reference
    QPushButton* Button1 = nullptr;       // "Reference"
    QLineEdit* Edit2 = nullptr;           // batch
    number_edit* PBNumEdit6 = nullptr;    // batch size
    QLabel* Label12 = nullptr;            // Qn
    QLabel* Label13 = nullptr;            // tare
    QLabel* Label14 = nullptr;            // PZO
    QLabel* Label15 = nullptr;            // continuous weighings
    QLabel* Label16 = nullptr;            // mean
    QLabel* Label22 = nullptr;            // mean deviation
    QLabel* Label17 = nullptr;            // weighings under PZO
    QLabel* Label45 = nullptr;            // smallest
    QLabel* Label46 = nullptr;            // largest
    QLabel* Label18 = nullptr;            // elapsed time
    number_edit* PBNumEdit1 = nullptr;    // maximum hourly production
    QLabel* Label30 = nullptr;            // sample size
    QLabel* Label33 = nullptr;            // weighings of the sample
    QLabel* Label28 = nullptr;            // sample number
    QLabel* Label35 = nullptr;            // packages under PZO in the sample
    QRadioButton* RadioButton1 = nullptr; // continuous
    QRadioButton* RadioButton2 = nullptr; // acceptance samples
    QLabel* LabelPlan = nullptr;          // why the acceptance samples cannot be switched on
    QPushButton* BitBtn1 = nullptr;       // START / STOP
    QLabel* Label37 = nullptr;            // terminal communication

    // Trend graph
    trend_chart* Graf_1 = nullptr;
    graph_range_edits* graph_range_ = nullptr; // PBNumEdit2 to PBNumEdit5 and "OK" (Button2)

    // Status bar panels
    std::array<QLabel*, 5> status_panels_{};

    // Menu
    QAction* Soubor1 = nullptr;
    QAction* Konec1 = nullptr;
    QAction* Vrobky1 = nullptr;
    QAction* Pracovnci1 = nullptr;
    QAction* Vrobnlinky1 = nullptr;
    QAction* Zlohadatabze1 = nullptr;
    QAction* Restart1 = nullptr;
    QAction* vorbaprotokolu1 = nullptr;

    TData_modul& data_;
    message_rings& rings_;
    link_supervisor supervisor_;
    other_windows windows_;
};

} // namespace quilm
