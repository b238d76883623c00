// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_window.h"

#include "db/background_reader.h"
#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "protocols/protocol_graph_area.h"
#include "protocols/session_list.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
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
    connect_handlers();
    FormCreate();
}

TProtokol::~TProtokol() = default;

void TProtokol::connect_handlers() {
    // The list is asked for by a double-click into the reference field.
    Edit1->installEventFilter(this);
    connect(Button4, &QPushButton::clicked, this, handler([this] { Button4Click(); }));
    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, handler([this] { Button3Click(); }));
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
    update_formulare();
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

    protocol_results& results = evaluation_.results;
    results.min_netto = 0;
    results.max_netto = 0;
    results.plus_corrections = 0;
    results.minus_corrections = 0;
    results.sample_std_dev = 0;
    results.mean_limit = 0;
    results.sample_mean = 0;
    results.acceptance_ok = false;
    results.result_text.clear();

    evaluated_rows_exist_ = false;
    evaluated_trend_ = {};
    session_loaded_ = false;
}

void TProtokol::set_list_shown(bool shown) {
    list_shown_ = shown;
    DBGrid2->setModel(shown ? &session_list_ : nullptr);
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
        [statement = session_list_statement(filter)](reader_connection& reader,
                                                     const cancel_flag& cancelled) {
            return reader.read_all(statement.sql, statement.values, cancelled);
        },
        [this](result_rows&& rows) {
            session_list_.assign(std::move(rows.names), std::move(rows.cells));
        },
        &show_application_error);
}

void TProtokol::DBGrid2DblClick(const QModelIndex& index) {
    const QStringList& names = session_list_.names();
    for (int column = 0; column < names.size(); ++column) {
        if (names[column].compare(QStringLiteral("reference"), Qt::CaseInsensitive) == 0) {
            Edit1->setText(session_list_.cell(index.row(), column).toString());
            return;
        }
    }
}

void TProtokol::Button3Click() {
    if (print_handler_) {
        print_handler_(*this);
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

void TProtokol::set_print_enabled(bool enabled) {
    Button3->setEnabled(enabled);
}

} // namespace quilm
