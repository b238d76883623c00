// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The defined names of a workbook that point to single cells of one sheet. A template marks the
// cells for optional values with names (Formulas - Name Manager in a spreadsheet program), so a
// template without such a name is left as it is.

#include "protocols/workbook_sheet.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quilm {

// The cell a reference such as "Protokol!$H$28" or "'Můj list'!H28" names when it is a single
// cell of the sheet `sheet_name`; none for a range, another sheet or no reference at all.
std::optional<cell_ref> cell_on_sheet(std::string_view reference, std::string_view sheet_name);

// The names of the workbook part `workbook` (xl/workbook.xml) that name a single cell of the
// sheet `sheet_name`, which is the `sheet_index`th sheet counted from 0. Names of the whole
// workbook and names local to that sheet count; a name local to another sheet does not. Keys
// are in lower case: names in a workbook do not depend on case.
std::map<std::string, cell_ref> named_cells_of_sheet(const pugi::xml_document& workbook,
                                                     std::string_view sheet_name, int sheet_index);

} // namespace quilm
