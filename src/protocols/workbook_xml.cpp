// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/workbook_xml.h"

#include "protocols/workbook_error.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace quilm::ooxml {
namespace {

// Reads package parts into pugixml documents, edits them there and writes them back as bytes.
// Elements are matched by local name, and new ones take their parent's prefix, so files with and
// without prefixes both work. A relationships object holds its own parsed copy of one part's
// relationships: lookups turn relative targets into package names, and additions do the reverse.
// Edits to that copy or to the content types stay in memory, so the caller has to store them
// before the package holds them.
constexpr const char* package_relationships_ns =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// Whitespace-only text is kept where it is an element's only content: a cell text of one blank
// is a value, not layout.
constexpr unsigned parse_options =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Keeps empty segments: "xl/worksheets/" gives "xl", "worksheets" and "", and an empty path gives
// one empty segment. The callers drop these themselves.
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> segments;
    std::string segment;
    for (char c : path) {
        if (c == '/') {
            segments.push_back(std::move(segment));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // segment is collected.
            segment.clear();
        } else {
            segment += c;
        }
    }
    segments.push_back(std::move(segment));
    return segments;
}

// The final slash stays, so a target can be appended directly; a name without a folder gives an
// empty string.
std::string folder_of(std::string_view part) {
    const auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
bool iequal(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// load_buffer copies the bytes, so the document stays valid when the package's part is replaced
// later. What doc held before is discarded.
void parse_part(const workbook_package& package, std::string_view name, pugi::xml_document& doc) {
    const std::string& bytes = package.part(name);
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), parse_options, pugi::encoding_auto);
    if (!result)
        throw workbook_error(workbook_fault::not_a_workbook, package.source(),
                             QStringLiteral("%1: %2").arg(QString::fromUtf8(name),
                                                          QString::fromUtf8(result.description())));
}

void store_part(workbook_package& package, std::string_view name, const pugi::xml_document& doc) {
    std::ostringstream out;
    // A part keeps its own declaration; one without gets the one spreadsheet programs write.
    if (doc.first_child().type() != pugi::node_declaration)
        out << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    // Raw format adds no indentation or line breaks that would become text in the part. The
    // no-declaration flag stops pugixml from adding its default declaration; a declaration node
    // present in the document is still written.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    package.set_part(name, std::move(out).str());
}

// The view points into the document's own name storage, so it must not be used after the node is
// renamed or the document is destroyed.
std::string_view local_name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view local) {
    for (pugi::xml_node node : parent.children()) {
        if (node.type() == pugi::node_element && local_name(node) == local)
            return node;
    }
    // pugixml accepts calls on an empty node, so lookups can be chained and the result tested once
    // at the end.
    return {};
}

// Under "x:worksheet", "row" becomes "x:row"; under "worksheet" it stays "row". A bare name below
// a prefixed parent could fall outside the parent's namespace.
std::string sibling_name(const pugi::xml_node& parent, std::string_view local) {
    const std::string_view name = parent.name();
    const auto colon = name.find(':');
    std::string result =
        colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
    return result + std::string(local);
}

double number_value(const pugi::xml_attribute& attribute, double otherwise) {
    // pugixml reads numbers with strtod, which takes the decimal separator of the process
    // locale: under a Czech locale "13.2" would read as 13.
    std::string_view text = attribute.value();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "13.2pt" gives the fallback instead of 13.2. The
    // finite test is needed because from_chars also reads "inf" and "nan".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return otherwise;
    return value;
}

// The prefix is resolved through the xmlns declarations on the node and its ancestors, so a writer
// may bind a prefix other than "r". Attributes without a prefix are skipped, since they belong to
// no namespace.
std::string relationship_attribute(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        const auto colon = name.find(':');
        if (colon == std::string_view::npos || name.substr(colon + 1) != local)
            continue;
        const std::string declaration = "xmlns:" + std::string(name.substr(0, colon));
        for (pugi::xml_node scope = node; scope; scope = scope.parent()) {
            if (pugi::xml_attribute ns = scope.attribute(declaration.c_str()))
                if (std::string_view(ns.value()) == relationships_ns)
                    return attribute.value();
        }
    }
    return {};
}

// "../drawings/drawing1.xml" from "xl/worksheets/sheet1.xml" is joined to
// "xl/worksheets/../drawings/drawing1.xml"; the ".." removes "worksheets", leaving
// "xl/drawings/drawing1.xml".
std::string resolve_target(std::string_view source_part, std::string_view target) {
    const std::string joined = target.starts_with('/')
                                   ? std::string(target.substr(1))
                                   : folder_of(source_part) + std::string(target);
    std::vector<std::string> segments;
    for (std::string& segment : split_path(joined)) {
        if (segment == "." || segment.empty())
            continue;
        if (segment == "..") {
            // A ".." at the package root has nothing to remove and is ignored.
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(std::move(segment));
    }
    std::string result;
    for (const std::string& segment : segments)
        result += (result.empty() ? "" : "/") + segment;
    return result;
}

// Inverse of resolve_target for normalized part names. It climbs out of the source folders that
// are not shared, then descends to the part.
std::string relative_target(std::string_view source_part, std::string_view part) {
    std::vector<std::string> from = split_path(folder_of(source_part));
    from.pop_back(); // the empty name after the folder's final slash
    const std::vector<std::string> to = split_path(part);
    std::size_t common = 0;
    // The bound on to.size() keeps the file name out of the comparison, so the result always ends
    // with it. From "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" just "xl" is common,
    // giving "../drawings/drawing1.xml".
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string result;
    for (std::size_t i = common; i < from.size(); ++i)
        result += "../";
    for (std::size_t i = common; i < to.size(); ++i)
        result += to[i] + (i + 1 < to.size() ? "/" : "");
    return result;
}

// An empty part name gives "_rels/.rels", the relationships of the package itself.
std::string relationships_part(std::string_view part) {
    const auto slash = part.rfind('/');
    if (slash == std::string_view::npos)
        return "_rels/" + std::string(part) + ".rels";
    return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) +
           ".rels";
}

// A part without relationships starts with an empty root that already carries the namespace, so
// add() can append to it. The package is not changed here.
relationships::relationships(const workbook_package& package, std::string source_part)
    : source_(std::move(source_part)) {
    const std::string name = relationships_part(source_);
    if (package.contains(name)) {
        parse_part(package, name, doc_);
    } else {
        doc_.append_child("Relationships").append_attribute("xmlns") = package_relationships_ns;
    }
}

// The stored target is relative to the source part, so it is resolved to a package name before it
// is returned.
std::string relationships::target_of_id(std::string_view id) const {
    for (pugi::xml_node rel : doc_.document_element().children()) {
        if (local_name(rel) == "Relationship" && id == rel.attribute("Id").value())
            return resolve_target(source_, rel.attribute("Target").value());
    }
    return {};
}

std::string relationships::target_of_type(std::string_view type) const {
    for (pugi::xml_node rel : doc_.document_element().children()) {
        if (local_name(rel) == "Relationship" && type == rel.attribute("Type").value())
            return resolve_target(source_, rel.attribute("Target").value());
    }
    return {};
}

// Does not look for an existing relationship to the same part: calling it twice adds two entries
// with different ids.
std::string relationships::add(std::string_view type, std::string_view part) {
    pugi::xml_node root = doc_.document_element();
    std::string id;
    // Takes the lowest free number, so gaps are filled: with rId1 and rId3 in use the new id is
    // rId2.
    for (int n = 1; id.empty(); ++n) {
        const std::string candidate = "rId" + std::to_string(n);
        bool used = false;
        for (pugi::xml_node rel : root.children())
            used = used || candidate == rel.attribute("Id").value();
        if (!used)
            id = candidate;
    }
    pugi::xml_node rel = root.append_child(sibling_name(root, "Relationship").c_str());
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = std::string(type).c_str();
    rel.append_attribute("Target") = relative_target(source_, part).c_str();
    return id;
}

void relationships::store(workbook_package& package) const {
    store_part(package, relationships_part(source_), doc_);
}

// An existing entry for the extension wins even if its content type differs. Case is ignored, so
// "PNG" already covers "png".
void ensure_default_content_type(pugi::xml_document& types, std::string_view extension,
                                 std::string_view content_type) {
    pugi::xml_node root = types.document_element();
    for (pugi::xml_node node : root.children()) {
        if (local_name(node) == "Default" && iequal(node.attribute("Extension").value(), extension))
            return;
    }
    // Defaults stand before the overrides, as writers put them.
    pugi::xml_node node = root.prepend_child(sibling_name(root, "Default").c_str());
    node.append_attribute("Extension") = std::string(extension).c_str();
    node.append_attribute("ContentType") = std::string(content_type).c_str();
}

void ensure_override_content_type(pugi::xml_document& types, std::string_view part,
                                  std::string_view content_type) {
    pugi::xml_node root = types.document_element();
    // Package part names have no leading slash here, but PartName needs one:
    // "xl/drawings/drawing1.xml" is compared and written as "/xl/drawings/drawing1.xml".
    const std::string part_name = "/" + std::string(part);
    for (pugi::xml_node node : root.children()) {
        if (local_name(node) == "Override" && iequal(node.attribute("PartName").value(), part_name))
            return;
    }
    pugi::xml_node node = root.append_child(sibling_name(root, "Override").c_str());
    node.append_attribute("PartName") = part_name.c_str();
    node.append_attribute("ContentType") = std::string(content_type).c_str();
}

} // namespace quilm::ooxml
