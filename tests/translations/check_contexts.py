#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs lupdate over the sources into a temporary .ts file and fails when a text would not be
found by the code that shows it: lupdate could not place a tr() call (a tr() in a free function
or in a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS), a context lupdate wrote is not one the
program looks texts up under, a translate() call names its context or text through a variable,
which lupdate cannot read, or a Czech text in the code is not extracted at all.

    check_contexts.py LUPDATE SOURCE_FOLDER... [--data FILE...]

The files after --data hold Czech data rather than texts (demo rows for the database); they are
scanned by lupdate but their Czech literals need no translation.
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
COMMENT_OR_STRING = re.compile(rf"//[^\n]*|/\*.*?\*/|({STRING})", re.DOTALL)
# A letter of Czech beyond ASCII (á č ď é ě í ň ó ř š ť ú ů ý ž and capitals).
CZECH_LETTER = re.compile("[\u00c0-\u017f]")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def without_comments(text):
    return COMMENT_OR_STRING.sub(lambda m: m.group(1) or " ", text)


def sources(folders):
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path, without_comments(path.read_text(encoding="utf-8"))


def unescaped(literal):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), literal[1:-1])


def lupdate_contexts(lupdate, folders, faults):
    with tempfile.TemporaryDirectory() as folder:
        ts_file = pathlib.Path(folder) / "check.ts"
        run = subprocess.run([lupdate, "-no-obsolete", "-locations", "absolute", *folders,
                              "-ts", str(ts_file)], capture_output=True, text=True)
        if run.returncode != 0:
            faults.append(f"lupdate failed ({run.returncode}): {run.stderr.strip()}")
            return set(), []
        for line in (run.stdout + run.stderr).splitlines():
            if not INFORMATION.match(line):
                faults.append(f"lupdate: {line}")
        root = ElementTree.parse(ts_file).getroot()
        contexts = {context.findtext("name") for context in root.iter("context")}
        # Where each text was found: file, line of the call, the text.
        texts = []
        for message in root.iter("message"):
            for location in message.iter("location"):
                path = (ts_file.parent / location.get("filename")).resolve()
                texts.append((path, int(location.get("line")), message.findtext("source")))
        return contexts, texts


# How many lines a text split over several literals may run on after its call's line.
TEXT_LINES = 6


def untranslated_texts(folders, data_files, texts, faults):
    """Czech literals that lupdate did not extract where they stand: no extracted text of the
    same file, from a call on the literal's line or a few lines above, contains it (each piece
    of a text split over several literals is part of it)."""
    data = {pathlib.Path(name).resolve() for name in data_files}
    for path, text in sources(folders):
        if path.resolve() in data:
            continue
        here = [(line, source) for file, line, source in texts if file == path.resolve()]
        for match in re.finditer(STRING, text):
            literal = unescaped(match.group(0))
            line = text.count("\n", 0, match.start()) + 1
            if CZECH_LETTER.search(literal) and not any(
                    0 <= line - at <= TEXT_LINES and literal in source for at, source in here):
                faults.append(f"{path}:{line}: {match.group(0)} is not extracted: not in tr()")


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
    lupdate, arguments = sys.argv[1], sys.argv[2:]
    split = arguments.index("--data") if "--data" in arguments else len(arguments)
    folders, data_files = arguments[:split], arguments[split + 1:]
    faults = []
    extracted, texts = lupdate_contexts(lupdate, folders, faults)
    classes, named = looked_up_contexts(folders, faults)
    untranslated_texts(folders, data_files, texts, faults)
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
