// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/query_result.h"
#include "protocols/protocol_results.h"
#include "protocols/protocol_trend.h"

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
class QProgressBar;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quilm {

class TData_modul;
class background_reader;
class event_log;
struct session_reading;
class protocol_figures;
class protocol_graph_area;
class query_dataset;
class histogram_chart;
class session_list_model;
class trend_chart;

// The protocols window: finds a stored weighing session, recomputes its continuous-weighing
// figures, decides its statistical acceptance, shows everything with the session's graph, and
// offers a page for free database statements. It owns the evaluation state.
//
// The session list and the weighings of an evaluation are read in a worker on a connection of
// their own (background_reader), so that a long session never holds the window's thread, on
// which the stations weigh. Meanwhile the window shows that it reads, "Výpočet" is disabled and
// a list is not asked for; hiding or closing the window cancels the read.
class TProtokol : public QWidget {
    Q_OBJECT
public:
    // What "TISK" does: the protocol export, installed by whoever builds the program. It runs
    // on the UI thread inside the button's handler; an exception it throws is shown in the
    // application error box.
    using print_handler = std::function<void(TProtokol& window)>;
    // What "Vytisknout…" asks before it prints: the printer, by the system's print dialog
    // unless a test answers instead. False when the operator cancels.
    using printer_chooser = std::function<bool(QPrinter& printer, QWidget* parent)>;

    explicit TProtokol(TData_modul& data, QWidget* parent = nullptr);
    ~TProtokol() override;

    // Window creation: the series of the protocol graph.
    void FormCreate();
    // Every showing: empty list, "Podle reference", empty reference, evaluation reset, "TISK"
    // disabled, no figures and no verdict, and the graph emptied.
    void FormShow();

    // Runs a statement on the shared query Dotazy_vypoctu, with its bound values.
    void dotazy_vypoctu_prejimky(const QString& sql,
                                 const std::vector<std::pair<QString, QVariant>>& values = {});

    // Handlers, named after their control and event.
    void ComboBox2DropDown(); // "Hledat", Enter in or a double-click on Edit1: list the sessions
    void DBGrid2DblClick(const QModelIndex& index);
    void Button4Click();     // "Výpočet"
    void Button1Click();     // "Pošli dotaz do DB"
    void Button3Click();     // "TISK"
    void ButtonPrintClick(); // "Vytisknout…": the protocol on a printer

    // The evaluation steps; they work on the loaded session. vypocet_vazeni starts the read of
    // its weighings (read_session, which also decides the acceptance); when they have been read,
    // vypocet_prejimky offers the protocol of a session with weighings, the graph is redrawn and
    // the figures and the verdict are shown.
    void vypocet_vazeni();
    void vypocet_prejimky();
    void update_formulare();
    // Redraws the protocol graph of the evaluated session within the range edits of `window`.
    void update_graf(TProtokol& window);

    // True while the session list or an evaluation is being read.
    bool reading() const;

    // The evaluation state. The export takes a copy when "TISK" is pressed.
    const protocol_evaluation& evaluation() const { return evaluation_; }

    // What the protocol export needs besides the evaluation state.
    void set_print_handler(print_handler handler) { print_handler_ = std::move(handler); }
    void set_printer_chooser(printer_chooser chooser) { printer_chooser_ = std::move(chooser); }
    bool graph_included() const;  // "+Graf"
    bool non_destructive() const; // "Nedestruktivní e." rather than "Operativní"
    trend_chart& protocol_graph();
    histogram_chart& protocol_histogram();
    // Enables or disables "TISK" (the export disables it when it has finished).
    void set_print_enabled(bool enabled);

    // True while the list grid shows the shared query (its data source is enabled).
    bool list_shown() const { return list_shown_; }

    // The event log, for what the window's commands record (statements, prints).
    event_log& events();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_window();
    QWidget* build_weighing_tab();
    QWidget* build_selection_group();
    QWidget* build_export_options();
    QWidget* build_query_tab();
    void set_focus_order();
    void connect_handlers();

    void set_list_shown(bool shown);
    void reset_evaluation();
    void show_verdict();
    // Loads the first row of the header lookup into the evaluated session, column by column.
    void load_session_header();
    QString not_found_text(const QString& reference) const;
    // The rest of vypocet_vazeni and of "Výpočet", once the session's rows have been read.
    void session_read(session_reading&& reading);
    void show_reading(bool busy);

    TData_modul& data_;
    protocol_evaluation evaluation_;
    bool evaluated_rows_exist_ = false; // the last evaluation read at least one weighing
    protocol_trend evaluated_trend_;    // its graph
    query_result session_list_;         // what DBGrid2 shows while the list is asked for
    bool session_loaded_ = false;       // a header was loaded since the window was shown
    bool list_shown_ = false;
    print_handler print_handler_;
    printer_chooser printer_chooser_;

    QTabWidget* PageControl1 = nullptr;

    // Session selection
    QRadioButton* RadioButton3 = nullptr;      // by reference
    QRadioButton* RadioButton4 = nullptr;      // by product
    QRadioButton* RadioButton5 = nullptr;      // by EAN code
    QRadioButton* RadioButton6 = nullptr;      // by production batch
    QCheckBox* CheckBox5 = nullptr;            // limit by date
    QDateEdit* DateTimePicker1 = nullptr;      // from
    QDateEdit* DateTimePicker2 = nullptr;      // to
    QLineEdit* Edit1 = nullptr;                // search text and reference
    QPushButton* ButtonHledat = nullptr;       // "Hledat": the session list
    QPushButton* Button4 = nullptr;            // "Výpočet"
    QProgressBar* ReadProgress = nullptr;      // shown while a read runs
    QTableView* DBGrid2 = nullptr;             // session list
    session_list_model* list_model_ = nullptr; // what DBGrid2 shows of session_list_

    protocol_figures* figures_ = nullptr; // GroupBox4, GroupBox2 and GroupBox3 with their labels

    QRadioButton* RadioButton1 = nullptr; // operative
    QRadioButton* RadioButton2 = nullptr; // non-destructive
    QPushButton* Button3 = nullptr;       // "TISK"
    QCheckBox* CheckBox1 = nullptr;       // "+Graf"
    QPushButton* ButtonPrint = nullptr;   // "Vytisknout…"

    // Query page
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label45 = nullptr;
    QTableView* DBGrid1 = nullptr;

    protocol_graph_area* graph_area_ = nullptr; // GroupBox6: Graf_2, its range edits and "OK"

    background_reader* reader_ = nullptr; // a child: its thread ends before the window's parts
};

} // namespace quilm
