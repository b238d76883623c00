// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook_sheet.h"

#include "protocols/workbook_xml.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace quilm {
namespace {

// Excel's default row height for its default font, used when the sheet states none.
constexpr double standard_row_height = 15.0;
// The last row a worksheet can have, 2 to the power of 20; it ends the walks in position_of and
// top_of_row.
constexpr int last_row = 1'048'576;

// XML booleans come in both spellings. A missing attribute has an empty value and so counts as
// false.
bool is_true(const pugi::xml_attribute& attribute) {
    const std::string_view value = attribute.value();
    return value == "1" || value == "true";
}

// Pads to four upper-case hex digits: a carriage return becomes _x000D_ and an underscore _x005F_.
QString escape_form(char16_t code) {
    return QStringLiteral("_x%1_").arg(QString::number(code, 16).rightJustified(4, u'0').toUpper());
}

// True where the text at `at` reads like an escape, "_x" four hex digits "_".
bool looks_escaped(const QString& text, qsizetype at) {
    // The length test comes first, since the form takes seven characters and the later indexes
    // rely on them being there.
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    const auto hex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    return std::all_of(text.begin() + at + 2, text.begin() + at + 6, hex);
}

// Characters XML cannot carry, and a carriage return (which XML reads as a line feed), are
// written in the workbook's escape form _xHHHH_. An underscore that would start such a form as
// typed is itself escaped, so "A_x0041_" reads back as typed.
std::string cell_text(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the underscore that opens the form is replaced, so "A_x0041_" is written as
        // "A_x005F_x0041_". Tab and line feed stay as they are, because XML can carry them.
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || looks_escaped(text, i))
            escaped += escape_form(c.unicode());
        else
            escaped += c;
    }
    return escaped.toStdString();
}

// Gives 0 when the cell's name cannot be parsed.
int column_of(const pugi::xml_node& cell) {
    return parse_cell_name(cell.attribute("r").value()).column;
}

// Children may also be white space or comments, so the node type is checked as well as the name.
bool is_element(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && ooxml::local_name(node) == local;
}

} // namespace

// Reads letters as a base-26 number with A as 1, then digits as the row: "AB12" gives column 1 *
// 26 + 2 = 28 and row 12. Both are counted from 1, which leaves {0, 0} free to mean "not a single
// cell".
cell_ref parse_cell_name(std::string_view name) {
    cell_ref cell{0, 0};
    std::size_t i = 0;
    for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i)
        cell.column = cell.column * 26 + (name[i] - 'A' + 1);
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        cell.row = cell.row * 10 + (name[i] - '0');
    // Anything left over, such as a colon, a "$" or a lower-case letter, makes the whole name
    // invalid, as does a missing letter or digit part.
    if (i != name.size() || cell.row == 0 || cell.column == 0)
        return {0, 0};
    return cell;
}

std::string cell_name(cell_ref cell) {
    std::string letters;
    // The letters have no zero digit, hence the minus 1 in both steps. Column 28 gives B from 27 %
    // 26, then 27 / 26 = 1 gives A, so "AB"; column 26 gives Z and stops.
    for (int column = cell.column; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters + std::to_string(cell.row);
}

// Prepares the parsed sheet for writing and changes it on the way: a missing sheetData is created,
// and rows and cells without a position get one. row_node and cleared_cell rely on those positions
// when they search and insert.
worksheet_cells::worksheet_cells(pugi::xml_document& sheet)
    : worksheet_(sheet.document_element())
    , sheet_data_(ooxml::child(worksheet_, "sheetData")) {
    if (!sheet_data_) {
        // sheetData follows these elements and precedes every other one.
        pugi::xml_node before;
        for (pugi::xml_node node : worksheet_.children()) {
            const std::string_view name = ooxml::local_name(node);
            if (node.type() == pugi::node_element && name != "sheetPr" && name != "dimension" &&
                name != "sheetViews" && name != "sheetFormatPr" && name != "cols") {
                before = node;
                break;
            }
        }
        const std::string name = ooxml::sibling_name(worksheet_, "sheetData");
        sheet_data_ = before ? worksheet_.insert_child_before(name.c_str(), before)
                             : worksheet_.append_child(name.c_str());
    }
    // Rows and cells may leave out their position, which then follows the previous one; name it
    // so that new rows and cells can be placed among them.
    int row_number = 0;
    for (pugi::xml_node row : sheet_data_.children()) {
        if (!is_element(row, "row"))
            continue;
        // A stated number restarts the count, so a row without one after row 5 becomes row 6.
        if (pugi::xml_attribute r = row.attribute("r"))
            row_number = r.as_int();
        else
            row.append_attribute("r") = ++row_number;
        int column = 0;
        for (pugi::xml_node cell : row.children()) {
            if (!is_element(cell, "c"))
                continue;
            // Counts the same way within a row: an unnamed cell after C2 becomes D2.
            if (cell.attribute("r"))
                column = column_of(cell);
            else
                cell.append_attribute("r") = cell_name({row_number, ++column}).c_str();
        }
    }
}

// Stores the text inside the cell as an inline string, so no other part, such as the shared string
// table, has to be changed along with the sheet.
void worksheet_cells::set_text(cell_ref cell, const QString& text) {
    pugi::xml_node c = cleared_cell(cell);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node is = c.append_child(ooxml::sibling_name(c, "is").c_str());
    pugi::xml_node t = is.append_child(ooxml::sibling_name(c, "t").c_str());
    // Without this, a reader may drop leading and trailing spaces.
    t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(cell_text(text).c_str());
}

// Writes no "t" attribute, because a cell without a type is a number; cleared_cell has removed the
// one an earlier text may have left.
void worksheet_cells::set_integer(cell_ref cell, std::int64_t value) {
    pugi::xml_node c = cleared_cell(cell);
    c.append_child(ooxml::sibling_name(c, "v").c_str())
        .append_child(pugi::node_pcdata)
        .set_value(std::to_string(value).c_str());
}

// Finds the row or creates it in its place. Rows must stay in ascending order, and the search
// itself depends on that: it stops at the first higher number and inserts before it, or appends
// when there is none.
pugi::xml_node worksheet_cells::row_node(int row) {
    pugi::xml_node next;
    for (pugi::xml_node node : sheet_data_.children()) {
        if (!is_element(node, "row"))
            continue;
        const int r = node.attribute("r").as_int();
        if (r == row)
            return node;
        if (r > row) {
            next = node;
            break;
        }
    }
    const std::string name = ooxml::sibling_name(sheet_data_, "row");
    pugi::xml_node created = next ? sheet_data_.insert_child_before(name.c_str(), next)
                                  : sheet_data_.append_child(name.c_str());
    created.append_attribute("r") = row;
    return created;
}

// Both setters get their cell here, emptied and ready for new content. An existing cell keeps its
// style, while a new one is inserted in column order and takes the style of its row or column.
pugi::xml_node worksheet_cells::cleared_cell(cell_ref cell) {
    include_in_dimension(cell);
    pugi::xml_node row = row_node(cell.row);
    pugi::xml_node next;
    for (pugi::xml_node node : row.children()) {
        if (!is_element(node, "c"))
            continue;
        const int column = column_of(node);
        if (column == cell.column) {
            // The value, its type and any formula go; the style stays.
            for (const char* attribute : {"t", "cm", "vm"})
                node.remove_attribute(attribute);
            // Takes out the old value, formula or inline text; otherwise the new content would
            // stand beside it.
            while (node.first_child())
                node.remove_child(node.first_child());
            return node;
        }
        if (column > cell.column) {
            next = node;
            break;
        }
    }
    const std::string name = ooxml::sibling_name(row, "c");
    pugi::xml_node created =
        next ? row.insert_child_before(name.c_str(), next) : row.append_child(name.c_str());
    created.append_attribute("r") = cell_name(cell).c_str();
    if (const char* style = new_cell_style(row, cell.column))
        created.append_attribute("s") = style;
    // The row's column span is only a reading hint; a stale one would mislead.
    row.remove_attribute("spans");
    return created;
}

// A row's style goes before a column's; null means neither applies and the new cell gets no "s".
// The pointer refers to text held by the document, so it is to be used before that attribute
// changes.
const char* worksheet_cells::new_cell_style(const pugi::xml_node& row, int column) const {
    // The row's "s" counts only when customFormat is set with it.
    if (is_true(row.attribute("customFormat")) && row.attribute("s"))
        return row.attribute("s").value();
    for (pugi::xml_node col : ooxml::child(worksheet_, "cols").children()) {
        // One col element covers the columns from min to max inclusive: min 2 and max 4 stand for
        // B to D.
        if (is_element(col, "col") && col.attribute("min").as_int() <= column &&
            column <= col.attribute("max").as_int() && col.attribute("style"))
            return col.attribute("style").value();
    }
    return nullptr;
}

// Widens the sheet's stated used range to take in the cell. The element is optional, so a sheet
// without one is left without.
void worksheet_cells::include_in_dimension(cell_ref cell) {
    pugi::xml_node dimension = ooxml::child(worksheet_, "dimension");
    if (!dimension)
        return;
    // A view into the attribute's own text, so it must not be read after the attribute is set
    // below.
    const std::string_view ref = dimension.attribute("ref").value();
    const auto colon = ref.find(':');
    cell_ref first = parse_cell_name(ref.substr(0, colon));
    cell_ref last =
        colon == std::string_view::npos ? first : parse_cell_name(ref.substr(colon + 1));
    if (first.row == 0 || last.row == 0) {
        first = last = cell; // no usable range stated: the written cell is the range
    } else {
        // Each edge moves only outwards: writing F3 into B2:D5 gives B2:F5.
        first = {std::min(first.row, cell.row), std::min(first.column, cell.column)};
        last = {std::max(last.row, cell.row), std::max(last.column, cell.column)};
    }
    const std::string range =
        first == last ? cell_name(first) : cell_name(first) + ":" + cell_name(last);
    if (pugi::xml_attribute attribute = dimension.attribute("ref"))
        attribute.set_value(range.c_str());
    else
        dimension.append_attribute("ref") = range.c_str();
}

// Returns heights only for rows that state one or are hidden; for a row not in the map the caller
// uses `default_height`, which is set here too.
std::map<int, double> worksheet_cells::row_heights(double& default_height) const {
    default_height = ooxml::number_value(
        ooxml::child(worksheet_, "sheetFormatPr").attribute("defaultRowHeight"), 0);
    // Catches a missing default as well as a zero or negative one, so ordinary rows always have a
    // positive height.
    if (default_height <= 0)
        default_height = standard_row_height;
    std::map<int, double> heights;
    for (pugi::xml_node row : sheet_data_.children()) {
        if (!is_element(row, "row"))
            continue;
        const int r = row.attribute("r").as_int();
        // Hidden goes before a stated height, because a hidden row takes up no space.
        if (is_true(row.attribute("hidden")))
            heights[r] = 0;
        else if (const double ht = ooxml::number_value(row.attribute("ht"), -1); ht >= 0)
            heights[r] = ht;
    }
    return heights;
}

// Walks down from row 1, taking off each height until the rest fits inside a row. With rows of 15
// points, 40 leaves 25, then 10, and gives row index 2, counted from 0, with an offset of 10.
row_position worksheet_cells::position_of(double top_points) const {
    double default_height = 0;
    const std::map<int, double> heights = row_heights(default_height);
    double remaining = top_points;
    int row = 1;
    for (; row < last_row; ++row) {
        const auto found = heights.find(row);
        const double height = found == heights.end() ? default_height : found->second;
        // Strictly less, so a position exactly on a border belongs to the row below it, and hidden
        // rows of height 0 are passed over.
        if (remaining < height)
            break;
        remaining -= height;
    }
    return {row - 1, remaining};
}

// Here `row` counts from 1, unlike the index position_of returns. The heights of the rows above
// are added up: row 3 with rows of 15 points gives 30, and row 1 gives 0.
double worksheet_cells::top_of_row(int row) const {
    double default_height = 0;
    const std::map<int, double> heights = row_heights(default_height);
    double top = 0;
    for (int above = 1; above < std::min(row, last_row); ++above) {
        const auto found = heights.find(above);
        top += found == heights.end() ? default_height : found->second;
    }
    return top;
}

} // namespace quilm
