// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTableView>
#include <vector>

namespace quilm {

class dataset_actions;
class shown_columns_model;

// A grid over the rows of a table dataset whose current row is the dataset's: choosing a row in
// the grid moves the dataset (which posts a pending change first), and every move of the
// dataset shows in the grid. A move the dataset refuses (a pending row that cannot be posted)
// puts the grid back on the dataset's row.
class record_grid : public QTableView {
    Q_OBJECT
public:
    struct column {
        QString name;       // the table's column, matched without regard to case
        QString title;      // the grid's heading
        bool fills = false; // takes the width the others leave; they are as wide as they need
    };
    enum class cells { read_only, editable };

    // columns: the columns shown, in this order, with their headings; none shows every column
    // the table holds under its own name.
    record_grid(dataset_actions& actions, std::vector<column> columns, cells editing,
                QWidget* parent = nullptr);
    ~record_grid() override;

    // The table row of a grid index and the other way round.
    int table_row(const QModelIndex& index) const;
    QModelIndex grid_index(int table_row, int column) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange_columns();
    void follow_dataset();
    void choose_row(const QModelIndex& current);

    dataset_actions& actions_;
    shown_columns_model* shown_;
    bool following_ = false;
    bool choosing_ = false; // the operator is choosing a cell with the mouse or the keyboard
};

} // namespace quilm
