// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cells of one worksheet part. A value replaces what the cell held (value, formula) and
// keeps the cell's style; a missing row or cell is created in its place in row and column order,
// with the style a spreadsheet program gives a new cell there (the row's, else the column's).

#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quilm {

// A cell by its row and column, both counted from 1 (B6 is row 6, column 2).
struct cell_ref {
    int row = 1;
    int column = 1;
    bool operator==(const cell_ref&) const = default;
};

// "B6" for row 6, column 2.
std::string cell_name(cell_ref cell);
// Row 6, column 2 for "B6"; row and column 0 for anything that is no cell name.
cell_ref parse_cell_name(std::string_view name);

// Where a point lies on the sheet's rows: the row (counted from 0) and the distance from that
// row's top edge in points.
struct row_position {
    int row = 0;
    double offset_points = 0;
};

class worksheet_cells {
public:
    // Works on the parsed sheet part, which must outlive this object.
    explicit worksheet_cells(pugi::xml_document& sheet);

    void set_text(cell_ref cell, const QString& text);
    void set_integer(cell_ref cell, std::int64_t value);

    // The row at `top_points` below the sheet's top edge, from the row heights of the sheet
    // (its default height where a row sets none, hidden rows count as 0).
    row_position position_of(double top_points) const;
    // The distance in points from the sheet's top edge to the top edge of `row` (from 1).
    double top_of_row(int row) const;

private:
    pugi::xml_node cleared_cell(cell_ref cell);
    pugi::xml_node row_node(int row);
    void include_in_dimension(cell_ref cell);
    const char* new_cell_style(const pugi::xml_node& row, int column) const;
    // The heights the rows state (0 for a hidden one), and the height of the others.
    std::map<int, double> row_heights(double& default_height) const;

    pugi::xml_node worksheet_;
    pugi::xml_node sheet_data_;
};

} // namespace quilm
