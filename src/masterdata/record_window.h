// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "masterdata/bound_fields.h"
#include "masterdata/record_grid.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quilm {

class dataset_actions;
class table_dataset;

// What a master-data window for one table looks like and how its "Zpět" works.
struct record_window_setup {
    struct field {
        QString column;
        QString label;
        QString unit; // shown after the field, may be empty
        bound_fields::kind kind;
    };
    enum class cancel_rule {
        keep_edit, // "Zpět" saves the changes of an existing row and drops a new row
        discard,   // "Zpět" drops every pending change
    };

    QString object_name;
    QString caption;
    QSize client_size;
    bool minimise_box = false;
    bool centred = false;
    QString fields_title;
    std::vector<field> fields;
    std::vector<record_grid::column> grid_columns;
    QString delete_question;
    cancel_rule cancel = cancel_rule::discard;
};

// A window that edits one table row by row: a group of edit fields for the current row, the
// "Databázové akce" and "Pohyb v záznamech" buttons, a read-only grid of every row and "Zavři
// okno". Showing the window opens the table, closing it closes the table. It stays above its
// parent, the main window; weighing goes on while it is open.
class record_window : public QWidget {
    Q_OBJECT
public:
    ~record_window() override;

    // Enables the controls from the state of the table; the argument has no effect.
    void aktivovat_editaci(int unused = 0);

    // Event handlers, named after their control and event.
    void FormActivate();
    void FormClose();
    void Button1Click();    // "Zavři okno"
    void btn_editClick();   // "Editovat"
    void btn_addClick();    // "Přidat"
    void btn_saveClick();   // "Ulož"
    void btn_cancelClick(); // "Zpět"
    void btn_deleteClick(); // "Smazat"
    void Button7Click();    // "Další záznam"
    void Button8Click();    // "Předcházející "
    void Button9Click();    // "První"
    void Button10Click();   // "Poslední"

protected:
    record_window(table_dataset& dataset, record_window_setup setup, QWidget* parent);

    dataset_actions& actions() const { return *actions_; }
    bound_fields& fields() const { return *fields_; }
    record_grid* grid() const { return DBGrid1; }
    // Puts a control behind the field of a column; it is enabled with the fields.
    void place_beside(const QString& column, QWidget* control);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* build_fields();
    QGroupBox* build_actions();
    QGroupBox* build_moves();
    QPushButton* button(const char* name, const QString& caption);
    void focus_first_field();

    record_window_setup setup_;
    dataset_actions* actions_;
    bound_fields* fields_;
    QGridLayout* fields_layout_ = nullptr;
    std::vector<QLineEdit*> edits_;
    record_grid* DBGrid1 = nullptr;
    bool shown_before_ = false;
};

} // namespace quilm
