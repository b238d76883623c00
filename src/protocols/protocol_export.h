// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The protocol workbook: the template's sheet "Protokol" filled with the evaluated session, the
// graph picture and, for the non-destructive statistics, the acceptance results, saved under
// the session's reference.

#include "protocols/protocol_results.h"
#include "protocols/workbook_drawing.h"
#include "protocols/workbook_error.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace quilm {

// Where the graph picture stands on the sheet, in points.
inline constexpr picture_placement graph_placement{.top = 500, .width = 455, .height = 220};
// The picture's pixels: its size in points at the screen's 96 pixels per inch, so that the
// chart's texts print at the size they have on the screen.
inline constexpr QSize graph_picture_pixels{607, 293};

// Everything an export reads, copied on the UI thread when "TISK" is pressed, so that the
// window can go on (a new evaluation, another "TISK") while the export runs.
struct protocol_export_request {
    protocol_evaluation evaluation;
    bool with_graph = true;     // "+Graf"
    bool nondestructive = true; // "Nedestruktivní e." rather than "Operativní"
    QString template_path;      // ini_folder + "protokol.xlsx"; empty: the built-in template
    QString protocol_path;      // path_xls + the reference as a safe file name + ".xlsx"
    QByteArray graph_png;       // the protocol graph; used with_graph only
    QByteArray histogram_png;   // the histogram below it, where the template names its place
    QString software;           // the running program's identity, in one line
};

// The request for the evaluation and options, with the template in ini_folder and the protocol
// under path_xls.
protocol_export_request make_export_request(const protocol_evaluation& evaluation, bool with_graph,
                                            bool nondestructive, const QString& ini_folder,
                                            const QString& path_xls, QByteArray graph_png,
                                            QByteArray histogram_png = {});

// Fills a copy of the template and saves it as the protocol; the template itself is never
// changed, and an existing protocol of the same name is replaced. B34 gets the time of writing.
// The figures of the rules for prepackages and the histogram go only where the template's
// defined names (e_pod_T2, e_smerodatna_odchylka, e_podil_pod_T1, e_Cpk, e_hodnoceni, e_duvod,
// e_histogram) point, and so do the check of the session's seals, its last seal and the program's
// identity (zaznamy_kontrola, zaznamy_pecet, program_identita).
// Throws workbook_error; on failure no protocol file is written or changed.
void export_protokol_xls(const protocol_export_request& request);

// Why an export failed, for the operator.
QString export_failure_text(const workbook_error& error);

} // namespace quilm
