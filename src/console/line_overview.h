// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QGridLayout;
class QLabel;

namespace quilm {

class station_tile;
struct vaha;

// The whole line at a glance: one tile per station, seven to a row, always in view above the
// panel of the selected one. It shows the stations by const reference and says which one the
// operator chose; the main window selects it as its scale button would. Without stations it
// shows a hint instead.
class line_overview : public QWidget {
    Q_OBJECT
public:
    static constexpr int tiles_per_row = 7;

    // `row_width`: the room of one row of tiles.
    explicit line_overview(int row_width, QWidget* parent = nullptr);

    // How much taller than one row of tiles the tiles of that many stations stand.
    static int height_beyond_first_row(std::size_t stations);

    // Refreshes every tile; the first call, or one with another number of stations, makes the
    // tiles. `selected` is the index of the station the panel shows, -1 for none.
    void show_line(std::span<const vaha> stations, bool adapter_connected, std::int32_t selected);
    // What stands in place of the tiles while there are none.
    void set_empty_text(const QString& text);
    // What stands above the tiles while the line's weighings are not being stored (the writer
    // behind, the server out of reach); hidden while empty.
    void set_not_stored_text(const QString& text);
    // Gives the keyboard's focus to the selected tile, or the first one.
    void focus_tiles();

    int tile_count() const { return static_cast<int>(tiles_.size()); }
    const station_tile& tile(int index) const { return *tiles_.at(index); }

signals:
    void station_chosen(std::int32_t index);

protected:
    // The arrow keys move the focus from tile to tile.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make_tiles(std::size_t count);

    int row_width_;
    QGridLayout* grid_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* not_stored_ = nullptr;
    std::vector<station_tile*> tiles_;
    std::int32_t selected_ = -1;
};

} // namespace quilm
