// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/trend_look.h"

#include "graphs/trend_chart.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(trend_look)
};

// The parent given here owns the label and deletes it, so callers keep no pointer.
QLabel* legend_label(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

void prepare_trend_chart(trend_chart& chart) {
    // The order must follow net_series, qn_series and trend_series: add_series returns the next
    // index, so the indices match only on a chart that has no series yet.
    for (const auto& colour : {net_colour, qn_colour, trend_colour})
        chart.set_series_style(chart.add_series(), colour);
    chart.set_series_style(net_series, net_colour, series_style::joined_points);
    chart.set_axis_captions(context::tr("počet vážení"), context::tr("gramy"));
}

// With qn 500 and pzo 15, T1 lies at 485 and T2 at 470.
std::vector<weight_mark> lower_limit_marks(double qn, double pzo) {
    return {
        {QStringLiteral("T1"), qn - pzo, t1_colour, Qt::DashLine},
        {QStringLiteral("T2"), qn - 2 * pzo, t2_colour, Qt::DashDotLine},
    };
}

std::vector<weight_mark> session_marks(double qn, double pzo) {
    std::vector<weight_mark> marks{{QStringLiteral("Qn"), qn, qn_colour, Qt::SolidLine}};
    // The returned vector is a temporary that lives until the loop ends, so its marks can be moved
    // out instead of copied.
    for (weight_mark& limit : lower_limit_marks(qn, pzo))
        marks.push_back(std::move(limit));
    return marks;
}

// Repeated calls do not pile up lines, since set_limit_lines replaces the earlier ones. Qn is left
// out because the chart has its own series for it.
void show_lower_limits(trend_chart& chart, double qn, double pzo) {
    chart.set_limit_lines(lower_limit_marks(qn, pzo));
}

trend_legend::trend_legend(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(0);
    // This navy is separate from qn_colour, so changing that constant does not alter this entry.
    layout->addWidget(legend_label(QStringLiteral("------ Qn"), QColor(0, 0, 128), this), 0, 0);
    layout->addWidget(legend_label(context::tr("----- hmotnost vzorku"), net_colour, this), 1, 0);
    layout->addWidget(
        legend_label(context::tr("----- trend průměrné hmotnosti"), trend_colour, this), 2, 0);
    layout->addWidget(legend_label(context::tr("- - - T1 = Qn - PZO"), t1_colour, this), 0, 1);
    layout->addWidget(legend_label(context::tr("-·-·- T2 = Qn - 2·PZO"), t2_colour, this), 1, 1);
}

} // namespace quilm
