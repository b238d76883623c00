// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/file_name.h"

namespace quilm {
namespace {

// Characters that would change the path or make the name awkward to handle: separators (also
// the other platform's), control characters, and "%" itself, so that the encoding can be read
// back and no two references meet in one name.
bool needs_encoding(QChar c) {
    return c == u'/' || c == u'\\' || c == u'%' || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

void append_encoded(QString& name, QChar c) {
    name += u'%';
    name += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString safe_file_name(const QString& reference) {
    if (reference.isEmpty()) {
        return QStringLiteral("%"); // no other reference gives a lone "%"
    }
    QString name;
    name.reserve(reference.size());
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QChar c = reference[i];
        // A leading dot would hide the file, and "." or ".." would name a folder.
        if (needs_encoding(c) || (i == 0 && c == u'.')) {
            append_encoded(name, c);
        } else {
            name += c;
        }
    }
    return name;
}

QString protocol_file_path(const QString& path_xls, const QString& reference) {
    return path_xls + safe_file_name(reference) + QStringLiteral(".xlsx");
}

} // namespace quilm
