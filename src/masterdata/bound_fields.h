// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QLineEdit;

namespace quilm {

class table_dataset;

// Edit fields showing columns of a table dataset's current row. What the operator types stays
// in the field until write_typed() puts it into the row, so a command decides when a change
// counts; number fields are read in the default locale and stored as numbers, an empty number
// field as null. Every post of the row, wherever it comes from, first writes what was typed.
class bound_fields : public QObject {
    Q_OBJECT
public:
    enum class kind { text, number, whole_number };

    explicit bound_fields(table_dataset& dataset, QObject* parent = nullptr);

    // label names the field in messages.
    void bind(QLineEdit* edit, const QString& column, kind field_kind, const QString& label);

    // Shows the current row; empty fields without one.
    void show_row();
    // Writes every field whose text was changed since it was shown into the current row. All or
    // nothing: input_error names the first field that cannot be stored, and nothing is written.
    void write_typed();
    // The number a field holds as typed so far; input_error when it is empty or not a number.
    double typed_number(const QString& column) const;

private:
    struct field {
        QLineEdit* edit;
        QString column;
        kind field_kind;
        QString label;
        QString shown; // the text last shown from the row
    };

    const field& find(const QString& column) const;
    QVariant stored_value(const field& f) const;

    table_dataset& dataset_;
    std::vector<field> fields_;
    bool writing_ = false;
};

} // namespace quilm
