// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's window stands beside the console in the middle of the screen, not over it.
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace quilm::sim {
namespace {

const QSize console(1180, 743);
const QSize panel(300, 190);
const QSize chrome(20, 40);

struct beside_case {
    const char* name;
    QRect screen;
    int panels;
    int columns;
    int whole_panels_shown;
};

class PlaceBeside : public ::testing::TestWithParam<beside_case> {};

TEST_P(PlaceBeside, TakesTheStripThatShowsMostPanelsWithoutCoveringTheConsole) {
    const auto& c = GetParam();
    const auto place = place_beside(c.screen, console, panel, c.panels, chrome);
    QRect centred(QPoint(0, 0), console);
    centred.moveCenter(c.screen.center());

    EXPECT_FALSE(place.geometry.intersects(centred)) << c.name;
    EXPECT_TRUE(c.screen.contains(place.geometry)) << c.name;
    EXPECT_EQ(place.columns, c.columns) << c.name;
    const int rows_shown = (place.geometry.height() - chrome.height()) / panel.height();
    const int columns_shown = (place.geometry.width() - chrome.width()) / panel.width();
    EXPECT_EQ(std::min(c.panels, rows_shown * columns_shown), c.whole_panels_shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBeside,
    ::testing::Values(
        // 362 px right of the console: one column, all four terminals one below the other.
        beside_case{"full HD, four terminals", QRect(0, 0, 1920, 1080), 4, 1, 4},
        // A full line scrolls in the column: five whole panels are in view.
        beside_case{"full HD, fourteen terminals", QRect(0, 0, 1920, 1080), 14, 1, 5},
        // A wide screen has room for two columns.
        beside_case{"wide screen, four terminals", QRect(0, 0, 2560, 1440), 4, 2, 4},
        // A screen placed right of another one.
        beside_case{"second screen", QRect(1920, 0, 1920, 1080), 4, 1, 4},
        // A tall screen leaves the most room below the console.
        beside_case{"portrait", QRect(0, 0, 1200, 1920), 4, 3, 4}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (auto& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(PlaceBeside, WithoutRoomBesideTheConsoleKeepsToTheBottomRightCorner) {
    const QRect screen(0, 0, 1366, 768);
    const auto place = place_beside(screen, console, panel, 4, chrome);
    EXPECT_EQ(place, place_in_corner(screen, panel, 4, chrome));
    EXPECT_TRUE(screen.contains(place.geometry));
    EXPECT_EQ(place.columns, 2);
}

} // namespace
} // namespace quilm::sim
