// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "TISK" of the protocols window: the beep, the graph picture and the protocol export.

#include <QString>

#include <cstdint>

namespace quilm {

class TProtokol;
class message_ring;
class protocol_export_runner;
struct program_settings;
struct protocol_export_outcome;

// The terminal that beeps when a protocol is printed: CAN node 2, whichever scale weighed the
// session.
inline constexpr std::int32_t print_beep_terminal = 2;

// The captions of the boxes that say how printing went.
QString export_saved_caption();
QString export_failed_caption();

// Makes "TISK" of the window beep beep_ok on the print terminal (through the link's transmit ring
// `tx_queue`) and start an export of the evaluation state as it is at that moment into
// path_xls; the pictures it takes are drawn in memory, no file is left beside the INI. The ring and the settings outlive the
// window. The returned runner belongs to the window and keeps its exports until they end.
protocol_export_runner& install_protocol_export(TProtokol& window, message_ring& tx_queue,
                                                const program_settings& settings);

// Tells the operator where the protocol was saved, or why it was not. A saved protocol disables
// "TISK" until the next evaluation; after a failure it stays enabled for another try.
void report_export_outcome(TProtokol& window, const protocol_export_outcome& outcome);

} // namespace quilm
