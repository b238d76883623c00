#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_contexts.py on a small source folder: it fails on a Czech text left out of tr(), with
or without diacritics, and passes names, statements and texts in tr().

    check_contexts_test.py LUPDATE CHECK_CONTEXTS
"""

import pathlib
import subprocess
import sys
import tempfile

# The translation the vocabulary comes from: Czech texts and their English.
TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="cs_CZ">
<context><name>sample</name>
<message><source>počet vážení</source><translation>weighings</translation></message>
<message><source>gramy</source><translation>grams</translation></message>
<message><source>Min. hodnota:</source><translation>Min. value:</translation></message>
<message><source>NE</source><translation>NO</translation></message>
<message><source>%1  z  %2</source><translation>%1  of  %2</translation></message>
<message><source>Reference</source><translation>Reference</translation></message>
</context>
</TS>
"""

SCHEMA = 'constexpr const char* table = R"sql(CREATE TABLE osoby (Funkce TEXT, hodnota REAL))sql";\n'

# A literal in the code | whether the check must report it
CASES = [
    ('QStringLiteral("gramy")', True),
    ('QStringLiteral("Min. hodnota:")', True),
    ('QStringLiteral("NE")', True),
    ('QStringLiteral("  z  ")', True),
    ('QStringLiteral("počet vážení")', True),
    ('QStringLiteral("v\\u00fdpadek")', True),
    ('context::tr("gramy")', False),
    ('QStringLiteral("Reference")', False),            # the same word in English
    ('QStringLiteral("Funkce")', False),               # a column of the schema
    ('QStringLiteral("select hodnota from osoby")', False),
    ('QStringLiteral("Graf_2")', False),              # an object name
    ('QStringLiteral("XLS_INI/gramy.ini")', False),   # a path
    ('QStringLiteral("-v")', False),                  # an option
]


def run_check(lupdate, check, literal):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "src").mkdir()
        (root / "src" / "schema.h").write_text(SCHEMA, encoding="utf-8")
        (root / "src" / "sample.cpp").write_text(
            "#include <QCoreApplication>\n"
            "struct context {\n    Q_DECLARE_TR_FUNCTIONS(sample)\n};\n"
            "QString caption() { return context::tr(\"Reference\"); }\n"
            f"QString text() {{ return {literal}; }}\n", encoding="utf-8")
        (root / "quilm_en.ts").write_text(TS, encoding="utf-8")
        run = subprocess.run([sys.executable, check, lupdate, "quilm_en.ts", "src"], cwd=root,
                             capture_output=True, text=True)
        return "sample.cpp:6:" in run.stdout, run.stdout


def main():
    lupdate, check = sys.argv[1], str(pathlib.Path(sys.argv[2]).resolve())
    failures = 0
    for literal, reported in CASES:
        got, output = run_check(lupdate, check, literal)
        if got != reported:
            failures += 1
            print(f"FAILED: {literal}: reported {got}, expected {reported}\n{output}")
    print(f"{len(CASES)} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
