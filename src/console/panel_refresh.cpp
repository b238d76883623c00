// SPDX-License-Identifier: GPL-3.0-or-later
// The two refreshes of the station panel from the selected station: its inputs and its figures.

#include "console/line_overview.h"
#include "console/main_window.h"
#include "console/station_panel.h"

#include <QAbstractButton>

namespace quilm {
namespace {

void set_caption_colour(QAbstractButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

void TForm1::update_okna_vahy() {
    const vaha* station = line_.selected();
    if (!station)
        return;
    GroupBox1->show_inputs(*station);
    // The scale button of a weighing station is red.
    if (selected_button_)
        set_caption_colour(selected_button_, station->running ? Qt::red : Qt::black);
}

void TForm1::show_overview() {
    overview_->show_line(line_.stations, supervisor_.link_running(),
                         GroupBox1->isHidden() ? -1 : line_.selected_station);
}

void TForm1::update_hodnot_okna_vahy() {
    // The overview follows every station, selected or not.
    show_overview();
    vaha* station = line_.selected();
    if (!station)
        return;
    // The panel is where a first sample that calls for the second one moves on to it.
    if (station->running && station->weigh_type != type_continuous)
        station->weigh_type = current_sample_number(*station);
    GroupBox1->show_figures(*station, supervisor_.link_running());
}

} // namespace quilm
