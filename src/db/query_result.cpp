// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/query_result.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quilm {

// Holds a query result as one flat vector of cells, row after row, and shows it through Qt's table
// model interface. load(), assign() and clear() replace names and cells together between
// beginResetModel() and endResetModel(), so that attached views discard their old indexes. The
// overrides below answer from those same two members.
void query_result::load(QSqlQuery& query) {
    beginResetModel();
    names_.clear();
    cells_.clear();
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c) {
        names_.append(record.fieldName(c));
    }
    const int width = record.count();
    // A statement without result columns is not stepped, and rows() then gives 0 without dividing
    // by the width.
    if (width > 0) {
        while (query.next()) {
            for (int c = 0; c < width; ++c) {
                cells_.push_back(query.value(c));
            }
        }
    }
    endResetModel();
}

void query_result::assign(QStringList names, std::vector<QVariant> cells) {
    beginResetModel();
    names_ = std::move(names);
    cells_ = std::move(cells);
    endResetModel();
}

void query_result::clear() {
    beginResetModel();
    names_.clear();
    cells_ = {};
    endResetModel();
}

int query_result::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rows();
}

int query_result::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns();
}

QVariant query_result::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    // With three columns, row 2 and column 1 give cell 2 * 3 + 1 = 7.
    return cell(index.row(), index.column());
}

QVariant query_result::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section < columns() ? QVariant(names_[section]) : QVariant();
    }
    // Row headings count from 1, rows from 0.
    return section + 1;
}

} // namespace quilm
