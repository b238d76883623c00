// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quilm {

struct session_reading;

// The pictures a protocol workbook gets, as PNG.
struct protocol_pictures {
    QByteArray graph;     // the protocol graph with its limit lines
    QByteArray histogram; // the histogram of the net weights
};

// The protocol graph and histogram of an evaluated session as the protocols window first draws
// them after "Výpočet" (series, colours, limits, range). Drawn on a graph area of its own that
// is never shown: it needs the application object of a widget program, not a display.
protocol_pictures protocol_pictures_of(const session_reading& reading);

} // namespace quilm
