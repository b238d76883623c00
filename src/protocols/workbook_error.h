// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/regular_file.h"

#include <QFileInfo>
#include <QString>

#include <stdexcept>

namespace quilm {

// Why a workbook could not be read or written.
enum class workbook_fault {
    file_missing,    // the file to open does not exist
    file_unreadable, // it exists but cannot be read
    not_a_workbook,  // it is no zip package of a spreadsheet, or a part it needs is broken
    sheet_missing,   // the workbook has no sheet of the requested name
    cannot_save,     // the target file cannot be written (folder missing or not writable, ...)
};

class workbook_error : public std::runtime_error {
public:
    workbook_error(workbook_fault fault, const QString& file, QString detail = {})
        : std::runtime_error((full_path(file) + QStringLiteral(": ") + detail).toStdString())
        , fault_(fault)
        , file_(full_path(file))
        , detail_(std::move(detail)) {}

    workbook_fault fault() const { return fault_; }
    // The file concerned, with its full path (the operator learns where to look): the workbook
    // opened, or the one being written.
    const QString& file() const { return file_; }
    // The system's or the reader's own words, possibly empty.
    const QString& detail() const { return detail_; }

private:
    static QString full_path(const QString& file) {
        return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
    }

    workbook_fault fault_;
    QString file_;
    QString detail_;
};

// A protocol replaces a regular file or none: a pipe or a device at its path would hold the
// writing, or be replaced by the new file. Throws workbook_error (cannot_save) for any other.
inline void refuse_special_save_target(const QString& file_name) {
    if (const auto refusal = not_a_regular_file_reason(file_name))
        throw workbook_error(workbook_fault::cannot_save, file_name, *refusal);
}

} // namespace quilm
