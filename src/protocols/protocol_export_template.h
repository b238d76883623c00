// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quilm {

// The template's file name in the folder of the initialisation file.
inline const QString protocol_template_name = QStringLiteral("protokol.xlsx");
// The template's sheet that the protocol is written into.
inline const QString protocol_sheet_name = QStringLiteral("Protokol");

// The default template shipped with the program: the sheet "Protokol" with the protocol's
// fixed texts around the cells the export writes.
QByteArray default_protocol_template();

// Writes the default template as ini_folder + "protokol.xlsx" unless a file of that name is
// there already (a template the plant made for itself is never replaced). True when it was
// written; throws std::runtime_error with a Czech message when it cannot be written.
bool install_protocol_template(const QString& ini_folder);

} // namespace quilm
