// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/station_status.h"

#include <QColor>
#include <QString>

namespace quilm {

struct vaha;

// How urgently a text or a whole tile wants the operator: by colour, from grey to red.
enum class tone {
    quiet,     // stopped, nothing to do
    normal,    // weighing as it should
    good,      // a sample has accepted the lot; the terminal answers
    attention, // the line waits for the operator (a confirmation on the terminal)
    fault,     // a rejected lot, a silent terminal, no adapter
};

// The texts of a station's tile in the line overview and how each one is coloured.
struct tile_text {
    QString title;    // "Váha 1 · Cukr krupice 500 g"
    QString activity; // "průběžné vážení", "výběr 1: 12 z 30", ...
    QString counts;   // "120 ks · pod T1: 2"; empty while stopped
    QString mean;     // "průměr 503,20g · mimo: 1"; empty while stopped
    QString verdict;  // "℮ splněno", "℮ nesplněno", "℮ nelze posoudit"; empty while stopped
    QString contact;  // "Terminal komunikuje." ...
    tone activity_tone = tone::quiet;
    QColor verdict_colour;
    tone contact_tone = tone::quiet;
    tone tile_tone = tone::quiet; // the most urgent of its texts

    bool operator==(const tile_text&) const = default;
};

tile_text describe_tile(const vaha& station, bool adapter_connected);

// The text of what the station is doing ("čeká na potvrzení") and its tone; the panel
// shows the same words as the tile.
QString activity_text(const station_status& status);
tone activity_tone(const station_status& status);

// "Terminal komunikuje.", "Terminal nekomunikuje!!!" or "Adaptér není připojen!!!".
QString contact_text(terminal_contact contact);
tone contact_tone(terminal_contact contact);

// The colour a text of that tone is written in.
QColor text_colour(tone t);

} // namespace quilm
