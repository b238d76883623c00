// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_window.h"

#include "db/data_modul.h"
#include "graphs/dialogs.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "graphs/trend_look.h"
#include "protocols/session_list.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>

namespace quilm {
namespace {

// Series of the protocol graph beyond the three trend series; nothing fills it.
const QColor spare_series_colour{255, 0, 0};

// Runs a handler body so that no exception leaves the Qt event that called it.
template <typename Body>
auto handler(Body body) {
    return [body] { guarded(body); };
}

} // namespace

TProtokol::TProtokol(TData_modul& data, QWidget* parent)
    : QWidget(parent)
    , data_(data) {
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
    connect(graph_range_->apply_button(), &QPushButton::clicked, this,
            handler([this] { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, handler([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, handler([this] { Button3Click(); }));
    connect(DBGrid2, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([&] { DBGrid2DblClick(index); }); });
}

bool TProtokol::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { ComboBox2DropDown(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TProtokol::FormCreate() {
    prepare_trend_chart(*Graf_2);
    Graf_2->set_series_style(Graf_2->add_series(), spare_series_colour);
    Button3->setEnabled(false);
}

void TProtokol::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window given back from the task bar is not shown anew.
    if (!event->spontaneous()) {
        guarded([this] { FormShow(); });
    }
}

void TProtokol::FormShow() {
    set_list_shown(false);
    RadioButton3->setChecked(true);
    Edit1->clear();
    reset_evaluation();
    Button3->setEnabled(false);
    update_formulare();
    for (int series : {net_series, qn_series, trend_series}) {
        Graf_2->clear_series(series);
    }
    Graf_2->set_limit_lines({});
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

    evaluated_rows_.clear();
    session_loaded_ = false;
}

void TProtokol::set_list_shown(bool shown) {
    list_shown_ = shown;
    DBGrid2->setModel(shown ? data_.Dotazy_vypoctu.model() : nullptr);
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
    set_list_shown(true);
    session_filter filter;
    filter.criterion = RadioButton4->isChecked()   ? session_criterion::product
                       : RadioButton5->isChecked() ? session_criterion::ean
                       : RadioButton6->isChecked() ? session_criterion::batch
                                                   : session_criterion::reference;
    filter.text = Edit1->text();
    if (CheckBox5->isChecked()) {
        filter.days = std::pair{DateTimePicker1->date(), DateTimePicker2->date()};
    }
    const bound_statement statement = session_list_statement(filter);
    dotazy_vypoctu_prejimky(statement.sql, statement.values);
}

void TProtokol::DBGrid2DblClick(const QModelIndex& index) {
    const query_dataset& query = data_.Dotazy_vypoctu;
    const int column = query.column(QStringLiteral("reference"));
    const QAbstractItemModel* model = query.model();
    Edit1->setText(model->index(index.row(), column).data().toString());
}

void TProtokol::Button3Click() {
    if (print_handler_) {
        print_handler_(*this);
    }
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
