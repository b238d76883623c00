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

// A template is a few hundred kilobytes; a file or a part far beyond these bounds is a damaged
// or hostile one, refused before it is unpacked into memory.
inline constexpr qint64 max_part_bytes = qint64{32} << 20;
inline constexpr qint64 max_package_bytes = qint64{64} << 20; // the file, and all parts unpacked

class workbook_package {
public:
    // Reads every part of the zip file. Throws workbook_error (file_missing, file_unreadable,
    // not_a_workbook; the last also for a file, a part or all parts together larger than the
    // bounds above, whatever the zip index claims).
    static workbook_package load(const QString& file_name);
    // The same for zip bytes already read; `source` names them in errors.
    static workbook_package from_zip(const QByteArray& bytes, const QString& source);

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
