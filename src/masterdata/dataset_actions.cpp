// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/dataset_actions.h"

#include "masterdata/input_error.h"
#include "masterdata/masterdata_texts.h"
#include "widgets/dialogs.h"

#include <QWidget>
#include <algorithm>

namespace quilm {

// Runs the commands of a table window on one dataset and keeps the window's controls enabled to
// match it. The commands pass through run(), which writes the typed input if asked, calls the
// command, shows a failure and then refreshes the controls. Controls are registered with a rule,
// which holds() checks against the dataset's state and current row. The dataset is held by
// reference and must outlive this object.
dataset_actions::dataset_actions(table_dataset& dataset, QWidget* window)
    : QObject(window)
    , dataset_(dataset)
    , window_(window) {
    connect(&dataset_, &table_dataset::changed, this, &dataset_actions::refresh);
}

void dataset_actions::set_typed_input(std::function<void()> write_typed_input) {
    write_typed_input_ = std::move(write_typed_input);
}

void dataset_actions::enable_when(QWidget* control, usable_when rule) {
    rules_.push_back({control, rule});
    // Applied at once, so the control is right even before the dataset first reports a change.
    control->setEnabled(holds(rule));
}

bool dataset_actions::holds(usable_when rule) const {
    const dataset_state state = dataset_.state();
    const int row = dataset_.current_row();
    switch (rule) {
    case usable_when::browsing:
        return state == dataset_state::browse;
    case usable_when::changing:
        return state == dataset_state::edit || state == dataset_state::insert;
    case usable_when::browsing_a_row:
        return state == dataset_state::browse && row >= 0;
    case usable_when::open:
        return dataset_.is_open();
    case usable_when::not_at_first_row:
        return dataset_.is_open() && row > 0;
    case usable_when::not_at_last_row:
        // Rows count from 0: with 3 records row 1 passes (1 < 2) and row 2 does not. A negative
        // row, meaning no current row, fails as well.
        return dataset_.is_open() && row >= 0 && row < dataset_.record_count() - 1;
    }
    return false;
}

void dataset_actions::refresh() const {
    for (const auto& [control, rule] : rules_) {
        if (control) {
            control->setEnabled(holds(rule));
        }
    }
}

bool dataset_actions::run(const std::function<void()>& command, typed_input input) {
    bool completed = false;
    try {
        // A typing mistake thrown here skips the command, so nothing is posted or moved on top of
        // input that could not be stored.
        if (input == typed_input::write && write_typed_input_) {
            write_typed_input_();
        }
        command();
        completed = true;
    } catch (const input_error& error) {
        show_information(window_, masterdata_text::bad_input_caption(), error.message());
    } catch (...) {
        report_current_exception();
    }
    // Needed after a failure too, since a command may have changed the dataset before it threw.
    refresh();
    return completed;
}

void dataset_actions::first() {
    run([this] { dataset_.first(); });
}

void dataset_actions::prior() {
    run([this] { dataset_.prior(); });
}

void dataset_actions::next() {
    run([this] { dataset_.next(); });
}

void dataset_actions::last() {
    run([this] { dataset_.last(); });
}

void dataset_actions::insert() {
    run([this] { dataset_.insert(); });
}

void dataset_actions::edit() {
    run([this] { dataset_.edit(); });
}

void dataset_actions::post() {
    run([this] { dataset_.post(); });
}

void dataset_actions::cancel() {
    // The typed text is dropped, because writing it first could throw on a bad number and so block
    // the cancel itself.
    run([this] { dataset_.cancel(); }, typed_input::drop);
}

void dataset_actions::remove(const QString& caption, const QString& question) {
    run(
        [&] {
            // The row is checked first, so the question does not appear when there is nothing to
            // delete.
            if (dataset_.current_row() >= 0 && ask_yes_no(window_, caption, question)) {
                dataset_.delete_row();
            }
        },
        typed_input::drop);
}

void dataset_actions::reread() {
    run([this] {
        // Taken before the table is closed. The number is restored, not the record, so another
        // record may now be there; -1 becomes row 0.
        const int row = dataset_.current_row();
        dataset_.close();
        dataset_.open();
        dataset_.set_current_row(std::max(row, 0));
    });
}

} // namespace quilm
