// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

class QSqlQuery;

namespace quilm {

// The rows of one query result held in memory, read-only; a grid can show it as it is.
class query_result final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the content with every row of an executed query (read forward once).
    void load(QSqlQuery& query);
    // Replaces the content with rows already read: cells holds names.size() values per row.
    void assign(QStringList names, std::vector<QVariant> cells);
    // Empties the result and frees its memory.
    void clear();

    int rows() const { return columns() == 0 ? 0 : static_cast<int>(cells_.size()) / columns(); }
    int columns() const { return static_cast<int>(names_.size()); }
    const QStringList& names() const { return names_; }
    const QVariant& cell(int row, int column) const { return cells_[index_of(row, column)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::size_t index_of(int row, int column) const {
        return static_cast<std::size_t>(row) * names_.size() + static_cast<std::size_t>(column);
    }

    QStringList names_;
    std::vector<QVariant> cells_;
};

} // namespace quilm
