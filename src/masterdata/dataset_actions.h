// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/table_dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace quilm {

// When a control of a master-data window can be used, decided from its dataset alone.
enum class usable_when {
    browsing,         // open, no pending change
    changing,         // a row is being edited or entered
    browsing_a_row,   // open, no pending change, a current row
    open,             // the table is shown
    not_at_first_row, // open with a row before the current one
    not_at_last_row,  // open with a row after the current one
};

// The commands every master-data window offers on its table, written once. Every command runs
// the same way: what the operator typed is written into the current row first, a failure stops
// the command and reaches the operator (a typing mistake as a Czech message, a database error
// in the application error box), and the controls show the dataset's state afterwards. The
// dataset itself posts a pending change whenever its current row is left.
class dataset_actions : public QObject {
    Q_OBJECT
public:
    // window owns the boxes shown for these commands.
    dataset_actions(table_dataset& dataset, QWidget* window);

    table_dataset& dataset() const { return dataset_; }
    QWidget* window() const { return window_; }

    // Writes what the operator typed but the row does not hold yet into the current row; throws
    // input_error, with nothing written, when a text cannot be stored.
    void set_typed_input(std::function<void()> write_typed_input);

    // The control is enabled exactly when the rule holds; checked whenever the dataset changes.
    void enable_when(QWidget* control, usable_when rule);
    // Enables the registered controls from the dataset's state.
    void refresh() const;
    bool holds(usable_when rule) const;

    enum class typed_input { write, drop };
    // Runs one command as described above. True when it ran to its end.
    bool run(const std::function<void()>& command, typed_input input = typed_input::write);

    void first();
    void prior();
    void next();
    void last();
    void insert();
    void edit();
    void post();
    void cancel();
    // Asks the Yes/No question and deletes the current row on Yes; nothing without a row.
    void remove(const QString& caption, const QString& question);
    // Reads the table again and stays on the same row number.
    void reread();

private:
    struct rule_of_control {
        QPointer<QWidget> control;
        usable_when rule;
    };

    table_dataset& dataset_;
    QWidget* window_;
    std::function<void()> write_typed_input_;
    std::vector<rule_of_control> rules_;
};

} // namespace quilm
