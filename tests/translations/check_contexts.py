#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs lupdate over the sources into a temporary .ts file and fails when a text would not be
found by the code that shows it: lupdate could not place a tr() call (a tr() in a free function
or in a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS), a context lupdate wrote is not one the
program looks texts up under, or a translate() call names its context or text through a variable,
which lupdate cannot read.

    check_contexts.py LUPDATE SOURCE_FOLDER...
"""

import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# What lupdate prints when all is well; any other line is a warning about a text.
INFORMATION = re.compile(r"^(Scanning directory '.*'\.\.\.|Updating '.*'\.\.\.|"
                         r"\s*Found \d+ source text\(s\) .*|)$")

QOBJECT_CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;{]*\{\s*Q_OBJECT\b")
DECLARED_CONTEXT = re.compile(r"\bQ_DECLARE_TR_FUNCTIONS\(\s*([\w:]+)\s*\)")
STRING = r'"(?:[^"\\]|\\.)*"'
TRANSLATE_CALL = re.compile(rf"\btranslate\(\s*({STRING}|[^,()]*)\s*,\s*({STRING}|[^,()]*)")
LITERAL = re.compile(rf"^{STRING}$")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)


def sources(folders):
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path, COMMENT.sub("", path.read_text(encoding="utf-8"))


def lupdate_contexts(lupdate, folders, faults):
    with tempfile.TemporaryDirectory() as folder:
        ts_file = pathlib.Path(folder) / "check.ts"
        run = subprocess.run([lupdate, "-no-obsolete", "-locations", "absolute", *folders,
                              "-ts", str(ts_file)], capture_output=True, text=True)
        if run.returncode != 0:
            faults.append(f"lupdate failed ({run.returncode}): {run.stderr.strip()}")
            return set()
        for line in (run.stdout + run.stderr).splitlines():
            if not INFORMATION.match(line):
                faults.append(f"lupdate: {line}")
        root = ElementTree.parse(ts_file).getroot()
        return {context.findtext("name") for context in root.iter("context")}


def looked_up_contexts(folders, faults):
    """The contexts the program uses at run time: the names of its Q_OBJECT classes (tr() of a
    class named quilm::x looks up under "quilm::x"), the names given to Q_DECLARE_TR_FUNCTIONS and
    the literal contexts of translate()."""
    classes, named = set(), set()
    for path, text in sources(folders):
        classes.update(QOBJECT_CLASS.findall(text))
        named.update(DECLARED_CONTEXT.findall(text))
        for context, source_text in TRANSLATE_CALL.findall(text):
            if LITERAL.match(context.strip()):
                named.add(context.strip()[1:-1])
            if not (LITERAL.match(context.strip()) and LITERAL.match(source_text.strip())):
                faults.append(f"{path}: translate({context}, {source_text}…) names its context "
                              "or text through a variable; lupdate cannot extract it")
    return classes, named


def main():
    lupdate, folders = sys.argv[1], sys.argv[2:]
    faults = []
    extracted = lupdate_contexts(lupdate, folders, faults)
    classes, named = looked_up_contexts(folders, faults)
    for context in sorted(extracted):
        if context not in named and context.rpartition("::")[2] not in classes:
            faults.append(f"context {context!r}: the program looks no text up under it")
    if not extracted:
        faults.append("lupdate found no texts")
    for fault in faults:
        print(fault)
    print(f"{len(extracted)} contexts, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
