// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook_names.h"

#include "protocols/workbook_xml.h"

#include <algorithm>
#include <cctype>

namespace quilm {
namespace {

// Turns the defined names of a workbook into a lookup from lower-case name to cell, limited to one
// sheet. named_cells_of_sheet walks the definedName elements and hands each reference text to
// cell_on_sheet, which splits off and unquotes the sheet part and parses the remainder as one
// cell. A reference that fails either step yields no entry instead of an error.
std::string lower_case(std::string_view text) {
    std::string lower(text);
    // The cast matters for UTF-8 text, since tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The sheet name as a reference writes it: quoted with doubled quotes inside, or bare.
std::string unquoted_sheet(std::string_view text) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
        return std::string(text);
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        name += text[i];
        // Of a doubled quote only the first is kept, so 'It''s' gives It's; the bound keeps the
        // closing quote out of the pair.
        if (text[i] == '\'' && i + 2 < text.size() && text[i + 1] == '\'')
            ++i;
    }
    return name;
}

} // namespace

std::optional<cell_ref> cell_on_sheet(std::string_view reference, std::string_view sheet_name) {
    // The last "!" is the separator, because a quoted sheet name may contain one itself.
    const std::size_t bang = reference.rfind('!');
    if (bang == std::string_view::npos || unquoted_sheet(reference.substr(0, bang)) != sheet_name)
        return std::nullopt;
    std::string cell;
    for (const char c : reference.substr(bang + 1)) {
        if (c != '$')
            cell += c;
    }
    // A range such as A1:B2 leaves a colon that parse_cell_name rejects with row 0.
    const cell_ref parsed = parse_cell_name(cell);
    if (parsed.row == 0)
        return std::nullopt;
    return parsed;
}

std::map<std::string, cell_ref> named_cells_of_sheet(const pugi::xml_document& workbook,
                                                     std::string_view sheet_name, int sheet_index) {
    std::map<std::string, cell_ref> cells;
    const pugi::xml_node names = ooxml::child(workbook.document_element(), "definedNames");
    for (const pugi::xml_node name : names.children()) {
        if (ooxml::local_name(name) != "definedName")
            continue;
        const pugi::xml_attribute local = name.attribute("localSheetId");
        if (local && local.as_int(-1) != sheet_index)
            continue;
        if (const auto cell = cell_on_sheet(name.text().get(), sheet_name)) {
            // A name local to the sheet hides the workbook's name of the same spelling.
            const std::string key = lower_case(name.attribute("name").value());
            // Works in either document order: a local name overwrites, a workbook-wide one only
            // fills a free key.
            if (local || !cells.contains(key))
                cells[key] = *cell;
        }
    }
    return cells;
}

} // namespace quilm
