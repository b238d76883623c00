// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/record_grid.h"

#include "masterdata/dataset_actions.h"
#include "masterdata/value_delegate.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace quilm {

// The table's rows under the grid's headings.
class shown_columns_model : public QIdentityProxyModel {
public:
    shown_columns_model(std::vector<record_grid::column> columns, QObject* parent)
        : QIdentityProxyModel(parent)
        , columns_(std::move(columns)) {}

    const std::vector<record_grid::column>& columns() const { return columns_; }

    // The table's column of a shown column; -1 when the table has none of that name.
    int table_column(const record_grid::column& shown) const {
        return static_cast<const QSqlTableModel*>(sourceModel())->record().indexOf(shown.name);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            for (const auto& shown : columns_) {
                if (table_column(shown) == section) {
                    return shown.title;
                }
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    std::vector<record_grid::column> columns_;
};

record_grid::record_grid(dataset_actions& actions, std::vector<column> columns, cells editing,
                         QWidget* parent)
    : QTableView(parent)
    , actions_(actions)
    , shown_(new shown_columns_model(std::move(columns), this)) {
    shown_->setSourceModel(actions_.dataset().model());
    setModel(shown_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(editing == cells::editable ? QAbstractItemView::SelectItems
                                                    : QAbstractItemView::SelectRows);
    // A cell is edited when the operator types into it, presses F2 or clicks it again; merely
    // moving onto a cell keeps the arrow keys for moving.
    setEditTriggers(editing == cells::editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    setItemDelegate(new value_delegate(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);

    // The table may have been read before the grid exists (the data module opens it at start);
    // every later reading resets the model.
    arrange_columns();
    connect(shown_, &QAbstractItemModel::modelReset, this, &record_grid::arrange_columns);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &record_grid::choose_row);
    connect(&actions_.dataset(), &table_dataset::changed, this, &record_grid::follow_dataset);
}

record_grid::~record_grid() = default;

int record_grid::table_row(const QModelIndex& index) const {
    return shown_->mapToSource(index).row();
}

QModelIndex record_grid::grid_index(int row, int grid_column) const {
    return shown_->index(row, grid_column);
}

void record_grid::arrange_columns() {
    const auto& columns = shown_->columns();
    if (columns.empty()) {
        return;
    }
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < shown_->columnCount(); ++c) {
        header->setSectionHidden(c, true);
    }
    // Every heading is shown whole; the filling column gets what is left of the grid's width.
    int place = 0;
    for (const auto& shown : columns) {
        const int c = shown_->table_column(shown);
        if (c >= 0) {
            header->setSectionHidden(c, false);
            header->setSectionResizeMode(c, shown.fills ? QHeaderView::Stretch
                                                        : QHeaderView::ResizeToContents);
            header->moveSection(header->visualIndex(c), place++);
        }
    }
}

void record_grid::follow_dataset() {
    following_ = true;
    const int row = actions_.dataset().current_row();
    if (row < 0) {
        selectionModel()->clear();
    } else if (!currentIndex().isValid() || table_row(currentIndex()) != row) {
        const int column = currentIndex().isValid() ? currentIndex().column()
                                                    : horizontalHeader()->logicalIndex(0);
        const QModelIndex target = grid_index(row, column);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                      (selectionBehavior() == SelectRows
                                                           ? QItemSelectionModel::Rows
                                                           : QItemSelectionModel::NoUpdate));
        scrollTo(target);
    }
    following_ = false;
}

void record_grid::mousePressEvent(QMouseEvent* event) {
    const QScopedValueRollback choosing(choosing_, true);
    QTableView::mousePressEvent(event);
}

void record_grid::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback choosing(choosing_, true);
    QTableView::keyPressEvent(event);
}

void record_grid::choose_row(const QModelIndex& current) {
    // The current index also moves when the model drops or adds rows, in the middle of the
    // dataset's own work; only the operator's choice moves the dataset.
    if (!choosing_ || following_ || !current.isValid()) {
        return;
    }
    // Posting the row left re-reads the table, which moves the current index again.
    choosing_ = false;
    const int row = table_row(current);
    actions_.run([&] { actions_.dataset().set_current_row(row); });
    follow_dataset();
}

} // namespace quilm
