// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// XML parts of a workbook package: parsing and writing them, finding elements whatever prefix
// their writer chose, relationships and content types.

#include "protocols/workbook_package.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace quilm::ooxml {

inline constexpr const char* relationships_ns =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* office_document_type =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* drawing_type =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char* image_type =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Parses a part; throws workbook_error (not_a_workbook) when it is missing or not XML.
void parse_part(const workbook_package& package, std::string_view name, pugi::xml_document& doc);
// Writes the document back as the part's bytes.
void store_part(workbook_package& package, std::string_view name, const pugi::xml_document& doc);

// The element name without its prefix.
std::string_view local_name(const pugi::xml_node& node);
// The first child element with this local name (an empty node when there is none).
pugi::xml_node child(const pugi::xml_node& parent, std::string_view local);
// The name of a new child element of parent with this local name, in parent's namespace prefix.
std::string sibling_name(const pugi::xml_node& parent, std::string_view local);
// An attribute's number (row heights, sizes: "13.2", "-1.5E2") read with a decimal point
// whatever the process locale; `otherwise` when it is missing, no number or not finite.
double number_value(const pugi::xml_attribute& attribute, double otherwise);
// The value of an attribute in the relationships namespace (r:id, r:embed) of a node.
std::string relationship_attribute(const pugi::xml_node& node, std::string_view local);

// The part a relationship target of `source_part` names ("worksheets/sheet1.xml" from
// "xl/workbook.xml" is "xl/worksheets/sheet1.xml"; "/xl/..." is absolute).
std::string resolve_target(std::string_view source_part, std::string_view target);
// The target of a part as written in the relationships of source_part (the relative form).
std::string relative_target(std::string_view source_part, std::string_view part);
// The relationships part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string relationships_part(std::string_view part);

// The relationships of one part, loaded from the package or new and empty.
class relationships {
public:
    relationships(const workbook_package& package, std::string source_part);
    // The part the relationship with this id points at; empty when there is none.
    std::string target_of_id(std::string_view id) const;
    // The part of the first relationship of this type; empty when there is none.
    std::string target_of_type(std::string_view type) const;
    // Adds a relationship to `part` and returns its new id.
    std::string add(std::string_view type, std::string_view part);
    void store(workbook_package& package) const;

private:
    std::string source_;
    pugi::xml_document doc_;
};

// Makes sure [Content_Types].xml has a default for the extension / an override for the part.
void ensure_default_content_type(pugi::xml_document& types, std::string_view extension,
                                 std::string_view content_type);
void ensure_override_content_type(pugi::xml_document& types, std::string_view part,
                                  std::string_view content_type);

} // namespace quilm::ooxml
