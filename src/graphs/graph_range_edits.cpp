// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/graph_range_edits.h"

#include "widgets/number_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quilm {
namespace {

// Builds a row of four number edits and a button, and converts between the edits and a chart_area.
// The constructor creates all five widgets, so the other methods use the pointers without checking
// them. show_area fills the edits, while shown_area and chosen_area read them back and differ only
// in how they treat Y. No chart is touched here; whoever owns the row reacts to the button and
// passes the area on.
constexpr int whole_decimals = 0;
constexpr int gram_decimals = 2;
constexpr int edit_width = 80;
constexpr int edit_spacing = 8;

double whole(const number_edit* edit) {
    return edit->whole_value();
}

} // namespace

graph_range_edits::graph_range_edits(const graph_range_setup& setup, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Captions and edits enter the layout in the order of the calls, and the returned pointer is
    // kept in a member.
    const auto add_edit = [&](const QString& name, const QString& caption, int decimals) {
        auto* edit = new number_edit(decimals, this);
        edit->setObjectName(name);
        edit->setFixedWidth(edit_width);
        layout->addWidget(new QLabel(caption, this));
        layout->addWidget(edit);
        layout->addSpacing(edit_spacing);
        return edit;
    };
    const auto add_x = [&] {
        x_from_ = add_edit(setup.names.x_from, tr("X OD:"), whole_decimals);
        x_to_ = add_edit(setup.names.x_to, tr("X DO:"), whole_decimals);
    };
    const auto add_y = [&] {
        y_from_ = add_edit(setup.names.y_from, tr("Y OD:"), gram_decimals);
        y_to_ = add_edit(setup.names.y_to, tr("Y DO:"), gram_decimals);
    };
    // The order of creation decides the places in the row and also Qt's default tab order.
    if (setup.order == graph_range_order::x_first) {
        add_x();
        add_y();
    } else {
        add_y();
        add_x();
    }
    apply_ = new QPushButton(tr("OK"), this);
    apply_->setObjectName(setup.names.apply);
    if (setup.apply_width > 0)
        apply_->setFixedWidth(setup.apply_width);
    layout->addWidget(apply_);
}

void graph_range_edits::show_area(const chart_area& area) {
    x_from_->set_value(area.x_from);
    x_to_->set_value(area.x_to);
    y_from_->set_value(area.y_from);
    y_to_->set_value(area.y_to);
}

chart_area graph_range_edits::shown_area() const {
    // Y keeps its decimals here, so 494,01 is returned as 494.01, where chosen_area gives 494.
    return {whole(x_from_), whole(x_to_), y_from_->value(), y_to_->value()};
}

chart_area graph_range_edits::chosen_area() const {
    return {whole(x_from_), whole(x_to_), whole(y_from_), whole(y_to_)};
}

} // namespace quilm
