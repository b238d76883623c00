// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a failing comparison of two chart areas prints them.

#include "graphs/trend_chart.h"

#include <QString>
#include <QTest>

namespace QTest {
template <>
inline char* toString(const quilm::chart_area& area) {
    return qstrdup(QStringLiteral("X %1..%2, Y %3..%4")
                       .arg(area.x_from)
                       .arg(area.x_to)
                       .arg(area.y_from)
                       .arg(area.y_to)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
