// SPDX-License-Identifier: GPL-3.0-or-later
// The two refreshes of the station panel: its inputs and its figures.

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "console/main_window.h"
#include "graphs/graph_range_edits.h"
#include "graphs/number_edit.h"
#include "stations/acceptance_plan.h"
#include "stations/formats.h"
#include "stations/station_state.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace quilm {
namespace {

void set_caption_colour(QAbstractButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

void TForm1::set_inputs_enabled(bool stopped) {
    for (QWidget* input : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, ComboBox3, Edit1,
                                                          Edit2, PBNumEdit6, Button1, PBNumEdit1})
        input->setEnabled(stopped);
    for (QWidget* running_only :
         std::initializer_list<QWidget*>{graph_range_->x_from_edit(), graph_range_->x_to_edit(),
                                         graph_range_->apply_button(), RadioButton1, RadioButton2})
        running_only->setEnabled(!stopped);
}

void TForm1::update_okna_vahy() {
    if (!is_station_index(selected_station))
        return;
    const vaha& station = stations[selected_station];
    if (station.weigh_type == type_continuous)
        RadioButton1->setChecked(true);
    else if (station.weigh_type == type_first_sample || station.weigh_type == type_second_sample)
        RadioButton2->setChecked(true);

    set_inputs_enabled(!station.running);
    ComboBox1->setCurrentIndex(station.shift - 1);
    ComboBox2->setEditText(station.product_name);
    ComboBox3->setEditText(station.worker_surname);
    Edit1->setText(station.reference);
    Edit2->setText(station.batch);
    PBNumEdit6->set_value(station.batch_size);
    PBNumEdit1->set_value(station.running ? station.acceptance_lot : station.max_hourly_output);

    if (selected_button_)
        set_caption_colour(selected_button_, station.running ? Qt::red : Qt::black);
    BitBtn1->setText(station.running ? console_text::stop_caption()
                                     : console_text::start_caption());
    BitBtn1->setIcon(
        style()->standardIcon(station.running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

void TForm1::update_hodnot_okna_vahy() {
    if (!is_station_index(selected_station))
        return;
    vaha& station = stations[selected_station];
    if (station.running) {
        Label12->setText(format_short_grams(station.qn));
        Label13->setText(format_short_grams(station.tare));
        Label14->setText(format_short_grams(station.pzo));
        Label15->setText(QString::number(station.cont_count));
        Label16->setText(format_grams(station.mean_net));
        Label22->setText(format_grams(station.mean_dev));
        Label17->setText(QString::number(station.cont_under));
        Label18->setText(format_duration(station.elapsed));
        Label45->setText(format_grams(station.min_net));
        Label46->setText(format_grams(station.max_net));

        // The panel is where a first sample that calls for the second one moves on to it.
        const std::int32_t sample_number = current_sample_number(station);
        if (station.weigh_type != type_continuous) {
            station.weigh_type = sample_number;
            RadioButton2->setChecked(true);
        } else {
            RadioButton1->setChecked(true);
        }
        const acceptance_sample& sample = station.samples[sample_number - 1];
        Label30->setText(QString::number(sample.size));
        Label33->setText(QString::number(sample.taken));
        Label35->setText(QString::number(sample.defects));
        Label28->setText(QString::number(sample_number));
        PBNumEdit6->set_value(station.batch_size);
        LabelPlan->setText(has_acceptance_plan(station)
                               ? QString()
                               : console_text::no_plan_notice(station.acceptance_lot));
    } else {
        const QString zero_grams = console_text::zero_grams();
        for (QLabel* label : {Label12, Label13, Label14, Label16, Label22, Label45, Label46})
            label->setText(zero_grams);
        for (QLabel* label : {Label15, Label17, Label18, Label30, Label33, Label35})
            label->setText(QStringLiteral("0"));
        LabelPlan->clear();
    }
    Label37->setText(station.terminal_ok ? console_text::terminal_answers()
                                         : console_text::terminal_silent());
}

} // namespace quilm
