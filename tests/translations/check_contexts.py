#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs lupdate over the sources into a temporary .ts file and fails when a text would not be
found by the code that shows it: lupdate could not place a tr() call (a tr() in a free function
or in a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS), a context lupdate wrote is not one the
program looks texts up under, a translate() call names its context or text through a variable,
which lupdate cannot read, or a Czech text in the code is not extracted at all.

    check_contexts.py LUPDATE TS_FILE SOURCE_FOLDER... [--data FILE...]

A Czech text is a literal with a Czech letter beyond ASCII, or one with a word that only the
Czech side of the translation TS_FILE has ("gramy", "NE", "Min. hodnota:", "0 z 50" are Czech
without a háček); a literal that is a name rather than a text (a database table or column, a
key, a path, an SQL statement) is not one.

The files after --data hold Czech data rather than texts (demo rows for the database, the
terminals' own display texts, the name a session is stored under); they are scanned by lupdate but their literals need no
translation.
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
# A word of a text, and what makes a literal a name or a statement rather than a text.
WORD = re.compile(r"[^\W\d_]+")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
PATH_LIKE = re.compile(r"^:?[\w.-]*(/[\w.-]*)+$|^[\w-]+\.\w{1,4}$|^--?[\w-]+$")
SQL = re.compile(r"\b(select|insert|update|delete|from|where|values|order by|and|"
                 r"create (table|index|trigger|function|role|view)|execute function)\b"
                 r"|:\w|^\w+_\w+\s*[=<>]", re.IGNORECASE)
BOUND_NAME = re.compile(r":(\w+)")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def without_comments(text):
    return COMMENT_OR_STRING.sub(lambda m: m.group(1) or " ", text)


def sources(folders):
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path, without_comments(path.read_text(encoding="utf-8"))


def unescaped(literal):
    def character(match):
        if match.group(1):
            return chr(int(match.group(1), 16))
        return ESCAPES.get(match.group(2), match.group(0))
    return re.sub(r"\\u([0-9a-fA-F]{4})|\\(.)", character, literal[1:-1])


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


def czech_words(ts_file):
    """The words of the Czech texts in the translation that none of its English texts has:
    "hmotnost", "gramy", "ne", but not "qn", "reference" or "ok"."""
    root = ElementTree.parse(ts_file).getroot()
    czech, english = set(), set()
    for message in root.iter("message"):
        czech.update(w.lower() for w in WORD.findall(message.findtext("source") or ""))
        english.update(w.lower() for w in WORD.findall(message.findtext("translation") or ""))
    return czech - english


def is_name(literal, names):
    """A literal that names something rather than says something: a table or column of the
    database (a word of the schema files) or a list of them, a parameter bound in the same file,
    an object name (an identifier with a digit or an underscore), a path or an option, a
    statement."""
    words = re.findall(r"\w+", literal)
    return ((IDENTIFIER.match(literal) and re.search(r"[\d_]", literal))
            or (words and all(w.lower() in names or "_" in w for w in words)
                and re.match(r"^[\w, ]*$", literal))
            or PATH_LIKE.match(literal) or SQL.search(literal))


def is_czech(literal, words, names):
    if CZECH_LETTER.search(literal):
        return True
    return (any(w.lower() in words for w in WORD.findall(literal))
            and not is_name(literal, names))


def schema_names(folders):
    """The words of the database's schema statements (db/schema*.h): its tables and columns."""
    names = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("schema*.h"):
            names.update(w.lower() for w in re.findall(r"\w+", path.read_text(encoding="utf-8")))
    return names


def untranslated_texts(folders, data_files, texts, words, faults):
    """Czech literals that lupdate did not extract where they stand: no extracted text of the
    same file, from a call on the literal's line or a few lines above, contains it (each piece
    of a text split over several literals is part of it)."""
    data = {pathlib.Path(name).resolve() for name in data_files}
    schema = schema_names(folders)
    for path, text in sources(folders):
        if path.resolve() in data:
            continue
        names = schema | {w.lower() for w in BOUND_NAME.findall(text)}
        here = [(line, source) for file, line, source in texts if file == path.resolve()]
        for match in re.finditer(STRING, text):
            literal = unescaped(match.group(0))
            line = text.count("\n", 0, match.start()) + 1
            if is_czech(literal, words, names) and not any(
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
    lupdate, ts_file, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    split = arguments.index("--data") if "--data" in arguments else len(arguments)
    folders, data_files = arguments[:split], arguments[split + 1:]
    faults = []
    extracted, texts = lupdate_contexts(lupdate, folders, faults)
    classes, named = looked_up_contexts(folders, faults)
    untranslated_texts(folders, data_files, texts, czech_words(ts_file), faults)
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
