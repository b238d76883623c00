// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/session.h"

#include <QGroupBox>

#include <cstdint>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace quilm {

class drop_down_combo;
class graph_range_edits;
class number_edit;
class trend_chart;
struct vaha;

// The panel of the selected station (GroupBox1): its session inputs, product values, running
// statistics, acceptance sample figures, weighing type, START/STOP, the terminal's communication
// text and the trend graph. It shows a station and says what the operator asked for; it never
// changes a station, so it takes one by const reference, and the main window decides what a
// click means. Its controls carry the names a maintainer traces the panel's behaviour by, as
// member and object names.
class station_panel : public QGroupBox {
    Q_OBJECT
public:
    // Built in the window's font; the caption has its own bold red type.
    explicit station_panel(QWidget* parent = nullptr);

    // Asks for START/STOP from anywhere in the window while the panel is shown.
    static constexpr auto start_stop_key = Qt::Key_F5;

    // The caption: "Váha číslo: " and the scale number.
    void show_scale_number(std::int32_t scale_number);
    // The inputs, which controls may be used, and the START/STOP caption: the body of
    // update_okna_vahy.
    void show_inputs(const vaha& station);
    // The product values, statistics, sample figures, what the station is doing and whether its
    // terminal can be reached: the body of update_hodnot_okna_vahy.
    void show_figures(const vaha& station, bool adapter_connected);
    // What START hands to start_session.
    session_inputs inputs() const;
    // Empties the session inputs (lists and texts of the pickers too) and the three series of
    // the trend graph, after a STOP or a refused START.
    void clear_session_inputs();

    void set_reference(const QString& reference);
    void set_product_names(const QStringList& names);
    void set_worker_surnames(const QStringList& surnames);

    // Shows that stored weighings are being read; while `figures_wait` neither START/STOP nor
    // the weighing type can be pressed (a START or a change of the type waits for its session's
    // figures).
    void show_reading(bool reading, bool figures_wait);

    trend_chart& graph() const { return *Graf_1; }
    // PBNumEdit2 to PBNumEdit5 and "OK" (Button2).
    graph_range_edits& graph_range() const { return *graph_range_; }

signals:
    void start_stop_clicked();                          // BitBtn1
    void weighing_type_chosen(std::int32_t weigh_type); // RadioButton1 (0), RadioButton2 (1)
    void product_list_wanted();                         // ComboBox2 is about to open
    void worker_list_wanted();                          // ComboBox3 is about to open
    void reference_wanted();                            // Button1 "Reference"
    void graph_range_applied();                         // Button2 "OK"

private:
    QWidget* build_content();
    QWidget* build_inputs();
    QWidget* build_product_values();
    QWidget* build_continuous_values();
    QWidget* build_acceptance_values();
    QWidget* build_weighing_type();
    QWidget* build_session_control();
    QWidget* build_graph();
    void connect_controls();
    void add_start_stop_key();
    void set_focus_order();
    void set_inputs_enabled(bool stopped);
    void enable_weighing_type();
    void show_session_figures(const vaha& station);
    void show_stopped_figures();
    void show_e_verdict(const vaha& station);

    QFont window_font_;           // the type of the controls; the caption's is the panel's own
    bool type_choosable_ = false; // the shown station runs
    bool figures_wait_ = false;   // a session's figures are being counted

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
    QLabel* LabelT2 = nullptr;            // weighings under T2
    QLabel* Label45 = nullptr;            // smallest
    QLabel* Label46 = nullptr;            // largest
    QLabel* LabelS = nullptr;             // standard deviation
    QLabel* Label18 = nullptr;            // elapsed time
    QLabel* LabelMimo = nullptr;          // packages out of range in this session
    number_edit* PBNumEdit1 = nullptr;    // maximum hourly production
    QLabel* Label30 = nullptr;            // sample size
    QLabel* Label33 = nullptr;            // weighings of the sample
    QLabel* Label28 = nullptr;            // sample number
    QLabel* Label35 = nullptr;            // packages under PZO in the sample
    QRadioButton* RadioButton1 = nullptr; // continuous
    QRadioButton* RadioButton2 = nullptr; // acceptance samples
    QLabel* LabelPlan = nullptr;          // why the acceptance samples cannot be switched on
    QPushButton* BitBtn1 = nullptr;       // START / STOP
    QProgressBar* ReadProgress = nullptr; // shown while stored weighings are read
    QLabel* Label37 = nullptr;            // terminal communication
    QLabel* LabelE = nullptr;             // verdict of the rules for prepackages
    QLabel* LabelStav = nullptr;          // what the station is doing
    trend_chart* Graf_1 = nullptr;
    graph_range_edits* graph_range_ = nullptr;
};

} // namespace quilm
