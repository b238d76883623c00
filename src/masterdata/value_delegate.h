// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "masterdata/column_kind.h"

#include <QString>
#include <QStyledItemDelegate>
#include <vector>

class QSqlTableModel;

namespace quilm {

// Shows and edits the cells of a master-data grid: numbers with the locale's decimal separator
// and all their digits, yes/no columns as "Ano"/"Ne". A typed text that does not fit its column
// (a letter in a number column) is refused: the cell and the row keep what they held and the
// operator is told why, once the editor has closed.
class value_delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit value_delegate(QWidget* parent);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    column_kind kind_of(const QModelIndex& index) const;
    void refuse(const QModelIndex& index, const QString& text) const;

    // The kinds of the table shown last; read again when the grid shows another table.
    mutable QString kinds_table_;
    mutable std::vector<column_kind> kinds_;
};

} // namespace quilm
