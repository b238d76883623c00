// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace quilm {

struct session_reading;

// The protocol graph of an evaluated session as the protocols window first draws it (its series,
// colours and range after "Výpočet"), as the PNG picture a protocol workbook gets. Drawn on a
// graph of its own that is never shown: it needs the application object of a widget program,
// not a display.
QByteArray protocol_graph_png(const session_reading& reading);

} // namespace quilm
