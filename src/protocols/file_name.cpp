// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/file_name.h"

namespace quilm {
namespace {

constexpr QChar replacement = u'_';

bool changes_the_path(QChar c) {
    return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

} // namespace

QString safe_file_name(const QString& reference) {
    QString name = reference;
    for (QChar& c : name) {
        if (changes_the_path(c))
            c = replacement;
    }
    if (name == u"." || name == u"..")
        name.fill(replacement);
    return name;
}

QString protocol_file_path(const QString& path_xls, const QString& reference) {
    return path_xls + safe_file_name(reference) + QStringLiteral(".xlsx");
}

} // namespace quilm
