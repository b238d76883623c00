// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/trend_look.h"

#include "graphs/trend_chart.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quilm {
namespace {

QLabel* legend_label(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

void prepare_trend_chart(trend_chart& chart) {
    for (const auto& colour : {net_colour, qn_colour, trend_colour})
        chart.set_series_style(chart.add_series(), colour);
    chart.set_axis_captions(QStringLiteral("počet vážení"), QStringLiteral("gramy"));
}

trend_legend::trend_legend(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(legend_label(QStringLiteral("------ Qn"), QColor(0, 0, 128), this));
    layout->addWidget(legend_label(QStringLiteral("----- hmotnost vzorku"), net_colour, this));
    layout->addWidget(
        legend_label(QStringLiteral("----- trend průměrné hmotnosti"), trend_colour, this));
}

} // namespace quilm
