// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

namespace quilm {

// A weight marked on a chart by a line and its name ("T1"): across a trend chart at that
// weight, upright in a histogram.
struct weight_mark {
    QString name;
    double value = 0;
    QColor colour;
    Qt::PenStyle style = Qt::DashLine;
    bool operator==(const weight_mark&) const = default;
};

} // namespace quilm
