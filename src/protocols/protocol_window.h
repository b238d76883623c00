// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/protocol_results.h"
#include "protocols/stored_weighing.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAbstractItemView;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quilm {

class TData_modul;
class event_log;
class graph_range_edits;
class records_check_runner;
class query_dataset;
class trend_chart;

// The protocols window: finds a stored weighing session, recomputes its continuous-weighing
// figures, decides its statistical acceptance, shows everything with the session's graph, and
// offers a page for free database statements. It owns the evaluation state.
class TProtokol : public QWidget {
    Q_OBJECT
public:
    // What "TISK" does: the protocol export, installed by whoever builds the program. It runs
    // on the UI thread inside the button's handler; an exception it throws is shown in the
    // application error box.
    using print_handler = std::function<void(TProtokol& window)>;

    explicit TProtokol(TData_modul& data, QWidget* parent = nullptr);
    ~TProtokol() override;

    // Window creation: the series of the protocol graph.
    void FormCreate();
    // Every showing: empty list, "Podle reference", empty reference, evaluation reset, "TISK"
    // disabled, labels refreshed and the graph emptied. The verdict keeps its last text.
    void FormShow();

    // Runs a statement on the shared query Dotazy_vypoctu, with its bound values.
    void dotazy_vypoctu_prejimky(const QString& sql,
                                 const std::vector<std::pair<QString, QVariant>>& values = {});

    // Handlers, named after their control and event.
    void ComboBox2DropDown(); // double-click on Edit1: list the matching sessions
    void DBGrid2DblClick(const QModelIndex& index);
    void Button4Click(); // "Výpočet"
    void Button2Click(); // "OK" of the graph range
    void Button1Click(); // "Pošli dotaz do DB"
    void Button3Click(); // "TISK"

    // The evaluation steps; they work on the loaded session.
    void vypocet_vazeni();
    void vypocet_prejimky();
    void update_formulare();
    // Redraws the protocol graph of the evaluated session within the range edits of `window`.
    void update_graf(TProtokol& window);

    // The evaluation state. The export takes a copy when "TISK" is pressed.
    const protocol_evaluation& evaluation() const { return evaluation_; }

    // What the protocol export needs besides the evaluation state.
    void set_print_handler(print_handler handler) { print_handler_ = std::move(handler); }
    bool graph_included() const;  // "+Graf"
    bool non_destructive() const; // "Nedestruktivní e." rather than "Operativní"
    trend_chart& protocol_graph() { return *Graf_2; }
    // Enables or disables "TISK" (the export disables it when it has finished).
    void set_print_enabled(bool enabled);

    // True while the list grid shows the shared query (its data source is enabled).
    bool list_shown() const { return list_shown_; }

    // The event log, for what the window's commands record (statements, prints).
    event_log& events();
    // Blocks until the checks of the seals still running have ended (their outcome is queued).
    void wait_for_records_check();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_window();
    QWidget* build_weighing_tab();
    QWidget* build_selection_group();
    QWidget* build_product_group();
    QWidget* build_continuous_group();
    QWidget* build_acceptance_group();
    QWidget* build_statistics_group();
    QWidget* build_query_tab();
    QWidget* build_graph_frame();
    void connect_handlers();

    void set_list_shown(bool shown);
    void reset_evaluation();
    void show_verdict();
    // Loads the first row of the header lookup into the evaluated session, column by column.
    void load_session_header();
    weighing_rows read_session_rows();
    // Starts the check of the evaluated session's seals; "TISK" waits for its outcome.
    void check_records();
    void show_records_check();
    // The verdict's text and colour: green only for an accepted lot whose records are intact.
    void paint_verdict();

    TData_modul& data_;
    protocol_evaluation evaluation_;
    weighing_rows evaluated_rows_; // the rows of the last evaluation, in stored order
    bool session_loaded_ = false;  // a header was loaded since the window was shown
    bool list_shown_ = false;
    print_handler print_handler_;
    records_check_runner* records_runner_ = nullptr;
    int records_checks_started_ = 0; // only the outcome of the latest check is shown

    QTabWidget* PageControl1 = nullptr;

    // Session selection
    QRadioButton* RadioButton3 = nullptr; // by reference
    QRadioButton* RadioButton4 = nullptr; // by product
    QRadioButton* RadioButton5 = nullptr; // by EAN code
    QRadioButton* RadioButton6 = nullptr; // by production batch
    QCheckBox* CheckBox5 = nullptr;       // limit by date
    QDateEdit* DateTimePicker1 = nullptr; // from
    QDateEdit* DateTimePicker2 = nullptr; // to
    QLineEdit* Edit1 = nullptr;           // search text and reference
    QPushButton* Button4 = nullptr;       // "Výpočet"
    QTableView* DBGrid2 = nullptr;        // session list

    // Product values
    QLabel* Label63 = nullptr; // product
    QLabel* Label64 = nullptr; // EAN code
    QLabel* Label65 = nullptr; // reference
    QLabel* Label12 = nullptr; // Qn
    QLabel* Label13 = nullptr; // tare
    QLabel* Label14 = nullptr; // PZO
    QLabel* Label66 = nullptr; // batch
    QLabel* Label67 = nullptr; // batch size
    QLabel* Label68 = nullptr; // worker
    QLabel* Label69 = nullptr; // shift
    QLabel* Label70 = nullptr; // scale number

    // Continuous weighing
    QLabel* Label15 = nullptr; // count
    QLabel* Label16 = nullptr; // mean
    QLabel* Label22 = nullptr; // mean deviation
    QLabel* Label17 = nullptr; // under PZO
    QLabel* Label18 = nullptr; // total time
    QLabel* Label61 = nullptr; // minimum
    QLabel* Label62 = nullptr; // maximum
    QLabel* Label76 = nullptr; // corrections

    // Statistical acceptance
    QLabel* Label52 = nullptr;        // maximum hourly output
    QLabel* Label33 = nullptr;        // first sample: taken of size
    QLabel* Label30 = nullptr;        // first sample: defects
    QLabel* Label35 = nullptr;        // first sample: rejection number
    QLabel* Label28 = nullptr;        // second sample: taken of size
    QLabel* Label55 = nullptr;        // second sample: defects
    QLabel* Label56 = nullptr;        // second sample: rejection number
    QLabel* Label58 = nullptr;        // mean limit
    QLabel* Label57 = nullptr;        // s
    QLabel* Label71 = nullptr;        // sample mean
    QLabel* Label60 = nullptr;        // verdict
    QLabel* records_label_ = nullptr; // the check of the session's seals

    QRadioButton* RadioButton1 = nullptr; // operative
    QRadioButton* RadioButton2 = nullptr; // non-destructive
    QPushButton* Button3 = nullptr;       // "TISK"
    QCheckBox* CheckBox1 = nullptr;       // "+Graf"

    // Query page
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label45 = nullptr;
    QTableView* DBGrid1 = nullptr;

    // Graph
    trend_chart* Graf_2 = nullptr;
    graph_range_edits* graph_range_ = nullptr; // PBNumEdit2 to PBNumEdit5 and "OK" (Button2)
};

} // namespace quilm
