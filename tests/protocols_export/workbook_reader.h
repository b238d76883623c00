// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests' independent reader of workbooks: openpyxl, run as a separate Python process.

#include <QJsonObject>
#include <QString>

namespace quilm::test {

// What openpyxl finds in a sheet (see workbook_reader.py): "cells" (value, type, style per
// cell name), "images", "page", "merged", "columns", "rows", "parts" (a digest per part), ...
// A failure of the reader fails the running test and gives an empty object.
QJsonObject read_workbook(const QString& file, const QString& sheet = QStringLiteral("Protokol"));

// Writes a small workbook of a kind the reader knows: "sparse", "no_protokol", "broken".
void make_fixture(const QString& kind, const QString& file);

// The default template as shipped in resources/.
QString shipped_template_file();

// A cell of read_workbook's answer; an empty object when the sheet has no such cell.
QJsonObject cell(const QJsonObject& facts, const QString& name);

} // namespace quilm::test
