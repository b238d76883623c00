#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the default protocol template protokol.xlsx: the sheet "Protokol" with the protocol's
fixed Czech texts, styled empty value cells where the program writes, and print settings.

The program writes the cells named in VALUE_CELLS; everything else here is the template's own.
The picture of the graph is placed 500 points below the top edge, so the rows above it hold the
whole text of the protocol and the page is laid out for text above and picture below.

The figures of the rules for prepackages (count under T2, s, share under T1, Cpk, the verdict
and its reason) and the histogram picture go where the workbook's defined names E_RULE_NAMES
point; a template without those names gets neither.

Run from anywhere:  python3 resources/make_protocol_template.py
It writes resources/protokol.xlsx, which the build compiles into the program as a resource; the
program installs it when the template is missing.
"""

import datetime
import io
import pathlib
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.page import PageMargins

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = "Arial"
ROW_HEIGHT = 13.2  # points; with the taller title rows the text ends above 500 points
LAST_PRINT_ROW = 75  # the graph picture ends at 720 points, the histogram below it in row 72,
# then the records' rows
HISTOGRAM_ROW = 56  # the histogram's top-left cell, just below the graph picture

thin = Side(style="thin", color="808080")
medium = Side(style="medium", color="000000")
label_font = Font(name=FONT, size=9)
value_font = Font(name=FONT, size=9, bold=True)
section_font = Font(name=FONT, size=10, bold=True)
section_fill = PatternFill("solid", fgColor="DDE4EE")
value_border = Border(bottom=thin)
right = Alignment(horizontal="right", vertical="center")
left = Alignment(horizontal="left", vertical="center")
centre = Alignment(horizontal="center", vertical="center")

# Texts before the value cell, by the value cell they name.
PRODUCT_LABELS = {
    "B6": "Kód EAN:",
    "B7": "Qn:",
    "B8": "Tára:",
    "B9": "PZO:",
    "B10": "Reference:",
    "B11": "Šarže:",
    "B12": "Velikost šarže:",
    "B13": "Pracovník:",
    "B14": "Směna:",
    "B15": "Váha:",
}
CONTINUOUS_LABELS = {
    "H6": "Počet vážení:",
    "H7": "Průměr vážení Qn:",
    "H8": "Odchylka průměru-Qn:",
    "H9": "Počet vážení pod PZO:",
    "H10": "Min. hodnota:",
    "H11": "Max. hodnota:",
    "H12": "Počet korekcí:",
    "H13": "Začátek vážení:",
    "H14": "Konec vážení:",
    "H15": "Celkový čas vážení:",
}
SAMPLE_LABELS = ["Počet vážení:", "Počet balení pod PZO:", "Zamítací kritérium: >=", "Vyhovuje:"]
MEAN_LABELS = {
    "C27": "S =",
    "C28": "Podmínka 'e' (Qn - k·S):",
    "C29": "Průměr balení:",
    "C30": "Průměr balení >= podmínka 'e':",
}

# The figures of the rules for prepackages: label, value cell, defined name.
E_RULE_LABELS = [
    ("Počet vážení pod T2:", "H28", "e_pod_T2"),
    ("Směrodatná odchylka s:", "H29", "e_smerodatna_odchylka"),
    ("Podíl pod T1:", "H30", "e_podil_pod_T1"),
    ("Cpk vůči T1:", "H31", "e_Cpk"),
    ("Hodnocení ℮:", "H32", "e_hodnoceni"),
]
E_REASON_CELLS = "G33:H34"  # the reason of the verdict, on two lines
E_RULE_NAMES = {name: f"Protokol!${ref[0]}${ref[1:]}" for _, ref, name in E_RULE_LABELS}
E_RULE_NAMES["e_duvod"] = "Protokol!$G$33"
E_RULE_NAMES["e_histogram"] = f"Protokol!$A${HISTOGRAM_ROW}"

# Below the histogram: whether the records were intact, the session's last seal and the program
# that printed the protocol: label, value cell, defined name.
RECORDS_LABELS = [
    ("Kontrola záznamů:", "B73", "zaznamy_kontrola"),
    ("Poslední pečeť relace:", "B74", "zaznamy_pecet"),
    ("Program:", "B75", "program_identita"),
]

# Every cell the program writes; they are styled here and left empty.
VALUE_CELLS = (
    ["A3"] + list(PRODUCT_LABELS) + ["D19"] + list(CONTINUOUS_LABELS) + ["B34"]
    + ["C22", "C23", "C24", "C25", "H22", "H23", "H24", "H25"]
    + list(MEAN_LABELS) + ["C32", "C33"]
    + [ref for _, ref, _ in E_RULE_LABELS]
    + [ref for _, ref, _ in RECORDS_LABELS]
)
INTEGER_CELLS = {"B12", "B14", "D19", "H6", "H9", "C23", "C24", "H23", "H24", "H28"}
VERDICT_CELLS = {"C25", "H25", "C30", "H32"}


def section(ws, cell_range, text):
    first = cell_range.split(":")[0]
    ws.merge_cells(cell_range)
    ws[first] = text
    for row in ws[cell_range]:
        for cell in row:
            cell.font = section_font
            cell.fill = section_fill
            cell.border = Border(bottom=medium)
            cell.alignment = left


def label(ws, ref, text):
    ws[ref] = text
    ws[ref].font = label_font
    ws[ref].alignment = left


def value_cell(ws, ref):
    cell = ws[ref]
    cell.font = value_font
    cell.border = value_border
    cell.alignment = centre if ref in VERDICT_CELLS else right
    if ref in INTEGER_CELLS:
        cell.number_format = "0"


def build():
    wb = Workbook()
    ws = wb.active
    ws.title = "Protokol"
    wb.properties.creator = "Quilm"
    wb.properties.title = "Protokol o kontrole hmotnosti balení"
    stamp = datetime.datetime(2026, 1, 1)
    wb.properties.created = stamp
    wb.properties.modified = stamp

    for column, width in zip("ABCDEFGH", [24, 22, 13, 9, 2, 2, 22, 17]):
        ws.column_dimensions[column].width = width
    ws.sheet_format.defaultRowHeight = ROW_HEIGHT
    ws.sheet_format.customHeight = True
    for row in range(1, LAST_PRINT_ROW + 1):
        ws.row_dimensions[row].height = ROW_HEIGHT
    ws.row_dimensions[1].height = 24
    ws.row_dimensions[2].height = 8
    ws.row_dimensions[3].height = 20
    ws.row_dimensions[32].height = 18

    ws.merge_cells("A1:H1")
    ws["A1"] = "PROTOKOL O KONTROLE HMOTNOSTI BALENÍ"
    ws["A1"].font = Font(name=FONT, size=14, bold=True)
    ws["A1"].alignment = centre
    ws.merge_cells("A3:H3")
    ws["A3"].font = Font(name=FONT, size=12, bold=True)
    ws["A3"].alignment = centre
    ws["A3"].border = Border(bottom=medium)

    section(ws, "A5:B5", "Základní hodnoty výrobku")
    for ref, text in PRODUCT_LABELS.items():
        label(ws, "A" + ref[1:], text)
    section(ws, "G5:H5", "Hodnoty průběžného vážení")
    for ref, text in CONTINUOUS_LABELS.items():
        label(ws, "G" + ref[1:], text)

    section(ws, "A17:H17", "Hodnoty vážení statistické přejímky (nedestruktivní zkouška)")
    ws.merge_cells("A19:C19")
    label(ws, "A19", "Dávka - max. hod. produkce:")
    section(ws, "A21:C21", "Výběr č. 1")
    section(ws, "G21:H21", "Výběr č. 2")
    for offset, text in enumerate(SAMPLE_LABELS):
        row = 22 + offset
        ws.merge_cells(f"A{row}:B{row}")
        label(ws, f"A{row}", text)
        label(ws, f"G{row}", text)
    for ref, text in MEAN_LABELS.items():
        row = ref[1:]
        ws.merge_cells(f"A{row}:B{row}")
        label(ws, f"A{row}", text)
    ws.merge_cells("A32:B32")
    ws["A32"] = "Výsledek statistické přejímky:"
    ws["A32"].font = section_font
    ws["A32"].alignment = left

    section(ws, "G27:H27", "Pravidla ℮ průběžného vážení")
    for text, ref, _ in E_RULE_LABELS:
        label(ws, "G" + ref[1:], text)
    ws.merge_cells(E_REASON_CELLS)
    reason = ws[E_REASON_CELLS.split(":")[0]]
    reason.font = value_font
    reason.alignment = Alignment(horizontal="right", vertical="top", wrap_text=True)
    for name, text in E_RULE_NAMES.items():
        wb.defined_names.append(DefinedName(name, attr_text=text))
    for text, ref, name in RECORDS_LABELS:
        row = ref[1:]
        label(ws, "A" + row, text)
        ws.merge_cells(f"B{row}:H{row}")
        wb.defined_names.append(DefinedName(name, attr_text=f"Protokol!$B${row}"))

    label(ws, "A34", "Datum a čas vytištění:")
    label(ws, "A36", "Kontroloval (jméno, podpis):")
    for column in "BCD":
        ws[f"{column}36"].border = Border(bottom=thin)
    label(ws, "G36", "Schválil:")
    ws["H36"].border = Border(bottom=thin)

    for ref in VALUE_CELLS:
        value_cell(ws, ref)
    ws["A3"].alignment = centre
    ws["B34"].alignment = left
    ws["C32"].font = Font(name=FONT, size=11, bold=True)
    ws["C32"].alignment = centre
    # Why a protocol ends NOK, under its mark.
    ws.merge_cells("C33:E33")
    ws["C33"].alignment = Alignment(horizontal="left", vertical="center", shrink_to_fit=True)
    for _, ref, _ in RECORDS_LABELS:
        ws[ref].alignment = left
    ws["B75"].font = Font(name=FONT, size=7)

    ws.print_area = f"A1:H{LAST_PRINT_ROW}"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = ws.ORIENTATION_PORTRAIT
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 1
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.print_options.horizontalCentered = True
    ws.page_margins = PageMargins(left=0.5, right=0.5, top=0.6, bottom=0.6, header=0.3, footer=0.3)
    ws.oddFooter.center.text = "Strana &P z &N"
    ws.oddFooter.center.size = 8
    ws.sheet_view.showGridLines = False
    return wb


def main():
    buffer = io.BytesIO()
    build().save(buffer)
    (ROOT / "resources" / "protokol.xlsx").write_bytes(buffer.getvalue())
    return 0


if __name__ == "__main__":
    sys.exit(main())
