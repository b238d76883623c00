// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/line_overview.h"

#include "console/station_tile.h"
#include "stations/vaha.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quilm {
namespace {

// Lays the station tiles out in a grid under two labels, a hint for an empty line and a warning in
// red. Each refresh hands the stations to existing tiles and rebuilds the grid only when their
// number changes, so a tile's position in the vector is also its station index. Clicks leave
// through the tiles' own signal, while arrow keys are caught by an event filter installed on every
// tile.
constexpr int tile_spacing = 4;
constexpr int widest_tile = 230;

} // namespace

line_overview::line_overview(int row_width, QWidget* parent)
    : QWidget(parent)
    , row_width_(row_width) {
    setObjectName(QStringLiteral("line_overview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("line_overview_hint"));
    empty_->setWordWrap(true);
    empty_->setVisible(false);
    layout->addWidget(empty_);
    not_stored_ = new QLabel(this);
    not_stored_->setObjectName(QStringLiteral("line_overview_not_stored"));
    not_stored_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    not_stored_->setVisible(false);
    layout->addWidget(not_stored_);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(tile_spacing);
    grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(grid_);
}

// Rounds the rows up: 8 stations give (8 + 6) / 7 = 2 rows, so one tile height plus one spacing; 0
// to 7 stations give 0.
int line_overview::height_beyond_first_row(std::size_t stations) {
    const auto rows = static_cast<int>((stations + tiles_per_row - 1) / tiles_per_row);
    return rows <= 1 ? 0 : (rows - 1) * (station_tile::tile_height + tile_spacing);
}

void line_overview::make_tiles(std::size_t count) {
    // Deleting a tile also takes it out of the grid and drops its connections.
    for (station_tile* tile : tiles_)
        delete tile;
    tiles_.clear();
    // The lower bound of 1 keeps the division below valid when there are no stations. With a row
    // width of 1000, seven tiles get (1000 - 24) / 7 = 139 each, while two would get 498 and are
    // held to 230.
    const int in_a_row = std::clamp(static_cast<int>(count), 1, tiles_per_row);
    const int width =
        std::min(widest_tile, (row_width_ - (in_a_row - 1) * tile_spacing) / in_a_row);
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        auto* tile = new station_tile(index, width, this);
        grid_->addWidget(tile, index / tiles_per_row, index % tiles_per_row);
        connect(tile, &station_tile::chosen, this, &line_overview::station_chosen);
        tile->installEventFilter(this);
        // Tab passes through the tiles in their order.
        if (!tiles_.empty())
            setTabOrder(tiles_.back(), tile);
        tiles_.push_back(tile);
    }
}

void line_overview::show_line(std::span<const vaha> stations, bool adapter_connected,
                              std::int32_t selected) {
    if (tiles_.size() != stations.size())
        make_tiles(stations.size());
    // Checked here and in set_empty_text, so the two may be called in either order.
    empty_->setVisible(stations.empty() && !empty_->text().isEmpty());
    selected_ = selected;
    for (std::size_t i = 0; i < stations.size(); ++i)
        tiles_[i]->show_station(stations[i], adapter_connected,
                                static_cast<std::int32_t>(i) == selected);
}

void line_overview::set_not_stored_text(const QString& text) {
    if (not_stored_->text() == text)
        return;
    not_stored_->setText(text);
    not_stored_->setVisible(!text.isEmpty());
}

void line_overview::set_empty_text(const QString& text) {
    empty_->setText(text);
    empty_->setVisible(tiles_.empty() && !text.isEmpty());
}

void line_overview::focus_tiles() {
    if (tiles_.empty())
        return;
    // The stored selection may be -1 or lie past the last tile, so it is checked before it is used
    // as an index.
    const bool has_selected = selected_ >= 0 && selected_ < tile_count();
    tiles_[has_selected ? selected_ : 0]->setFocus(Qt::ShortcutFocusReason);
}

bool line_overview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto found = std::find(tiles_.begin(), tiles_.end(), watched);
    if (found == tiles_.end())
        return QWidget::eventFilter(watched, event);
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -tiles_per_row;
        break;
    case Qt::Key_Down:
        step = tiles_per_row;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Positions run on across rows: Right from tile 6 goes to tile 7, the first of the second row.
    // With 9 tiles, Down from tile 3 would give 10, so the focus stays.
    const auto at = static_cast<int>(found - tiles_.begin()) + step;
    if (at >= 0 && at < tile_count())
        tiles_[at]->setFocus(Qt::OtherFocusReason);
    // The arrow key is consumed even when the focus could not move, so the tile never handles it
    // itself.
    return true;
}

} // namespace quilm
