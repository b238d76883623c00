// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/station_tile_text.h"

#include <QFrame>
#include <QSize>

#include <cstdint>

class QLabel;

namespace quilm {

struct vaha;

// One station on the line overview: its scale and product, what it is doing, its count, mean
// and packages under T1, the verdict of the rules for prepackages, and whether its terminal
// answers, in words and colour. It shows a
// station by const reference and says when the operator chose it (a click, or Enter or Space
// while it has the focus).
class station_tile : public QFrame {
    Q_OBJECT
public:
    static constexpr int tile_height = 92;

    // `width`: seven tiles fill a row of the window; fewer stations get wider tiles.
    station_tile(std::int32_t index, int width, QWidget* parent = nullptr);

    // Changes only what differs from what the tile shows, so that a refresh after every
    // weighing of a full line stays cheap.
    void show_station(const vaha& station, bool adapter_connected, bool selected);

    const tile_text& shown() const { return shown_; }

signals:
    void chosen(std::int32_t index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_look(tone tile_tone, bool selected);

    std::int32_t index_;
    tile_text shown_;
    bool selected_ = false;
    bool look_set_ = false;
    QLabel* title_ = nullptr;
    QLabel* activity_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* mean_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* contact_ = nullptr;
};

} // namespace quilm
