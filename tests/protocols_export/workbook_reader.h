// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests' independent reader of workbooks: openpyxl, run as a separate Python process.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <ostream>

namespace quilm::test {

// What openpyxl finds in a sheet (see workbook_reader.py): "cells" (value, type, style per
// cell name), "images", "page", "merged", "columns", "rows", "parts" (a digest per part), ...
// Throws std::runtime_error with the reader's own words when it fails.
QJsonObject read_workbook(const QString& file, const QString& sheet = QStringLiteral("Protokol"));

// Writes a small workbook of a kind the reader knows: "sparse", "no_protokol", "broken",
// "with_chart", "oversized_part", "absurd_declared_size", "named", "template_without_names" (the
// shipped template without the names of the cells for the rules for prepackages).
void make_fixture(const QString& kind, const QString& file);

// The default template as shipped in resources/.
QString shipped_template_file();

// A cell of read_workbook's answer; an empty object when the sheet has no such cell.
QJsonObject cell(const QJsonObject& facts, const QString& name);

} // namespace quilm::test

// Readable values in failing assertions.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QJsonObject& object, std::ostream* out) {
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonValue& value, std::ostream* out) {
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}
