// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/column_kind.h"

#include "masterdata/masterdata_texts.h"
#include "masterdata/number_text.h"

namespace quilm {

// Turns the text typed for a column into the value to store, chosen by the column's kind. Three
// outcomes stay apart: a value, a null QVariant for a blank text, and nullopt for a text that does
// not fit. A text column keeps even a blank text as it was typed.
std::optional<QVariant> typed_value(column_kind kind, const QString& text) {
    if (text.trimmed().isEmpty() && kind != column_kind::text) {
        return QVariant();
    }
    switch (kind) {
    case column_kind::text:
        return QVariant(text);
    case column_kind::whole_number:
        if (const auto value = read_whole_number(text)) {
            return QVariant(*value);
        }
        return std::nullopt;
    case column_kind::number:
        if (const auto value = read_number(text)) {
            return QVariant(*value);
        }
        return std::nullopt;
    case column_kind::yes_no: {
        const QString answer = text.trimmed();
        // Blanks around the answer and its letter case do not matter: with the untranslated texts
        // " ANO " and "1" both give true, while "a" matches neither answer and ends in nullopt.
        if (answer.compare(masterdata_text::yes(), Qt::CaseInsensitive) == 0 || answer == u"1") {
            return QVariant(true);
        }
        if (answer.compare(masterdata_text::no(), Qt::CaseInsensitive) == 0 || answer == u"0") {
            return QVariant(false);
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace quilm
