// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The protocol as a printed page: the same figures as the workbook, with the graph, painted by
// Qt's own painter on a PDF file beside the workbook or on a printer.

#include "protocols/protocol_export.h"

#include <QString>

#include <utility>
#include <vector>

class QPagedPaintDevice;

namespace quilm {

// One titled block of the protocol: captions and their values.
struct protocol_section {
    QString title;
    std::vector<std::pair<QString, QString>> rows;
};

// The blocks of the protocol, in their order; the acceptance only for the non-destructive
// statistics, as in the workbook.
std::vector<protocol_section> protocol_sections(const protocol_export_request& request);

// Paints the protocol on `device` (an A4 PDF file or a printer): the figures, then the graph
// and the histogram under it across the page's width, then the line for the inspector's name,
// date and signature; a block that does not fit on a page starts the next one.
void paint_protocol(QPagedPaintDevice& device, const protocol_export_request& request);

// The PDF beside the workbook: the workbook's path with ".pdf" for its ending.
QString protocol_pdf_path(const QString& protocol_path);

// Writes the protocol as PDF to `path`, replacing a file of that name. Throws workbook_error
// (cannot_save) when the file cannot be written.
void write_protocol_pdf(const protocol_export_request& request, const QString& path);

} // namespace quilm
