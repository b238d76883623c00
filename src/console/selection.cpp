// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/selection.h"

#include "stations/station_state.h"

namespace quilm {

std::int32_t scale_number_from_caption(const QString& caption) {
    bool ok = false;
    const int number = caption.mid(5).trimmed().toInt(&ok);
    return ok ? number : 0;
}

std::int32_t find_station_by_scale_number(std::int32_t scale_number) {
    for (std::int32_t i = 0; is_station_index(i); ++i) {
        if (stations[i].scale_number == scale_number)
            return i;
    }
    return -1;
}

QString reference_for_date(const QDate& date) {
    return QStringLiteral("%1%2%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace quilm
