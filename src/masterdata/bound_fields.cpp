// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/bound_fields.h"

#include "db/table_dataset.h"
#include "masterdata/input_error.h"
#include "masterdata/masterdata_texts.h"
#include "masterdata/number_text.h"
#include "widgets/dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace quilm {

// Keeps line edits and the dataset's current row in step. A change in the dataset fills the edits
// through show_row(), which also remembers each text shown; before a post, write_typed() compares
// the edits with those texts and stores only what differs. bind() has to register an edit before
// either direction covers it. The hook given to the dataset holds a QPointer, so it does nothing
// once this object is destroyed.
bound_fields::bound_fields(table_dataset& dataset, QObject* parent)
    : QObject(parent)
    , dataset_(dataset) {
    // Anyone may move the dataset (the main window's pickers do too); a failure to show the row
    // must not travel back into them.
    connect(&dataset_, &table_dataset::changed, this, [this] {
        if (!writing_) {
            guarded([this] { show_row(); });
        }
    });
    // Whoever posts the row, this window or a move from elsewhere (START finding its product),
    // posts what the operator typed.
    dataset_.set_before_post([fields = QPointer<bound_fields>(this)] {
        if (fields) {
            fields->write_typed();
        }
    });
}

void bound_fields::bind(QLineEdit* edit, const QString& column, kind field_kind,
                        const QString& label) {
    if (field_kind == kind::number) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    fields_.push_back({edit, column, field_kind, label, {}});
}

void bound_fields::show_row() {
    // Without a current row the edits are blanked, and the remembered text with them.
    const bool has_row = dataset_.is_open() && dataset_.current_row() >= 0;
    for (field& f : fields_) {
        f.shown = has_row ? value_text(dataset_.value(f.column)) : QString();
        f.edit->setText(f.shown);
    }
}

void bound_fields::write_typed() {
    if (!dataset_.is_open() || dataset_.current_row() < 0) {
        return;
    }
    // Every conversion happens before the first set_value(), so one unreadable number throws while
    // the dataset is still untouched.
    std::vector<std::pair<QString, QVariant>> changes;
    for (const field& f : fields_) {
        if (f.edit->text() != f.shown) {
            changes.emplace_back(f.column, stored_value(f));
        }
    }
    if (changes.empty()) {
        return;
    }
    {
        // Keeps the changed handler from refilling the edits halfway through the loop; the guard
        // lowers the flag even when set_value() throws.
        writing_ = true;
        struct reset {
            bool& flag;
            ~reset() { flag = false; }
        } done{writing_};
        for (const auto& [column, value] : changes) {
            dataset_.set_value(column, value);
        }
    }
    // Remembers the stored values' text as shown, so a second call finds nothing to write.
    show_row();
}

double bound_fields::typed_number(const QString& column) const {
    const field& f = find(column);
    if (f.edit->text().trimmed().isEmpty()) {
        throw input_error(masterdata_text::missing_number(f.label));
    }
    return stored_value(f).toDouble();
}

// The column must have been bound.
const bound_fields::field& bound_fields::find(const QString& column) const {
    return *std::find_if(fields_.begin(), fields_.end(),
                         [&](const field& f) { return f.column == column; });
}

QVariant bound_fields::stored_value(const field& f) const {
    const QString text = f.edit->text();
    if (f.field_kind == kind::text) {
        return text;
    }
    // Clearing a numeric field stores null, not 0; a text field stores its empty string.
    if (text.trimmed().isEmpty()) {
        return QVariant();
    }
    if (f.field_kind == kind::whole_number) {
        const auto number = read_whole_number(text);
        if (!number) {
            throw input_error(masterdata_text::not_a_whole_number(f.label, text));
        }
        return *number;
    }
    const auto number = read_number(text);
    if (!number) {
        throw input_error(masterdata_text::not_a_number(f.label, text));
    }
    return *number;
}

} // namespace quilm
