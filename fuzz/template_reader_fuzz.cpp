// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary protocol templates to the workbook reader and fills them as the export does.
// An input that starts with "PK" is a zip file as it stands; any other input is a part name, a
// line feed and the part's bytes, put into the shipped template in place of (or beside) its
// parts, so that the XML readers are reached with valid zip checksums. Besides memory and
// undefined-behaviour faults (and allocations past -malloc_limit_mb, which scripts/fuzz sets
// well below what an unbounded part would take) it checks that a workbook the reader took and
// filled reads back from the bytes it saved.
#include "protocols/workbook.h"
#include "protocols/workbook_error.h"
#include "protocols/workbook_package.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace quilm;

const QString sheet_name = QStringLiteral("Protokol");
// A PNG signature is all the reader looks at of a picture.
const QByteArray picture("\x89PNG\r\n\x1a\n", 8);

std::optional<workbook_package> shipped;

workbook_package input_package(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.startsWith("PK"))
        return workbook_package::from_zip(bytes, QStringLiteral("fuzz.xlsx"));
    const qsizetype line_end = bytes.indexOf('\n');
    if (line_end <= 0)
        throw workbook_error(workbook_fault::not_a_workbook, QStringLiteral("fuzz"));
    workbook_package package = *shipped;
    package.set_part(bytes.left(line_end).toStdString(), bytes.mid(line_end + 1).toStdString());
    return workbook_package::from_zip(package.zip_bytes(), QStringLiteral("fuzz.xlsx"));
}

void fill(workbook& book) {
    book.set_text({3, 1}, QStringLiteral("Výrobek\r_x0041_"));
    book.set_integer({12, 2}, -7);
    book.set_text({1'048'576, 16'384}, QString());
    book.add_picture(picture, {.top = 500, .width = 455, .height = 220});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    shipped = workbook_package::load(QStringLiteral(QUILM_TEMPLATE_FILE));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray saved;
    try {
        workbook book(input_package(data, size), sheet_name);
        fill(book);
        saved = book.zip_bytes();
    } catch (const workbook_error&) {
        return 0; // refused with a reason: what the export tells the operator
    }
    try {
        workbook again(workbook_package::from_zip(saved, QStringLiteral("saved.xlsx")), sheet_name);
    } catch (const workbook_error&) {
        std::abort(); // a protocol the program wrote but cannot read back
    }
    return 0;
}
