// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures placed on a worksheet: the image part, the sheet's drawing part with one anchor per
// picture, their relationships and content types.

#include "protocols/workbook_package.h"
#include "protocols/workbook_sheet.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <string>

namespace quilm {

// Where a picture stands, in points (1/72 inch): its left edge is the sheet's left edge, its top
// edge `top` below the sheet's top edge.
struct picture_placement {
    double top = 0;
    double width = 0;
    double height = 0;
};

// Adds a PNG picture to the sheet part `sheet_part` whose parsed form is `sheet` (the caller
// stores the sheet part afterwards). A sheet that has a drawing already gets the picture added
// to it. The picture moves with the cells above it, as an inserted picture does.
void add_sheet_picture(workbook_package& package, const std::string& sheet_part,
                       pugi::xml_document& sheet, const worksheet_cells& cells,
                       const QByteArray& png, const picture_placement& placement);

} // namespace quilm
