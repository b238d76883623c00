// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace quilm {

class dataset_actions;

// A row of buttons for a table dataset: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh. Each is enabled only when its command makes sense in the dataset's state;
// a delete is asked for first.
class record_navigator : public QWidget {
    Q_OBJECT
public:
    record_navigator(dataset_actions& actions, QString delete_caption, QString delete_question,
                     QWidget* parent = nullptr);

    // The delete command with its question, also bound to the grid's keyboard command.
    void delete_row();

private:
    QToolButton* add_button(const char* name, const QString& symbol, const QString& hint);

    dataset_actions& actions_;
    QString delete_caption_;
    QString delete_question_;
};

} // namespace quilm
