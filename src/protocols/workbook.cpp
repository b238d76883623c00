// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook.h"

#include "protocols/workbook_error.h"
#include "protocols/workbook_names.h"
#include "protocols/workbook_xml.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <utility>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(workbook)
};

// The sheet named `sheet_name`, found through the package's main part: its part and the cells
// the workbook's names point to on it.
struct found_sheet {
    std::string part;
    std::map<std::string, cell_ref> named_cells;
};

// The path runs from the package's own relationships to the main part, from there to the sheet's
// entry by name, and through the entry's relationship id to the part with its cells. The name has
// to match exactly, upper and lower case included.
found_sheet find_sheet(const workbook_package& package, const QString& sheet_name) {
    const std::string workbook_part =
        ooxml::relationships(package, "").target_of_type(ooxml::office_document_type);
    if (workbook_part.empty())
        throw workbook_error(workbook_fault::not_a_workbook, package.source(),
                             context::tr("chybí hlavní část sešitu"));
    pugi::xml_document doc;
    ooxml::parse_part(package, workbook_part, doc);
    const std::string wanted = sheet_name.toStdString();
    int index = 0;
    for (pugi::xml_node sheet : ooxml::child(doc.document_element(), "sheets").children()) {
        if (ooxml::local_name(sheet) != "sheet")
            continue;
        if (wanted != sheet.attribute("name").value()) {
            // The index counts the sheet entries before the wanted one, from zero, and skips other
            // elements: among sheets A, B and C, B gets 1. It goes to named_cells_of_sheet along
            // with the name, so counting anything else would point to the wrong sheet.
            ++index;
            continue;
        }
        const std::string part = ooxml::relationships(package, workbook_part)
                                     .target_of_id(ooxml::relationship_attribute(sheet, "id"));
        // An unknown relationship id and a target absent from the package are refused alike,
        // before the constructor tries to parse the part.
        if (part.empty() || !package.contains(part))
            throw workbook_error(
                workbook_fault::not_a_workbook, package.source(),
                context::tr("list %1 nemá svou část").arg(sheet_name));
        return {part, named_cells_of_sheet(doc, wanted, index)};
    }
    throw workbook_error(workbook_fault::sheet_missing, package.source(), sheet_name);
}

} // namespace

workbook::workbook(const QString& file_name, const QString& sheet_name)
    : workbook(workbook_package::load(file_name), sheet_name) {}

workbook::workbook(workbook_package package, const QString& sheet_name)
    : package_(std::move(package)) {
    found_sheet sheet = find_sheet(package_, sheet_name);
    sheet_part_ = std::move(sheet.part);
    named_cells_ = std::move(sheet.named_cells);
    ooxml::parse_part(package_, sheet_part_, sheet_);
    if (ooxml::local_name(sheet_.document_element()) != "worksheet")
        throw workbook_error(
            workbook_fault::not_a_workbook, package_.source(),
            context::tr("list %1 není list s buňkami").arg(sheet_name));
    // The cells are built over sheet_, so this has to follow its parsing and the check of its root
    // element.
    cells_ = std::make_unique<worksheet_cells>(sheet_);
}

void workbook::set_text(cell_ref cell, const QString& text) {
    cells_->set_text(cell, text);
}

void workbook::set_integer(cell_ref cell, std::int64_t value) {
    cells_->set_integer(cell, value);
}

std::optional<cell_ref> workbook::named_cell(const QString& name) const {
    // The name is lower-cased before the lookup, so its case does not matter to the caller; the
    // map's keys have to be in lower case to be found.
    const auto found = named_cells_.find(name.toLower().toStdString());
    if (found == named_cells_.end())
        return std::nullopt;
    return found->second;
}

void workbook::add_picture(const QByteArray& png, const picture_placement& placement) {
    add_sheet_picture(package_, sheet_part_, sheet_, *cells_, png, placement);
}

QByteArray workbook::zip_bytes() {
    // Cell changes live in the parsed sheet_ until this step puts it back into the package;
    // without it the zip would lack them.
    ooxml::store_part(package_, sheet_part_, sheet_);
    return package_.zip_bytes();
}

void workbook::save_as(const QString& file_name) {
    refuse_special_save_target(file_name);
    QByteArray bytes;
    try {
        // The bytes are made before the target is opened, so a failure here does not touch it. The
        // error is thrown again as cannot_save with the target's name, keeping its detail.
        bytes = zip_bytes();
    } catch (const workbook_error& error) {
        throw workbook_error(workbook_fault::cannot_save, file_name, error.detail());
    }
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly))
        throw workbook_error(workbook_fault::cannot_save, file_name, file.errorString());
    // A short write skips commit(), and QSaveFile then discards its temporary file when it is
    // destroyed. Only a successful commit() replaces the target.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw workbook_error(workbook_fault::cannot_save, file_name, file.errorString());
}

} // namespace quilm
