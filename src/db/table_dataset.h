// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_change.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace quilm {

enum class dataset_state {
    inactive, // closed
    browse,   // no pending change
    edit,     // the current row is being changed
    insert,   // a new row is being entered
};

// A whole table with a current row, edited one row at a time: browse, then edit or insert,
// then post (write the row to the table) or cancel (drop the change). Leaving a row that is
// being changed posts it first. A grid and edit fields may be bound to model(); a change they
// make to the current row puts the dataset into edit state like set_value does.
// Failures throw database_error; a row whose post failed keeps its state and its values.
class table_dataset : public QObject {
    Q_OBJECT
public:
    // tables is the fixed list of tables the dataset may show; with one name the dataset shows
    // that table, with several none until set_table chooses one.
    table_dataset(const QSqlDatabase& db, const QStringList& tables, QObject* parent = nullptr);
    ~table_dataset() override;

    const QStringList& tables() const { return tables_; }
    QString table() const { return table_; }
    // Closes the dataset and points it at one of tables() (matched without regard to case);
    // database_error for any other name.
    void set_table(const QString& name);

    // Reads the table (no effect when open); the current row is the first.
    void open();
    // Drops the rows and any pending change.
    void close();
    bool is_open() const { return state_ != dataset_state::inactive; }
    dataset_state state() const { return state_; }

    int record_count() const;
    // The current row, 0 for the first; -1 when the table is empty or closed.
    int current_row() const { return row_; }
    // Moves to a row (a row chosen in a grid); clamped to the rows there are.
    void set_current_row(int row);
    void first();
    void prior();
    void next();
    void last();
    // At the first / last row after a move that could not go further (or with no rows).
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }

    // A new empty row at the current position, in insert state.
    void insert();
    // Edit state for the current row; no effect without a row or when already changing one.
    void edit();
    // Writes the pending row to the table; the posted row stays current.
    void post();
    // Drops the pending change; a new row disappears.
    void cancel();
    // Deletes the current row (a pending change is dropped first; a new row just disappears).
    void delete_row();

    // Finds the first row whose column holds exactly value and makes it current; false, with
    // the current row unchanged, when there is none.
    bool locate(const QString& column, const QVariant& value);

    // The index of a column, its name matched without regard to case; database_error when the
    // table has no such column.
    int column(const QString& name) const;
    // A value of the current row as edited so far; database_error without a current row.
    QVariant value(const QString& column) const;
    // Changes a value of the current row, entering edit state from browse.
    void set_value(const QString& column, const QVariant& value);

    // Runs at the start of every post, also the one a move or a search makes: edit fields put
    // what the operator typed into the row there. When it throws, nothing is posted.
    void set_before_post(std::function<void()> update_row) { before_post_ = std::move(update_row); }

    // Runs after every row the dataset wrote or deleted, with what changed in it (nothing runs
    // for a post that changed no value). What it throws reaches the caller of the post.
    void set_change_recorder(std::function<void(const row_change&)> record) {
        record_change_ = std::move(record);
    }

    // The rows for a grid (manual submit: changes reach the table only by post).
    QSqlTableModel* model() const { return model_.get(); }

signals:
    // The state, the current row or a value changed, or the rows were read again.
    void changed();

private:
    void require_row() const;
    void move_to(int row);
    // Writes a pending change to the table. Every move and search does this first, so that it
    // finds its row among the rows as they are stored.
    void post_pending();
    // post_pending(), and where the row that stood at `row` before it stands now.
    int post_pending_keeping(int row);
    void store_as_empty();
    // Writes the pending row to the table and makes the written row current.
    void write_row();
    void read_all();
    void submit_or_throw();
    int find_row(const QSqlRecord& record, int near) const;
    // The change from `before` (empty for a new row) to `after` (empty for a deleted one).
    row_change change_between(const QSqlRecord& before, const QSqlRecord& after) const;
    void record_change(const QSqlRecord& before, const QSqlRecord& after);
    void on_outside_change(const QModelIndex& top_left);

    QStringList tables_;
    QString table_;
    std::unique_ptr<QSqlTableModel> model_;
    std::function<void()> before_post_;
    std::function<void(const row_change&)> record_change_;
    // The rows as the table holds them, read with the model, so that a change knows the values
    // it replaced.
    std::vector<QSqlRecord> stored_;
    dataset_state state_ = dataset_state::inactive;
    int row_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    // Set while the dataset itself changes the model, so that only outside edits switch state.
    bool changing_ = false;
    // A value of the row being edited or entered was written since edit or insert began.
    bool modified_ = false;
};

} // namespace quilm
