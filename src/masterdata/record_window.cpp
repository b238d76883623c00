// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/record_window.h"

#include "masterdata/dataset_actions.h"
#include "masterdata/masterdata_texts.h"
#include "masterdata/window_look.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quilm {

// Builds a window that edits one table row by row from a setup listing its captions, fields and
// grid columns. The command object and the field binder are created first, because the field
// group, the buttons and the grid are all registered with or built on them. A click reaches a
// handler that passes the command to dataset_actions, which first has bound_fields write the typed
// text into the row. Showing and activating the window both lead to FormActivate, so the open
// command runs repeatedly during the window's life.
record_window::record_window(table_dataset& dataset, record_window_setup setup, QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , actions_(new dataset_actions(dataset, this))
    , fields_(new bound_fields(dataset, this)) {
    // The parameter has been moved from by now, so everything below must read setup_, not setup.
    setObjectName(setup_.object_name);
    setWindowTitle(setup_.caption);
    apply_window_look(this, setup_.client_size, setup_.minimise_box);

    // Without this a command such as post() would run on the row without the text still standing
    // in the edits. An input_error thrown here stops the command.
    actions_->set_typed_input([this] { fields_->write_typed(); });

    auto* top = new QHBoxLayout;
    top->addWidget(build_fields(), 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(build_actions());
    buttons->addWidget(build_moves());
    buttons->addStretch(1);
    top->addLayout(buttons);

    DBGrid1 = new record_grid(*actions_, setup_.grid_columns, record_grid::cells::read_only, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(button("Button1", masterdata_text::close_button()));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    // The button is found by its object name, which must match the one given above; otherwise
    // findChild returns null and the click is not connected.
    connect(findChild<QPushButton*>(QStringLiteral("Button1")), &QPushButton::clicked, this,
            &record_window::Button1Click);
    fields_->show_row();
}

record_window::~record_window() = default;

// The window is the first parent; a layout inside a group box later moves the button under that
// box. Either way it stays below the window, where findChild reaches it and Qt deletes it.
QPushButton* record_window::button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The grid's columns are label 0, edit 1, unit 2 and, from place_beside, an extra control 3. Runs
// once, since it sets fields_layout_ and appends to edits_.
QGroupBox* record_window::build_fields() {
    auto* group = new QGroupBox(setup_.fields_title, this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    fields_layout_ = new QGridLayout(group);
    int row = 0;
    for (const auto& f : setup_.fields) {
        auto* edit = new QLineEdit(group);
        // place_beside looks the edit up by this name.
        edit->setObjectName(f.column);
        auto* label = new QLabel(f.label, group);
        label->setBuddy(edit);
        fields_layout_->addWidget(label, row, 0);
        if (f.unit.isEmpty()) {
            // A field without a unit (a name, a code) takes the whole width.
            fields_layout_->addWidget(edit, row, 1, 1, 3);
        } else {
            fields_layout_->addWidget(edit, row, 1);
            fields_layout_->addWidget(new QLabel(f.unit, group), row, 2);
        }
        fields_->bind(edit, f.column, f.kind, f.label);
        actions_->enable_when(edit, usable_when::changing);
        edits_.push_back(edit);
        ++row;
    }
    fields_layout_->setColumnStretch(1, 1);
    // row is now one past the last field: with five fields in rows 0 to 4, the empty row 5 takes
    // the spare height and keeps the fields together at the top.
    fields_layout_->setRowStretch(row, 1);
    return group;
}

// The column must be one of the setup's fields in the same case, and that field needs a unit,
// since an edit without one already spans column 3. The layout yields the field's row: a control
// for the third field lands in row 2, column 3.
void record_window::place_beside(const QString& column, QWidget* control) {
    const auto edit = std::find_if(edits_.begin(), edits_.end(),
                                   [&](const QLineEdit* e) { return e->objectName() == column; });
    int row = 0;
    int col = 0;
    int rows = 0;
    int cols = 0;
    fields_layout_->getItemPosition(fields_layout_->indexOf(*edit), &row, &col, &rows, &cols);
    control->setSizePolicy(QSizePolicy::Fixed, control->sizePolicy().verticalPolicy());
    // Its text is never cut, whatever room the fields leave.
    control->setMinimumWidth(control->sizeHint().width());
    fields_layout_->addWidget(control, row, 3);
    actions_->enable_when(control, usable_when::changing);
}

QGroupBox* record_window::build_actions() {
    auto* group = new QGroupBox(masterdata_text::actions_group(), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(group);
    auto* edit = button("btn_edit", masterdata_text::edit_button());
    auto* remove = button("btn_delete", masterdata_text::delete_button());
    auto* add = button("btn_add", masterdata_text::add_button());
    auto* cancel = button("btn_cancel", masterdata_text::cancel_button());
    auto* save = button("btn_save", masterdata_text::save_button());
    grid->addWidget(edit, 0, 0);
    grid->addWidget(remove, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(cancel, 1, 0);
    grid->addWidget(save, 1, 1);
    // browsing asks for no current row, so on an empty table the delete button is enabled and
    // remove() does nothing.
    for (QPushButton* b : {edit, remove, add}) {
        actions_->enable_when(b, usable_when::browsing);
    }
    for (QPushButton* b : {cancel, save}) {
        actions_->enable_when(b, usable_when::changing);
    }
    connect(edit, &QPushButton::clicked, this, &record_window::btn_editClick);
    connect(remove, &QPushButton::clicked, this, &record_window::btn_deleteClick);
    connect(add, &QPushButton::clicked, this, &record_window::btn_addClick);
    connect(cancel, &QPushButton::clicked, this, &record_window::btn_cancelClick);
    connect(save, &QPushButton::clicked, this, &record_window::btn_saveClick);
    return group;
}

QGroupBox* record_window::build_moves() {
    auto* group = new QGroupBox(masterdata_text::moves_group(), this);
    group->setObjectName(QStringLiteral("GroupBox3"));
    auto* grid = new QGridLayout(group);
    // The move buttons get no usable_when rule and stay enabled during an edit; a move then writes
    // the typed text and the dataset posts the row it leaves.
    auto* prior = button("Button8", masterdata_text::prior_button());
    auto* next = button("Button7", masterdata_text::next_button());
    auto* first = button("Button9", masterdata_text::first_button());
    auto* last = button("Button10", masterdata_text::last_button());
    grid->addWidget(prior, 0, 0);
    grid->addWidget(next, 1, 0);
    grid->addWidget(first, 0, 1);
    grid->addWidget(last, 1, 1);
    connect(next, &QPushButton::clicked, this, &record_window::Button7Click);
    connect(prior, &QPushButton::clicked, this, &record_window::Button8Click);
    connect(first, &QPushButton::clicked, this, &record_window::Button9Click);
    connect(last, &QPushButton::clicked, this, &record_window::Button10Click);
    return group;
}

void record_window::aktivovat_editaci(int) {
    actions_->refresh();
}

// May run twice in a row when a window is shown and then activated, so open() meets a table that
// is already open.
void record_window::FormActivate() {
    // Coming back to the window is no command: what is being typed stays in the fields.
    actions_->run([this] { actions_->dataset().open(); }, dataset_actions::typed_input::drop);
}

// Goes to the dataset directly, not through run(), so typed text is not written into the row
// first.
void record_window::FormClose() {
    actions_->dataset().close();
}

// close() leads to closeEvent, so this button and the window's own close control take the same
// path.
void record_window::Button1Click() {
    close();
}

void record_window::btn_editClick() {
    actions_->edit();
    focus_first_field();
}

void record_window::btn_addClick() {
    actions_->insert();
    focus_first_field();
}

void record_window::btn_saveClick() {
    actions_->post();
}

void record_window::btn_cancelClick() {
    table_dataset& dataset = actions_->dataset();
    // Under keep_edit only the edit state posts; a new row is in the insert state and goes to
    // cancel(). Since post() runs as a command, a typing mistake stops the save.
    if (setup_.cancel == record_window_setup::cancel_rule::keep_edit &&
        dataset.state() == dataset_state::edit) {
        actions_->post();
    } else {
        actions_->cancel();
    }
}

void record_window::btn_deleteClick() {
    actions_->remove(masterdata_text::delete_caption(), setup_.delete_question);
}

void record_window::Button7Click() {
    actions_->next();
}

void record_window::Button8Click() {
    actions_->prior();
}

void record_window::Button9Click() {
    actions_->first();
}

void record_window::Button10Click() {
    actions_->last();
}

void record_window::focus_first_field() {
    // The edits are enabled only while a row is changing, so after an edit or insert that failed
    // the focus stays where it was.
    if (!edits_.empty() && edits_.front()->isEnabled()) {
        edits_.front()->setFocus();
    }
}

void record_window::showEvent(QShowEvent* event) {
    // Centred on the first showing only; later the window keeps the place the operator gave it.
    if (!shown_before_ && setup_.centred) {
        centre_on_screen(this);
    }
    shown_before_ = true;
    FormActivate();
    QWidget::showEvent(event);
}

void record_window::changeEvent(QEvent* event) {
    // The same event type arrives when the window loses activation, hence the second test. Closing
    // a message box can also bring activation back, in the middle of an edit.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
    QWidget::changeEvent(event);
}

void record_window::closeEvent(QCloseEvent* event) {
    FormClose();
    // Accepted in every case, so a pending change does not keep the window open.
    event->accept();
}

} // namespace quilm
