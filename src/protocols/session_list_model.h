// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>

namespace quilm {

class query_result;

// The session list as the grid shows it: Czech column titles, the start as a date and time of
// the regional settings, and sorting by any column on its stored value (a date as a date, a
// count as a number).
class session_list_model final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit session_list_model(query_result& rows, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The reference of a row of this model.
    QString reference_at(int row) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString column_name(int section) const;

    query_result& rows_;
};

} // namespace quilm
