// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/selection.h"

namespace quilm {

std::int32_t scale_number_from_caption(const QString& caption) {
    bool ok = false;
    // "Váha 12" leaves "12" and gives 12; a caption of five characters or fewer leaves nothing to
    // convert and gives 0.
    const int number = caption.mid(5).trimmed().toInt(&ok);
    return ok ? number : 0;
}

QString reference_for_date(const QDate& date) {
    return QStringLiteral("%1%2%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace quilm
