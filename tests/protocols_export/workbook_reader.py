#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An independent reader of the workbooks the program writes, for its tests.

  workbook_reader.py read FILE SHEET     prints what openpyxl finds in the sheet as JSON
  workbook_reader.py fixture KIND FILE   writes a small workbook for the workbook tests

The reader reports facts (cells with their values, types and styles, images with their anchors,
page settings, a digest of every package part) and leaves the judging to the C++ test.
"""

import hashlib
import json
import pathlib
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

from openpyxl import Workbook
from openpyxl.chart import BarChart, Reference
from openpyxl.drawing.spreadsheet_drawing import SpreadsheetDrawing
from openpyxl.packaging.relationship import get_dependents, get_rels_path
from openpyxl.reader.excel import ExcelReader
from openpyxl.styles import Font, PatternFill
from openpyxl.utils import column_index_from_string, get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.xml.functions import fromstring

MAIN_NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def colour(c):
    if c is None:
        return None
    return c.rgb if isinstance(c.rgb, str) else f"theme{c.theme}"


def side(s):
    return None if s is None else s.style


def style_of(cell):
    f, b, a = cell.font, cell.border, cell.alignment
    return "|".join(str(x) for x in (
        f.name, f.sz, f.b, f.i, colour(f.color),
        cell.fill.fill_type, colour(cell.fill.fgColor),
        side(b.left), side(b.right), side(b.top), side(b.bottom),
        a.horizontal, a.vertical, cell.number_format))


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height = struct.unpack(">II", data[16:24])
    return [width, height]


def images(archive, sheet_path):
    found = []
    rels_path = get_rels_path(sheet_path)
    if rels_path not in archive.namelist():
        return found
    for rel in get_dependents(archive, rels_path).find(SpreadsheetDrawing._rel_type):
        drawing = SpreadsheetDrawing.from_tree(fromstring(archive.read(rel.target)))
        deps = get_dependents(archive, get_rels_path(rel.target))
        kinds = [("oneCell", drawing.oneCellAnchor), ("twoCell", drawing.twoCellAnchor),
                 ("absolute", drawing.absoluteAnchor)]
        for kind, anchors in kinds:
            for anchor in anchors:
                if anchor.pic is None:
                    continue
                target = deps[anchor.pic.blipFill.blip.embed].target
                start = getattr(anchor, "_from", None)
                found.append({
                    "anchor": kind,
                    "drawing": rel.target,
                    "col": start.col if start else None,
                    "colOff": start.colOff if start else None,
                    "row": start.row if start else None,
                    "rowOff": start.rowOff if start else None,
                    "cx": anchor.ext.width if anchor.ext is not None else None,
                    "cy": anchor.ext.height if anchor.ext is not None else None,
                    "shape_id": anchor.pic.nvPicPr.cNvPr.id,
                    "target": target,
                    "png": png_size(archive.read(target)),
                })
    return found


def cells_in_order(archive, sheet_path):
    """True when rows and the cells of each row stand in ascending order, as readers expect."""
    root = ET.fromstring(archive.read(sheet_path))
    last_row = 0
    for row in root.iter(MAIN_NS + "row"):
        number = int(row.get("r"))
        if number <= last_row:
            return False
        last_row = number
        last_column = 0
        for cell in row.iter(MAIN_NS + "c"):
            ref = cell.get("r")
            letters = "".join(ch for ch in ref if ch.isalpha())
            if int(ref[len(letters):]) != number:
                return False
            column = column_index_from_string(letters)
            if column <= last_column:
                return False
            last_column = column
    return True


def read(path, sheet_name):
    archive = zipfile.ZipFile(path)
    reader = ExcelReader(path)
    reader.read()
    wb = reader.wb
    ws = wb[sheet_name]
    sheet_path = next(rel.target for sheet, rel in reader.parser.find_sheets()
                      if sheet.name == sheet_name)
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            if cell.has_style or cell.value is not None:
                cells[cell.coordinate] = {
                    "value": cell.value if isinstance(cell.value, (int, float, str)) or cell.value is None
                    else str(cell.value),
                    "type": cell.data_type,
                    "style": style_of(cell),
                }
    setup = ws.page_setup
    margins = ws.page_margins
    return {
        "sheets": wb.sheetnames,
        "cells": cells,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "columns": {k: v.width for k, v in ws.column_dimensions.items()},
        "rows": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
        "default_row_height": ws.sheet_format.defaultRowHeight,
        "page": {
            "print_area": str(ws.print_area),
            "paper": str(setup.paperSize), "orientation": str(setup.orientation),
            "fit": [str(setup.fitToWidth), str(setup.fitToHeight),
                    str(ws.sheet_properties.pageSetUpPr.fitToPage)],
            "margins": [margins.left, margins.right, margins.top, margins.bottom],
            "footer": str(ws.oddFooter.center.text),
            "gridlines": str(ws.sheet_view.showGridLines),
        },
        "images": images(archive, sheet_path),
        "charts": len(ws._charts),
        "cells_in_order": cells_in_order(archive, sheet_path),
        "sheet_part": sheet_path,
        "parts": {name: hashlib.sha1(archive.read(name)).hexdigest()
                  for name in archive.namelist()},
    }


def declare_size(path, part, size):
    """Makes the zip index of `path` claim `size` uncompressed bytes for `part`, in its local
    header and in the central directory, leaving the data as it is."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    name = part.encode()
    for signature, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
        at = data.find(signature)
        while at >= 0:
            if data[at + name_at:at + name_at + len(name)] == name:
                struct.pack_into("<I", data, at + size_at, size)
            at = data.find(signature, at + 4)
    with open(path, "wb") as f:
        f.write(data)


def fixture(kind, path):
    wb = Workbook()
    if kind == "broken":
        with open(path, "w") as f:
            f.write("no workbook")
        return
    if kind == "no_protokol":
        wb.active.title = "List1"
        wb.active["A1"] = "Protokol"
        wb.save(path)
        return
    if kind in ("oversized_part", "absurd_declared_size"):
        wb.active.title = "Protokol"
        wb.save(path)
        with zipfile.ZipFile(path) as z:
            parts = [(i.filename, z.read(i.filename)) for i in z.infolist()]
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts:
                z.writestr(name, data)
            if kind == "oversized_part":
                # 40 MB of blanks that deflate to a few kilobytes.
                z.writestr("xl/media/image1.png", b" " * (40 << 20))
        if kind == "absurd_declared_size":
            declare_size(path, "xl/worksheets/sheet1.xml", 0xF0000000)
        return
    if kind.startswith("part_named:"):
        # The shipped template with one more part, named as given.
        shipped = pathlib.Path(__file__).resolve().parents[2] / "resources" / "protokol.xlsx"
        with open(shipped, "rb") as source, open(path, "wb") as target:
            target.write(source.read())
        with zipfile.ZipFile(path, "a") as z:
            z.writestr(kind.split(":", 1)[1], b"smuggled")
        return
    if kind == "with_chart":
        # A plant's template with a drawing of its own: a chart beside the values.
        ws = wb.active
        ws.title = "Protokol"
        for row in range(1, 5):
            ws.cell(row=row, column=1, value=row * 10)
        chart = BarChart()
        chart.add_data(Reference(ws, min_col=1, min_row=1, max_row=4))
        ws.add_chart(chart, "D2")
        wb.save(path)
        return
    if kind == "template_without_names":
        # The shipped template as a plant's older copy of it: the same sheet and print area,
        # without the names of the cells for the rules for prepackages and the records' check.
        shipped = pathlib.Path(__file__).resolve().parents[2] / "resources" / "protokol.xlsx"
        with zipfile.ZipFile(shipped) as z:
            parts = [(i.filename, z.read(i.filename)) for i in z.infolist()]
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts:
                if name == "xl/workbook.xml":
                    data = re.sub(
                        rb'<definedName name="(e_|zaznamy_|program_)[^"]*">[^<]*</definedName>',
                        b"",
                        data,
                    )
                z.writestr(name, data)
        return
    if kind == "named":
        # Names as a spreadsheet program keeps them: of the whole workbook or local to a sheet
        # (by its position), naming cells, ranges and cells of other sheets.
        wb.active.title = "Data"
        wb.create_sheet("Protokol")
        names = [
            ("e_pod_T2", "Protokol!$H$28", None),
            ("E_CPK", "'Protokol'!H31", None),
            ("rozsah", "Protokol!$H$28:$H$30", None),
            ("jinde", "Data!$A$1", None),
            ("e_s", "Protokol!$H$29", 1),
            ("e_podil", "Protokol!$H$30", 0),
            ("e_hodnoceni", "Protokol!$H$32", None),
            ("e_hodnoceni", "Protokol!$H$33", 1),
        ]
        for name, text, local in names:
            wb.defined_names.append(DefinedName(name, localSheetId=local, attr_text=text))
        wb.save(path)
        return
    # "sparse": the sheet is the second one, with gaps between rows and cells, a formula, a
    # styled row and a styled column.
    wb.active.title = "Data"
    wb.active["A1"] = "jiný list"
    ws = wb.create_sheet("Protokol")
    ws["A1"] = "Nadpis"
    ws["A1"].font = Font(bold=True, size=14)
    ws["C5"] = 7
    ws["C5"].fill = PatternFill("solid", fgColor="FFFF00")
    ws["D5"] = "=C5*2"
    ws["F5"] = "pevný text"
    ws["B9"] = "  mezery  "
    ws.row_dimensions[10].font = Font(italic=True)
    ws["A10"] = "řádek"
    ws.column_dimensions["G"].font = Font(bold=True, color="FF0000")
    ws["A12"] = "konec"
    wb.save(path)


def main(argv):
    if len(argv) == 4 and argv[1] == "read":
        json.dump(read(argv[2], argv[3]), sys.stdout, ensure_ascii=False)
        return 0
    if len(argv) == 4 and argv[1] == "fixture":
        fixture(argv[2], argv[3])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
