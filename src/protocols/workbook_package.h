// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The zip container of a spreadsheet workbook, held in memory as its parts in stored order.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm {

class workbook_package {
public:
    // Reads every part of the zip file. Throws workbook_error (file_missing, file_unreadable,
    // not_a_workbook).
    static workbook_package load(const QString& file_name);

    // Part names are compared without regard to case, as package readers do.
    bool contains(std::string_view name) const;
    // The bytes of a part; throws workbook_error (not_a_workbook) when it is missing.
    const std::string& part(std::string_view name) const;
    // Replaces a part's bytes, or adds the part at the end.
    void set_part(std::string_view name, std::string bytes);
    // The first name "<prefix><n><suffix>", n = 1, 2, ..., that no part has.
    std::string unused_name(std::string_view prefix, std::string_view suffix) const;

    // The package as zip bytes, every part deflated.
    QByteArray zip_bytes() const;

    const QString& source() const { return source_; }

private:
    using part_list = std::vector<std::pair<std::string, std::string>>;
    part_list::const_iterator find(std::string_view name) const;

    QString source_;
    part_list parts_;
};

} // namespace quilm
