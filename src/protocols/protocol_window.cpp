// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_window.h"

#include "db/background_reader.h"
#include "db/data_modul.h"
#include "graphs/histogram_chart.h"
#include "protocols/protocol_document.h"
#include "protocols/protocol_figures.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/protocol_texts.h"
#include "protocols/session_list.h"
#include "protocols/session_list_model.h"
#include "widgets/dialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>

namespace quilm {
namespace {

// Runs a handler body so that no exception leaves the Qt event that called it.
template <typename Body>
auto handler(Body body) {
    return [body] { guarded(body); };
}

} // namespace

TProtokol::TProtokol(TData_modul& data, QWidget* parent)
    : QWidget(parent)
    , data_(data)
    , reader_(new background_reader(data.reader_engine(), this)) {
    build_window();
    DBGrid1->setModel(data_.Obecne_dotazy.model());
    list_model_ = new session_list_model(session_list_, this);
    connect_handlers();
    FormCreate();
}

TProtokol::~TProtokol() {
    // The reader first: the window's parts go before its children, and a reader still working
    // would otherwise tell a window half gone that it stopped.
    reader_->stop();
    // The grid would ask the list for its titles while the window's widgets go, after the
    // list itself (a member) has gone.
    DBGrid2->setModel(nullptr);
}

void TProtokol::connect_handlers() {
    // The list is asked for by "Hledat", by Enter in the reference field and by a double-click
    // into it; Enter on a listed session takes its reference for "Výpočet".
    Edit1->installEventFilter(this);
    DBGrid2->installEventFilter(this);
    connect(ButtonHledat, &QPushButton::clicked, this, handler([this] { ComboBox2DropDown(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, handler([this] { ComboBox2DropDown(); }));
    connect(Button4, &QPushButton::clicked, this, handler([this] { Button4Click(); }));
    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, handler([this] { Button3Click(); }));
    connect(ButtonPrint, &QPushButton::clicked, this, handler([this] { ButtonPrintClick(); }));
    connect(DBGrid2, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([&] { DBGrid2DblClick(index); }); });
    connect(reader_, &background_reader::busy_changed, this, &TProtokol::show_reading);
}

bool TProtokol::reading() const {
    return reader_->busy();
}

// While a read runs it is not asked for again.
void TProtokol::show_reading(bool busy) {
    ReadProgress->setVisible(busy);
    Button4->setEnabled(!busy);
}

bool TProtokol::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { ComboBox2DropDown(); });
    }
    if (watched == DBGrid2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && DBGrid2->currentIndex().isValid()) {
            guarded([this] { DBGrid2DblClick(DBGrid2->currentIndex()); });
            Button4->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TProtokol::FormCreate() {
    graph_area_->add_series();
    Button3->setEnabled(false);
}

void TProtokol::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window given back from the task bar is not shown anew.
    if (!event->spontaneous()) {
        guarded([this] { FormShow(); });
    }
}

void TProtokol::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A closed window reads nothing more; a minimised one goes on.
    if (!event->spontaneous()) {
        reader_->cancel();
    }
}

void TProtokol::FormShow() {
    set_list_shown(false);
    RadioButton3->setChecked(true);
    Edit1->clear();
    reset_evaluation();
    Button3->setEnabled(false);
    ButtonPrint->setEnabled(false);
    // Nothing is evaluated yet: no zeros, no time and no verdict that could be taken for a
    // result.
    figures_->clear();
    graph_area_->clear();
}

void TProtokol::reset_evaluation() {
    vaha& session = evaluation_.evaluated_session;
    // The mean test's size and factor belong to the plan, not to a session: they stay. No
    // session has no total time (elapsed is 0).
    vaha fresh;
    fresh.mean_sample_size = session.mean_sample_size;
    fresh.mean_factor = session.mean_factor;
    session = fresh;

    evaluation_.results = {};
    evaluation_.records = {};
    evaluated_rows_exist_ = false;
    evaluated_trend_ = {};
    session_loaded_ = false;
}

void TProtokol::set_list_shown(bool shown) {
    list_shown_ = shown;
    DBGrid2->setModel(shown ? list_model_ : nullptr);
}

void TProtokol::dotazy_vypoctu_prejimky(const QString& sql,
                                        const std::vector<std::pair<QString, QVariant>>& values) {
    query_dataset& query = data_.Dotazy_vypoctu;
    query.close();
    query.set_sql(sql);
    for (const auto& [name, value] : values) {
        query.bind(name, value);
    }
    query.open();
}

void TProtokol::ComboBox2DropDown() {
    if (reader_->busy()) {
        return;
    }
    set_list_shown(true);
    session_list_.clear();
    session_filter filter;
    filter.criterion = RadioButton4->isChecked()   ? session_criterion::product
                       : RadioButton5->isChecked() ? session_criterion::ean
                       : RadioButton6->isChecked() ? session_criterion::batch
                                                   : session_criterion::reference;
    filter.text = Edit1->text();
    if (CheckBox5->isChecked()) {
        filter.days = std::pair{DateTimePicker1->date(), DateTimePicker2->date()};
    }
    reader_->start(
        [filter, statement = session_list_statement(filter)](reader_connection& reader,
                                                             const cancel_flag& cancelled) {
            result_rows rows = reader.read_all(statement.sql, statement.values, cancelled);
            add_missing_sessions(reader, filter, rows, cancelled);
            return rows;
        },
        [this](result_rows&& rows) {
            session_list_.assign(std::move(rows.names), std::move(rows.cells));
            // Whole names and references, however long.
            DBGrid2->resizeColumnsToContents();
            if (list_model_->rowCount() > 0)
                DBGrid2->setCurrentIndex(list_model_->index(0, 0));
        },
        &show_application_error);
}

void TProtokol::DBGrid2DblClick(const QModelIndex& index) {
    if (index.isValid())
        Edit1->setText(list_model_->reference_at(index.row()));
}

void TProtokol::Button3Click() {
    if (print_handler_) {
        print_handler_(*this);
    }
}

void TProtokol::ButtonPrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(evaluation_.evaluated_session.reference);
    const bool chosen = printer_chooser_ ? printer_chooser_(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return;
    const bool with_graph = graph_included();
    protocol_export_request request;
    request.evaluation = evaluation_;
    request.with_graph = with_graph;
    request.nondestructive = non_destructive();
    if (with_graph) {
        request.graph_png = protocol_graph().render_png(graph_picture_pixels);
        request.histogram_png = protocol_histogram().render_png(graph_picture_pixels);
    }
    try {
        paint_protocol(printer, request);
    } catch (const workbook_error&) {
        show_information(this, protocol_text::print_failed_caption(),
                         protocol_text::print_failed_text(printer.printerName()));
    }
}

trend_chart& TProtokol::protocol_graph() {
    return graph_area_->chart();
}

histogram_chart& TProtokol::protocol_histogram() {
    return graph_area_->histogram();
}

bool TProtokol::graph_included() const {
    return CheckBox1->isChecked();
}

bool TProtokol::non_destructive() const {
    return RadioButton2->isChecked();
}

event_log& TProtokol::events() {
    return data_.events();
}

void TProtokol::set_print_enabled(bool enabled) {
    Button3->setEnabled(enabled);
}

} // namespace quilm
