// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/table_dataset.h"

#include "db/database_error.h"
#include "db/sql_support.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>
#include <cstdlib>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(table_dataset)
};

// The table's name as the database spells it: PostgreSQL folds unquoted names to lower case, and
// the model quotes the name it is given.
QString stored_table_name(const QSqlDatabase& db, const QString& table) {
    // The first name that matches without regard to case wins. When the database lists none, the
    // name goes on as given, and any failure shows up only when the model selects from it.
    const QStringList tables = db.tables();
    const auto stored = std::find_if(tables.cbegin(), tables.cend(), [&](const QString& t) {
        return t.compare(table, Qt::CaseInsensitive) == 0;
    });
    return stored == tables.cend() ? table : *stored;
}

} // namespace

// A single allowed table is chosen at once; with several, or none, table_ stays empty and open()
// throws until set_table() has chosen one.
table_dataset::table_dataset(const QSqlDatabase& db, const QStringList& tables, QObject* parent)
    : QObject(parent)
    , tables_(tables)
    , table_(tables.size() == 1 ? tables.front() : QString())
    , model_(std::make_unique<QSqlTableModel>(nullptr, db)) {
    // Edits and removals stay in the model's cache until submitAll(), so a row can be changed
    // column by column and still be reverted as a whole.
    model_->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // This catches values written straight into the model, past set_value(). The class's own
    // writes raise the same signal and are told apart by changing_.
    connect(model_.get(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top_left) { on_outside_change(top_left); });
}

table_dataset::~table_dataset() = default;

// The name is checked before anything is closed, so a refused one leaves the open table as it was.
// An accepted one closes it, dropping unposted changes, and open() must be called again.
void table_dataset::set_table(const QString& name) {
    const auto chosen = std::find_if(tables_.cbegin(), tables_.cend(), [&](const QString& t) {
        return t.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (chosen == tables_.cend()) {
        throw database_error(context::tr("Tabulku „%1“ zde nelze zobrazit.").arg(name));
    }
    close();
    table_ = *chosen;
}

void table_dataset::open() {
    if (is_open()) {
        return;
    }
    if (table_.isEmpty()) {
        throw database_error(context::tr("Není vybrána žádná tabulka."));
    }
    {
        const QScopedValueRollback changing(changing_, true);
        model_->setTable(stored_table_name(model_->database(), table_));
        model_->setEditStrategy(QSqlTableModel::OnManualSubmit);
        if (!model_->select()) {
            // The error is copied first because clear() resets the model, its last error included.
            const QSqlError error = model_->lastError();
            model_->clear();
            throw_sql_error(error);
        }
        read_all();
    }
    state_ = dataset_state::browse;
    modified_ = false;
    // An empty table has row_ -1 with both bof_ and eof_ set; otherwise the first row is current
    // and only bof_ is set.
    row_ = record_count() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = row_ < 0;
    emit changed();
}

// Pending changes are reverted here, not posted; a caller who wants them kept posts first.
void table_dataset::close() {
    if (!is_open()) {
        return;
    }
    {
        const QScopedValueRollback changing(changing_, true);
        model_->revertAll();
        model_->clear();
    }
    stored_.clear();
    state_ = dataset_state::inactive;
    modified_ = false;
    row_ = -1;
    bof_ = eof_ = true;
    emit changed();
}

// A new row that is not stored yet counts too, since the model holds it among its rows.
int table_dataset::record_count() const {
    return is_open() ? model_->rowCount() : 0;
}

void table_dataset::set_current_row(int row) {
    if (row == row_) {
        return;
    }
    // `row` is a number in the rows as they stand before the post. Posting or dropping a new row
    // shifts the others, so the number is translated before the move.
    move_to(post_pending_keeping(row));
    // A direct jump sets neither flag while there is a row, even when it lands on the first or the
    // last one.
    bof_ = eof_ = row_ < 0;
    emit changed();
}

void table_dataset::first() {
    post_pending();
    move_to(0);
    bof_ = true;
    eof_ = row_ < 0;
    emit changed();
}

void table_dataset::last() {
    post_pending();
    move_to(record_count() - 1);
    eof_ = true;
    bof_ = row_ < 0;
    emit changed();
}

void table_dataset::next() {
    post_pending();
    // Read only after post_pending(), which may move the row and change the count. eof_ is set by
    // the step that finds no further row, not by reaching the last one: with 3 rows, the step from
    // 1 to 2 leaves it false and the next step stays on 2 and sets it. A loop until eof_ thus sees
    // the last row too.
    const bool at_end = row_ >= record_count() - 1;
    move_to(at_end ? row_ : row_ + 1);
    eof_ = at_end;
    bof_ = row_ < 0;
    emit changed();
}

void table_dataset::prior() {
    post_pending();
    const bool at_start = row_ <= 0;
    move_to(at_start ? row_ : row_ - 1);
    bof_ = at_start;
    eof_ = row_ < 0;
    emit changed();
}

void table_dataset::insert() {
    post_pending();
    // The new row goes in front of the current one; in an empty table row_ is -1 and the place
    // becomes 0.
    const int position = std::max(row_, 0);
    {
        const QScopedValueRollback changing(changing_, true);
        if (!model_->insertRow(position)) {
            throw_sql_error(model_->lastError());
        }
    }
    row_ = position;
    state_ = dataset_state::insert;
    modified_ = false;
    bof_ = eof_ = false;
    emit changed();
}

void table_dataset::edit() {
    if (state_ != dataset_state::browse || row_ < 0) {
        return;
    }
    state_ = dataset_state::edit;
    modified_ = false;
    emit changed();
}

void table_dataset::post() {
    if (state_ != dataset_state::edit && state_ != dataset_state::insert) {
        return;
    }
    // The hook runs before modified_ is looked at, so a value it sets through set_value() makes
    // the new row a written one.
    if (before_post_) {
        before_post_();
    }
    // An explicit post stores even an untouched new row, whereas post_pending() drops it.
    if (state_ == dataset_state::insert && !modified_) {
        store_as_empty();
    }
    write_row();
}

void table_dataset::write_row() {
    // Both copies are taken before the submit, which reads the table again and replaces the
    // model's rows and stored_. The model already holds the edited values here; the old ones are
    // only in stored_. If the submit throws, state_ and row_ stay as they were, so the user can
    // correct the row or cancel.
    const QSqlRecord posted = model_->record(row_);
    const bool inserting = state_ == dataset_state::insert;
    const QSqlRecord before =
        inserting || row_ >= static_cast<int>(stored_.size()) ? QSqlRecord() : stored_[row_];
    submit_or_throw();
    // The table is read again after a post, and a new row has its place in the table's order
    // now (usually the end), so the posted row is found by its values.
    row_ = find_row(posted, inserting ? record_count() - 1 : row_);
    state_ = dataset_state::browse;
    modified_ = false;
    emit changed();
    // The row is taken from the table as read again, so that values the database filled in are
    // reported too.
    record_change(before, row_ >= 0 ? model_->record(row_) : posted);
}

void table_dataset::cancel() {
    if (state_ != dataset_state::edit && state_ != dataset_state::insert) {
        return;
    }
    {
        const QScopedValueRollback changing(changing_, true);
        model_->revertAll();
    }
    // The new row was in front of the formerly current one, so the same number points to that one
    // again. In a table that was empty, min(0, -1) gives -1.
    row_ = std::min(row_, record_count() - 1);
    state_ = dataset_state::browse;
    modified_ = false;
    emit changed();
}

void table_dataset::delete_row() {
    if (state_ == dataset_state::insert) {
        cancel();
        return;
    }
    // An edit under way is dropped first: the row is deleted as it is stored, and its half-made
    // changes are not submitted along with it.
    cancel();
    require_row();
    const QSqlRecord before =
        row_ < static_cast<int>(stored_.size()) ? stored_[row_] : model_->record(row_);
    {
        const QScopedValueRollback changing(changing_, true);
        if (!model_->removeRow(row_)) {
            throw_sql_error(model_->lastError());
        }
        if (!model_->submitAll()) {
            const QSqlError error = model_->lastError();
            // Without this the row would stay marked for removal in the model and go out with the
            // next submit.
            model_->revertAll();
            throw_sql_error(error);
        }
        read_all();
    }
    // The following row moves up into the same number. Deleting row 2 of 3 leaves row 1 current,
    // deleting the only row gives -1.
    row_ = std::min(row_, record_count() - 1);
    emit changed();
    record_change(before, QSqlRecord());
}

bool table_dataset::locate(const QString& name, const QVariant& value) {
    // Looked up first, so that an unknown column throws before a pending row is posted.
    const int c = column(name);
    post_pending();
    for (int r = 0; r < record_count(); ++r) {
        if (same_value(model_->data(model_->index(r, c), Qt::EditRole), value)) {
            if (r != row_) {
                move_to(r);
                bof_ = eof_ = false;
                emit changed();
            }
            return true;
        }
    }
    return false;
}

int table_dataset::column(const QString& name) const {
    const int c = model_->record().indexOf(name);
    if (c < 0) {
        throw database_error(context::tr("Tabulka %1 nemá sloupec „%2“.").arg(table_, name));
    }
    return c;
}

QVariant table_dataset::value(const QString& name) const {
    require_row();
    return model_->data(model_->index(row_, column(name)), Qt::EditRole);
}

void table_dataset::set_value(const QString& name, const QVariant& value) {
    require_row();
    const int c = column(name);
    {
        const QScopedValueRollback changing(changing_, true);
        if (!model_->setData(model_->index(row_, c), value, Qt::EditRole)) {
            throw database_error(context::tr("Hodnotu sloupce „%1“ nelze změnit.").arg(name));
        }
    }
    // A new row stays in the insert state; only browsing turns into an edit.
    if (state_ == dataset_state::browse) {
        state_ = dataset_state::edit;
    }
    modified_ = true;
    emit changed();
}

void table_dataset::require_row() const {
    if (!is_open()) {
        throw database_error(context::tr("Tabulka %1 není otevřena.").arg(table_));
    }
    if (row_ < 0) {
        throw database_error(context::tr("Tabulka %1 je prázdná.").arg(table_));
    }
}

void table_dataset::move_to(int row) {
    if (!is_open()) {
        throw database_error(context::tr("Tabulka %1 není otevřena.").arg(table_));
    }
    // With 3 rows, 7 becomes 2 and -1 becomes 0; in an empty table both bounds are -1, so any
    // number becomes -1.
    row_ = std::clamp(row, record_count() > 0 ? 0 : -1, record_count() - 1);
}

// The moves, insert() and locate() come through here first. An exception from the hook or the
// database leaves the pending row current and the move undone.
void table_dataset::post_pending() {
    if (state_ != dataset_state::edit && state_ != dataset_state::insert) {
        return;
    }
    if (before_post_) {
        before_post_();
    }
    // A new row nobody wrote anything into is dropped when it is left, not stored empty.
    if (state_ == dataset_state::insert && !modified_) {
        cancel();
    } else {
        write_row();
    }
}

void table_dataset::store_as_empty() {
    // A new row without any value has nothing to insert; one column set to null, one that the
    // database does not number itself, makes it a row of empty columns.
    const QSqlIndex key = model_->primaryKey();
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!key.contains(model_->record().fieldName(c))) {
            const QScopedValueRollback changing(changing_, true);
            model_->setData(model_->index(row_, c), QVariant(), Qt::EditRole);
            return;
        }
    }
}

// Returns the number that the row asked for has after the post. Say A, B, C are stored, a new row
// stands at 1 and C is wanted, now number 3. Without the new row C is number 2. If the new row is
// dropped, or stored at the end as number 3, the answer is 2; if it is stored at the front as
// number 0, C has moved to 3.
int table_dataset::post_pending_keeping(int row) {
    if (state_ != dataset_state::insert) {
        post_pending();
        return row;
    }
    // The stored rows keep their order; the new row leaves its place and, when it is stored,
    // takes the one the table gives it.
    const int inserted = row_;
    const int stored_rows = record_count() - 1;
    post_pending();
    // The count tells whether the new row was stored: a dropped one leaves just the rows that were
    // there before it.
    const bool stored = record_count() > stored_rows;
    if (stored && row == inserted) {
        return row_;
    }
    const int among_stored = row > inserted ? row - 1 : row;
    return !stored || among_stored < row_ ? among_stored : among_stored + 1;
}

// The model may fetch rows in blocks, and its rowCount() covers only those fetched so far, so the
// rest is fetched before rows are counted or searched. The copies in stored_ keep the values as
// read, for comparison once the model's own are edited.
void table_dataset::read_all() {
    while (model_->canFetchMore()) {
        model_->fetchMore();
    }
    stored_.clear();
    stored_.reserve(static_cast<std::size_t>(model_->rowCount()));
    for (int r = 0; r < model_->rowCount(); ++r) {
        stored_.push_back(model_->record(r));
    }
}

// An empty record stands for the missing side: no `before` means an added row, no `after` a
// deleted one.
row_change table_dataset::change_between(const QSqlRecord& before, const QSqlRecord& after) const {
    row_change change;
    change.table = table_;
    change.what = before.isEmpty()  ? row_change::action::added
                  : after.isEmpty() ? row_change::action::deleted
                                    : row_change::action::changed;
    const QSqlRecord& row = after.isEmpty() ? before : after;
    QStringList key_columns;
    const QSqlIndex primary = model_->primaryKey();
    for (int c = 0; c < primary.count(); ++c) {
        key_columns << primary.fieldName(c);
    }
    // A table without a primary key in the database is identified by the columns row_key_columns()
    // gives.
    if (key_columns.isEmpty()) {
        key_columns = row_key_columns(table_);
    }
    QStringList key;
    for (const QString& column : key_columns) {
        if (row.contains(column)) {
            key << column + u'=' + logged_value(row.value(column));
        }
    }
    change.key = key.join(QStringLiteral(", "));
    for (int c = 0; c < row.count(); ++c) {
        const QString name = row.fieldName(c);
        const QVariant old_value = before.isEmpty() ? QVariant() : before.value(name);
        const QVariant new_value = after.isEmpty() ? QVariant() : after.value(name);
        // For an added or deleted row the missing side is null, so only columns holding a value
        // are listed. A number that merely changed its type, 500 to 500.0, is no change.
        if (!same_value(old_value, new_value)) {
            change.columns.push_back({name, old_value, new_value});
        }
    }
    return change;
}

void table_dataset::record_change(const QSqlRecord& before, const QSqlRecord& after) {
    if (!record_change_) {
        return;
    }
    const row_change change = change_between(before, after);
    // A post that altered no value is not reported.
    if (!change.columns.empty()) {
        record_change_(change);
    }
}

void table_dataset::submit_or_throw() {
    const QScopedValueRollback changing(changing_, true);
    if (!model_->submitAll()) {
        // Nothing is reverted here, unlike in delete_row(): the entered values stay in the model
        // for another try.
        throw_sql_error(model_->lastError());
    }
    read_all();
}

int table_dataset::find_row(const QSqlRecord& record, int near) const {
    int best = -1;
    for (int r = 0; r < record_count(); ++r) {
        bool same = true;
        for (int c = 0; c < record.count() && same; ++c) {
            const QVariant wanted = record.value(c);
            // A null in the posted row matches anything, because the database may have filled that
            // column itself, as with a key it numbers.
            same = wanted.isNull() || same_value(model_->data(model_->index(r, c)), wanted);
        }
        // Among equal rows the nearest to `near` wins, and the later one on a tie: with `near` 5
        // and matches at 4 and 6, it is 6.
        if (same && (best < 0 || std::abs(r - near) <= std::abs(best - near))) {
            best = r;
        }
    }
    // When no row matches, for instance because the database stored a value differently, the old
    // place is kept within the rows there are.
    return best >= 0 ? best : std::min(near, record_count() - 1);
}

void table_dataset::on_outside_change(const QModelIndex& top_left) {
    if (changing_) {
        return;
    }
    // The first value written while browsing makes its row the current one and opens the edit, so
    // that a later post or move stores it.
    if (state_ == dataset_state::browse) {
        state_ = dataset_state::edit;
        row_ = top_left.row();
    }
    modified_ = true;
    emit changed();
}

} // namespace quilm
