// SPDX-License-Identifier: GPL-3.0-or-later
// What the station panel shows of a station, and what it hands back for START.

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "console/station_panel.h"
#include "console/station_tile_text.h"
#include "core/formats.h"
#include "graphs/graph_range_edits.h"
#include "graphs/trend_chart.h"
#include "stations/acceptance_plan.h"
#include "stations/legal_rules.h"
#include "stations/station_status.h"
#include "stations/vaha.h"
#include "widgets/number_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace quilm {
namespace {

// Fills the controls of the station panel from a vaha and reads them back as session_inputs.
// show_inputs writes the editable fields and settles which controls can be used; show_figures
// writes the measured values, by one branch for a running station and another for a stopped one,
// and then the terminal and activity texts. Whether the weighing type can be chosen depends on two
// flags set by different calls, which enable_weighing_type combines. The station itself is only
// read.
void show_in_tone(QLabel* label, const QString& text, tone t) {
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text_colour(t));
    label->setPalette(palette);
}

} // namespace

void station_panel::show_scale_number(std::int32_t scale_number) {
    setTitle(console_text::panel_caption_prefix() + QString::number(scale_number));
}

// Splits the controls into two groups with opposite states: the session inputs work while stopped,
// the graph's x range and the weighing type while running. The type goes through type_choosable_
// instead of a direct setEnabled, because a wait for figures may still block it.
void station_panel::set_inputs_enabled(bool stopped) {
    for (QWidget* input : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, ComboBox3, Edit1,
                                                          Edit2, PBNumEdit6, Button1, PBNumEdit1})
        input->setEnabled(stopped);
    for (QWidget* running_only : std::initializer_list<QWidget*>{
             graph_range_->x_from_edit(), graph_range_->x_to_edit(), graph_range_->apply_button()})
        running_only->setEnabled(!stopped);
    type_choosable_ = !stopped;
    enable_weighing_type();
}

// Needs both flags to agree, so set_inputs_enabled and show_reading can come in either order. A
// running station whose figures are still being counted gives true && !true, and both buttons stay
// disabled until the wait ends.
void station_panel::enable_weighing_type() {
    for (QRadioButton* type : {RadioButton1, RadioButton2})
        type->setEnabled(type_choosable_ && !figures_wait_);
}

// Replaces whatever stands in the fields, so on a stopped station it discards entries the operator
// has typed but not yet started with.
void station_panel::show_inputs(const vaha& station) {
    // Both sample types share one button; any other value leaves the buttons as they were.
    if (station.weigh_type == type_continuous)
        RadioButton1->setChecked(true);
    else if (station.weigh_type == type_first_sample || station.weigh_type == type_second_sample)
        RadioButton2->setChecked(true);

    set_inputs_enabled(!station.running);
    // Shifts count from 1 and list positions from 0: shift 2 selects position 1, and shift 0 gives
    // -1, which selects nothing.
    ComboBox1->setCurrentIndex(station.shift - 1);
    ComboBox2->setEditText(station.product_name);
    ComboBox3->setEditText(station.worker_surname);
    Edit1->setText(station.reference);
    Edit2->setText(station.batch);
    PBNumEdit6->set_value(station.batch_size);
    // One field serves two values: the acceptance lot while running, the maximum hourly output
    // while stopped. inputs() hands back whatever it holds as acceptance_lot.
    PBNumEdit1->set_value(station.running ? station.acceptance_lot : station.max_hourly_output);

    BitBtn1->setText(station.running ? console_text::stop_caption()
                                     : console_text::start_caption());
    BitBtn1->setIcon(
        style()->standardIcon(station.running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

void station_panel::show_figures(const vaha& station, bool adapter_connected) {
    if (station.running)
        show_session_figures(station);
    else
        show_stopped_figures();
    const terminal_contact contact = contact_of(station, adapter_connected);
    show_in_tone(Label37, contact_text(contact), contact_tone(contact));
    // A stopped station says so on its button; the panel names what a running one waits for.
    const station_status status = status_of(station);
    show_in_tone(LabelStav, station.running ? activity_text(status) : QString(),
                 activity_tone(status));
}

void station_panel::show_session_figures(const vaha& station) {
    const running_statistics& figures = station.statistics;
    Label12->setText(format_short_grams(station.qn));
    Label13->setText(format_short_grams(station.tare));
    Label14->setText(format_short_grams(station.pzo));
    Label15->setText(QString::number(figures.cont_count));
    Label16->setText(format_grams_or_none(figures.mean_net()));
    Label22->setText(format_grams_or_none(figures.mean_dev(station.qn)));
    Label17->setText(QString::number(figures.cont_under));
    LabelT2->setText(QString::number(figures.cont_under_t2));
    Label18->setText(format_duration(station.elapsed));
    LabelMimo->setText(QString::number(station.out_of_range_count));
    Label45->setText(format_grams_or_none(figures.min_net()));
    Label46->setText(format_grams_or_none(figures.max_net()));
    LabelS->setText(format_grams_or_none(sample_standard_deviation(figures)));
    show_e_verdict(station);

    // Set again at each refresh so that the button matches the type the station really has; here
    // everything but continuous counts as acceptance samples.
    if (station.weigh_type != type_continuous)
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);
    // Sample numbers count from 1, so sample 1 is read from samples[0]; a number of 0 would index
    // before the array.
    const std::int32_t sample_number = current_sample_number(station);
    const acceptance_sample& sample = station.samples[sample_number - 1];
    Label30->setText(QString::number(sample.size));
    Label33->setText(QString::number(sample.taken));
    Label35->setText(QString::number(sample.defects));
    Label28->setText(QString::number(sample_number));
    // The batch size field is disabled while the station runs, so rewriting it here cannot disturb
    // someone typing. show_stopped_figures leaves it alone, since it is an input then.
    PBNumEdit6->set_value(station.batch_size);
    // The empty text removes an earlier notice once the station has a plan.
    LabelPlan->setText(has_acceptance_plan(station)
                           ? QString()
                           : console_text::no_plan_notice(station.acceptance_lot));
}

// A stopped station shows no figures, but keeps its last sample number.
void station_panel::show_stopped_figures() {
    const QString zero_grams = console_text::zero_grams();
    // Weights get a zero with its unit, counts and the elapsed time a bare 0. Label28 is in
    // neither list, which is how the sample number survives.
    for (QLabel* label : {Label12, Label13, Label14, Label16, Label22, Label45, Label46, LabelS})
        label->setText(zero_grams);
    for (QLabel* label : {Label15, Label17, LabelT2, Label18, Label30, Label33, Label35, LabelMimo})
        label->setText(QStringLiteral("0"));
    LabelPlan->clear();
    LabelE->clear();
}

// Sets the palette itself instead of using show_in_tone, because a verdict brings its own RGB
// colour and not a tone.
void station_panel::show_e_verdict(const vaha& station) {
    const e_verdict verdict = judge_e_rules(station.statistics, station.qn);
    LabelE->setText(e_verdict_text(verdict));
    QPalette palette = LabelE->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(e_verdict_rgb(verdict)));
    LabelE->setPalette(palette);
}

session_inputs station_panel::inputs() const {
    // Designated initialisers must follow the order in which session_inputs declares its fields,
    // so reordering either side alone does not compile.
    return {
        .shift_text = ComboBox1->currentText(),
        .shift_position = ComboBox1->selected_position(),
        .product_name = ComboBox2->currentText(),
        .worker_surname = ComboBox3->currentText(),
        .reference = Edit1->text(),
        .batch = Edit2->text(),
        .batch_size = PBNumEdit6->whole_value(),
        .acceptance_lot = PBNumEdit1->whole_value(),
    };
}

void station_panel::clear_session_inputs() {
    Edit1->clear();
    Edit2->clear();
    PBNumEdit6->set_value(0);
    // The shift picker loses its selection and text but keeps its list. The product and worker
    // pickers below lose their items too, until set_product_names and set_worker_surnames fill
    // them again.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    for (drop_down_combo* picker : {ComboBox2, ComboBox3}) {
        picker->clear();
        picker->setEditText(QString());
    }
    for (int series = 0; series < Graf_1->series_count(); ++series)
        Graf_1->clear_series(series);
}

void station_panel::set_reference(const QString& reference) {
    Edit1->setText(reference);
}

void station_panel::set_product_names(const QStringList& names) {
    ComboBox2->replace_items(names);
}

void station_panel::set_worker_surnames(const QStringList& surnames) {
    ComboBox3->replace_items(surnames);
}

void station_panel::show_reading(bool reading, bool figures_wait) {
    ReadProgress->setVisible(reading);
    BitBtn1->setEnabled(!figures_wait);
    // Must be stored before enable_weighing_type reads it, or the buttons would follow the
    // previous wait.
    figures_wait_ = figures_wait;
    enable_weighing_type();
}

} // namespace quilm
