// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/value_delegate.h"

#include "core/formats.h"
#include "masterdata/masterdata_texts.h"
#include "masterdata/number_text.h"
#include "widgets/dialogs.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlTableModel>

namespace quilm {
namespace {

// The table model under the grid's model and the index in it.
std::pair<const QSqlTableModel*, QModelIndex> table_index(const QModelIndex& index) {
    // Each pass steps one proxy down, so any number of stacked proxies is allowed. The cast gives
    // null for an index without a model, which ends the loop. The returned table is null when the
    // lowest model is no QSqlTableModel, and callers have to check it.
    QModelIndex source = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model())) {
        source = proxy->mapToSource(source);
    }
    return {qobject_cast<const QSqlTableModel*>(source.model()), source};
}

// A null is shown as an empty text, which keeps it apart from a stored no.
QString yes_no_text(const QVariant& value) {
    return value.isNull() ? QString()
                          : (value.toBool() ? masterdata_text::yes() : masterdata_text::no());
}

QString refusal_text(column_kind kind, const QString& column, const QString& text) {
    switch (kind) {
    case column_kind::whole_number:
        return masterdata_text::not_a_whole_number(column, text);
    case column_kind::yes_no:
        return masterdata_text::not_a_yes_no(column, text);
    default:
        return masterdata_text::not_a_number(column, text);
    }
}

} // namespace

value_delegate::value_delegate(QWidget* parent)
    : QStyledItemDelegate(parent) {}

QString value_delegate::displayText(const QVariant& value, const QLocale& locale) const {
    // Only floating-point values take this path; integers, dates and texts keep the base class's
    // rendering for the locale.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        return format_short(value.toDouble());
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void value_delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base class has to run first: it fills in the text and the alignment that are then
    // replaced for some kinds.
    QStyledItemDelegate::initStyleOption(option, index);
    if (kind_of(index) == column_kind::yes_no) {
        option->text = yes_no_text(index.data(Qt::EditRole));
    }
    if (kind_of(index) == column_kind::number || kind_of(index) == column_kind::whole_number) {
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

QWidget* value_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    if (kind_of(index) == column_kind::yes_no) {
        auto* choice = new QComboBox(parent);
        // The order is fixed by setEditorData, which selects position 0 for true and 1 for false.
        choice->addItems({masterdata_text::yes(), masterdata_text::no()});
        return choice;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void value_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        choice->setCurrentIndex(value.toBool() ? 0 : 1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // setModelData compares the editor's text with value_text of the held value, so the editor
        // must be filled by the same function. With any other format an untouched cell could look
        // changed.
        edit->setText(value_text(value));
    }
}

// Compares the editor's text with the held value written the same way, and only a differing text
// is converted for the column's kind and stored.
void value_delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const QVariant held = index.data(Qt::EditRole);
    QString text;
    QString held_text;
    if (const auto* choice = qobject_cast<QComboBox*>(editor)) {
        text = choice->currentText();
        held_text = yes_no_text(held);
    } else if (const auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
        held_text = value_text(held);
    }
    // Opening and leaving a cell without typing is no change: the row stays as it was.
    if (text == held_text) {
        return;
    }
    const column_kind kind = kind_of(index);
    const auto value = typed_value(kind, text);
    // An empty result means the text does not fit the column. Returning before setData leaves the
    // model with the value it held.
    if (!value) {
        refuse(index, text);
        return;
    }
    model->setData(index, *value, Qt::EditRole);
}

// Called several times for each painted cell, so the kinds are kept and read again only when the
// table changes. Without a table model underneath, the column counts as text.
column_kind value_delegate::kind_of(const QModelIndex& index) const {
    const auto [table, source] = table_index(index);
    if (!table) {
        return column_kind::text;
    }
    // The count is compared as well as the name: kinds read while the table had 0 columns are
    // replaced once the same table has 6.
    if (table->tableName() != kinds_table_ ||
        static_cast<int>(kinds_.size()) != table->columnCount()) {
        kinds_table_ = table->tableName();
        kinds_ = column_kinds(*table);
    }
    const auto column = static_cast<std::size_t>(source.column());
    // The column is the table's own, not the grid's, as a proxy may arrange them differently. An
    // invalid index has column -1, which becomes a huge unsigned number, fails the comparison and
    // gives text.
    return column < kinds_.size() ? kinds_[column] : column_kind::text;
}

void value_delegate::refuse(const QModelIndex& index, const QString& text) const {
    // Asked of the grid's model with the grid's column number, so the message names the heading
    // the operator sees.
    const QString column = index.model()->headerData(index.column(), Qt::Horizontal).toString();
    const QString message = refusal_text(kind_of(index), column, text);
    // The editor is still closing: a modal box now would take its focus and commit it again.
    QPointer<QWidget> window = qobject_cast<QWidget*>(parent())->window();
    // The queued call runs on a later pass of the event loop, so the lambda holds a finished
    // message instead of the index or the editor. With the window as its context, the call is
    // dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        window,
        [window, message] {
            show_information(window, masterdata_text::bad_input_caption(), message);
        },
        Qt::QueuedConnection);
}

} // namespace quilm
