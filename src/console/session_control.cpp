// SPDX-License-Identifier: GPL-3.0-or-later
// The START/STOP button of the station panel.

#include "console/console_texts.h"
#include "console/drop_down_combo.h"
#include "console/main_window.h"
#include "console/session.h"
#include "graphs/dialogs.h"
#include "graphs/number_edit.h"
#include "graphs/trend_chart.h"
#include "stations/acceptance_plan.h"
#include "stations/station_state.h"
#include "stations/terminal_commands.h"

#include <QDateTime>
#include <QLineEdit>

namespace quilm {

void TForm1::clear_session_inputs() {
    Edit1->clear();
    Edit2->clear();
    PBNumEdit6->set_value(0);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    for (drop_down_combo* picker : {ComboBox2, ComboBox3}) {
        picker->clear();
        picker->setEditText(QString());
    }
    for (int series = 0; series < Graf_1->series_count(); ++series)
        Graf_1->clear_series(series);
}

void TForm1::final_refresh() {
    update_okna_vahy();
    update_hodnot_okna_vahy();
    update_graf_z_DB();
    refresh_terminals(*this, rings_.tx_queue);
}

// Continuous weighing needs no sampling plan, so the session runs; the operator learns at once
// that its acceptance samples cannot be weighed.
void TForm1::warn_of_missing_plan(const vaha& station) {
    if (has_acceptance_plan(station))
        return;
    const auto plans = acceptance_plans();
    show_information(this, console_text::no_plan_caption(),
                     console_text::no_plan_text(station.acceptance_lot, plans.front().lot_from,
                                                plans.back().lot_to));
}

void TForm1::BitBtn1Click() {
    if (!is_station_index(selected_station))
        return;
    const std::int32_t index = selected_station;
    if (stations[index].running) {
        if (!ask_yes_no(this, console_text::stop_caption_box(), console_text::stop_question()))
            return;
    } else {
        const session_inputs inputs{
            .shift_text = ComboBox1->currentText(),
            .shift_position = ComboBox1->selected_position(),
            .product_name = ComboBox2->currentText(),
            .worker_surname = ComboBox3->currentText(),
            .reference = Edit1->text(),
            .batch = Edit2->text(),
            .batch_size = PBNumEdit6->whole_value(),
            .acceptance_lot = PBNumEdit1->whole_value(),
        };
        switch (start_session(data_, index, inputs, QDateTime::currentDateTime())) {
        case start_outcome::started:
            final_refresh();
            warn_of_missing_plan(stations[index]);
            return;
        case start_outcome::inputs_missing:
            show_information(this, console_text::inputs_missing_caption(),
                             console_text::inputs_missing_text());
            break;
        case start_outcome::selection_missing:
            show_information(this, console_text::selection_caption(),
                             console_text::selection_text());
            break;
        case start_outcome::reference_conflict:
            show_information(this, console_text::reference_conflict_caption(),
                             console_text::reference_conflict_text());
            break;
        }
    }
    reset_session(stations[index]);
    clear_session_inputs();
    final_refresh();
}

} // namespace quilm
