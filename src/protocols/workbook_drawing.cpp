// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook_drawing.h"

#include "protocols/workbook_error.h"
#include "protocols/workbook_xml.h"

#include <QCoreApplication>

#include <cmath>
#include <string_view>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(workbook_drawing)
};

// Drawing parts measure in EMU, 914,400 to the inch; divided by the 72 points of an inch that
// gives 12,700.
constexpr double emu_per_point = 12'700.0;
constexpr const char* drawing_ns =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* drawingml_ns = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* drawing_content_type =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr const char* content_types_part = "[Content_Types].xml";

// Worksheet elements that come after <drawing>; it goes before the first of them.
constexpr std::string_view after_drawing[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                              "picture",         "oleObjects",      "controls",
                                              "webPublishItems", "tableParts",      "extLst"};

long long emu(double points) {
    return std::llround(points * emu_per_point);
}

// The prefix the element's scope binds to the namespace, or empty.
std::string prefix_for(const pugi::xml_node& node, std::string_view ns) {
    // Looks only at the node's own attributes, not at its ancestors'. That is enough for the
    // worksheet, which is the root of its part. A default namespace (plain xmlns) does not count,
    // because an attribute without a prefix is in no namespace.
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        if (name.starts_with("xmlns:") && ns == attribute.value())
            return std::string(name.substr(6));
    }
    return {};
}

// The schema fixes the order of a worksheet's children, so the new element cannot simply go to the
// end. The id it gets must already stand in the sheet's relationships, which is why the caller
// adds the relationship first.
void add_drawing_reference(pugi::xml_node worksheet, const std::string& relationship_id) {
    pugi::xml_node before;
    for (pugi::xml_node node : worksheet.children()) {
        if (node.type() != pugi::node_element)
            continue;
        // The order inside after_drawing does not matter: the outer loop follows the document and
        // stops at the first child that matches any entry. With pageMargins, tableParts and extLst
        // the drawing lands before tableParts; with no match it is appended.
        for (std::string_view later : after_drawing)
            if (ooxml::local_name(node) == later)
                before = node;
        if (before)
            break;
    }
    const std::string name = ooxml::sibling_name(worksheet, "drawing");
    pugi::xml_node drawing = before ? worksheet.insert_child_before(name.c_str(), before)
                                    : worksheet.append_child(name.c_str());
    std::string prefix = prefix_for(worksheet, ooxml::relationships_ns);
    if (prefix.empty()) {
        prefix = "r";
        // Declared on the new element itself, so the prefix is valid there and the worksheet's
        // root stays as it was.
        drawing.append_attribute("xmlns:r") = ooxml::relationships_ns;
    }
    drawing.append_attribute((prefix + ":id").c_str()) = relationship_id.c_str();
}

// Shape ids have to differ within one drawing part. The walk covers every depth, so shapes inside
// groups count too: ids 2 and 7 give 8, a drawing without shapes gives 1.
int next_shape_id(const pugi::xml_node& root) {
    int highest = 0;
    struct walker : pugi::xml_tree_walker {
        int* highest;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && ooxml::local_name(node) == "cNvPr")
                *highest = std::max(*highest, node.attribute("id").as_int());
            return true;
        }
    } walk;
    walk.highest = &highest;
    // traverse is not a const member, hence the cast; the walker only reads the nodes.
    const_cast<pugi::xml_node&>(root).traverse(walk);
    return highest + 1;
}

// A one-cell anchor: the picture keeps its size and moves with the cell its top-left corner
// lies in. The anchor declares its own prefixes, so it fits any drawing part.
std::string anchor_xml(row_position top, const picture_placement& placement, int shape_id,
                       const std::string& embed_id) {
    // The size is written twice, in the anchor's extent and in the shape's own transform, from the
    // same strings so that the two agree.
    const std::string cx = std::to_string(emu(placement.width));
    const std::string cy = std::to_string(emu(placement.height));
    const std::string id = std::to_string(shape_id);
    // The position has two forms: the anchor holds the row and the offset inside it, the transform
    // holds the distance from the sheet's top. With rows of 15 points, a top of 20 gives row 1 and
    // rowOff 63500, but y 254000. The row is counted from 0 in both row_position and the XML, so
    // it passes unchanged. The texts are inserted without escaping, so embed_id must hold no XML
    // special characters.
    return std::string("<xdr:oneCellAnchor xmlns:xdr=\"") + drawing_ns + "\" xmlns:a=\"" +
           drawingml_ns + "\" xmlns:r=\"" + ooxml::relationships_ns + "\">" +
           "<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
           std::to_string(top.row) + "</xdr:row><xdr:rowOff>" +
           std::to_string(emu(top.offset_points)) + "</xdr:rowOff></xdr:from>" + "<xdr:ext cx=\"" +
           cx + "\" cy=\"" + cy + "\"/>" + "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + id +
           "\" name=\"Picture " + id + "\"/>" +
           "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>" +
           "<xdr:blipFill><a:blip r:embed=\"" + embed_id +
           "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>" +
           "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"" + std::to_string(emu(placement.top)) +
           "\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm>" +
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>" +
           "<xdr:clientData/></xdr:oneCellAnchor>";
}

} // namespace

void add_sheet_picture(workbook_package& package, const std::string& sheet_part,
                       pugi::xml_document& sheet, const worksheet_cells& cells,
                       const QByteArray& png, const picture_placement& placement) {
    // Two links lead to the picture: the sheet's relationships name the drawing part, the
    // drawing's relationships name the image part. Both sets are edited in memory and reach the
    // package only through their store calls below.
    ooxml::relationships sheet_relationships(package, sheet_part);
    pugi::xml_node worksheet = sheet.document_element();

    // A sheet has at most one drawing part; pictures are anchors in it.
    std::string drawing_part;
    pugi::xml_document drawing;
    // With a drawing present its part is loaded and extended, so its earlier anchors stay. An id
    // that leads to no part is refused before anything in the package has changed.
    if (pugi::xml_node reference = ooxml::child(worksheet, "drawing")) {
        drawing_part =
            sheet_relationships.target_of_id(ooxml::relationship_attribute(reference, "id"));
        if (drawing_part.empty())
            throw workbook_error(workbook_fault::not_a_workbook, package.source(),
                                 context::tr("kresba listu bez vazby"));
        ooxml::parse_part(package, drawing_part, drawing);
    } else {
        // The name is not reserved until store_part writes the drawing below; nothing in between
        // asks for another drawing name.
        drawing_part = package.unused_name("xl/drawings/drawing", ".xml");
        pugi::xml_node root = drawing.append_child("xdr:wsDr");
        root.append_attribute("xmlns:xdr") = drawing_ns;
        root.append_attribute("xmlns:a") = drawingml_ns;
        add_drawing_reference(worksheet,
                              sheet_relationships.add(ooxml::drawing_type, drawing_part));
    }

    // The image is put into the package at once, so the next call finds this name taken and moves
    // on to the next number.
    const std::string image_part = package.unused_name("xl/media/image", ".png");
    package.set_part(image_part, png.toStdString());
    ooxml::relationships drawing_relationships(package, drawing_part);
    const std::string embed_id = drawing_relationships.add(ooxml::image_type, image_part);

    pugi::xml_document anchor;
    // The row comes from the heights the sheet has now, so `cells` must work on this same sheet
    // and row heights should be final before the call. The shape id is taken before the new anchor
    // is in the tree.
    const std::string anchor_text = anchor_xml(cells.position_of(placement.top), placement,
                                               next_shape_id(drawing.document_element()), embed_id);
    anchor.load_buffer(anchor_text.data(), anchor_text.size());
    // append_copy makes a deep copy owned by the drawing, so the temporary document may go away
    // afterwards.
    drawing.document_element().append_copy(anchor.document_element());

    ooxml::store_part(package, drawing_part, drawing);
    drawing_relationships.store(package);
    sheet_relationships.store(package);

    pugi::xml_document types;
    ooxml::parse_part(package, content_types_part, types);
    // One default by extension covers all PNG images, while the drawing needs an override under
    // its own name, because the extension xml is shared by parts of many types.
    ooxml::ensure_default_content_type(types, "png", "image/png");
    ooxml::ensure_override_content_type(types, drawing_part, drawing_content_type);
    ooxml::store_part(package, content_types_part, types);
}

} // namespace quilm
