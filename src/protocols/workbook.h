// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A spreadsheet workbook (.xlsx) opened from a file, one sheet of it filled with values and
// pictures, and saved under another name. Everything the changes do not touch (styles, print
// settings, other sheets, fixed texts) is written back as it was read.

#include "protocols/workbook_drawing.h"
#include "protocols/workbook_package.h"
#include "protocols/workbook_sheet.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quilm {

class workbook {
public:
    // Reads the workbook and finds its sheet of this name. Throws workbook_error.
    workbook(const QString& file_name, const QString& sheet_name);
    // The same for a package already read.
    workbook(workbook_package package, const QString& sheet_name);

    // A text cell ("inline string"); the cell keeps its style.
    void set_text(cell_ref cell, const QString& text);
    // A number cell holding a whole number; the cell keeps its style.
    void set_integer(cell_ref cell, std::int64_t value);
    // The cell a defined name of the workbook points to on the sheet (see workbook_names.h);
    // none when the workbook defines no such name for a single cell of it.
    std::optional<cell_ref> named_cell(const QString& name) const;
    // The distance in points from the sheet's top edge to the top edge of `row`.
    double top_of_row(int row) const { return cells_->top_of_row(row); }
    // A PNG picture on the sheet.
    void add_picture(const QByteArray& png, const picture_placement& placement);

    // The workbook as the zip bytes save_as writes. Throws workbook_error (cannot_save).
    QByteArray zip_bytes();
    // Writes the workbook to file_name: into a temporary file in the target folder that
    // replaces the target only once it is complete, so a failure leaves no partial file and an
    // existing file unchanged. Throws workbook_error (cannot_save).
    void save_as(const QString& file_name);

private:
    workbook_package package_;
    std::string sheet_part_;
    pugi::xml_document sheet_;
    std::unique_ptr<worksheet_cells> cells_;
    std::map<std::string, cell_ref> named_cells_;
};

} // namespace quilm
