// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/record_navigator.h"

#include "masterdata/dataset_actions.h"
#include "masterdata/masterdata_texts.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace quilm {

// Builds a row of symbol buttons that drive one dataset through dataset_actions. A click calls the
// matching command there, and the rules registered at the end decide when each button is enabled,
// so the widget tracks no dataset state itself. Deleting also needs the caption and question given
// by the creator. The actions object is held by reference and must outlive the clicks.
record_navigator::record_navigator(dataset_actions& actions, QString delete_caption,
                                   QString delete_question, QWidget* parent)
    : QWidget(parent)
    , actions_(actions)
    , delete_caption_(std::move(delete_caption))
    , delete_question_(std::move(delete_question)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    using namespace masterdata_text;
    // With this as the context object, the connection ends when the navigator is destroyed.
    const auto bind = [this](QToolButton* b, auto&& body) {
        connect(b, &QToolButton::clicked, this, std::forward<decltype(body)>(body));
    };
    bind(add_button("nbFirst", QStringLiteral("|◀"), nav_first()), [this] { actions_.first(); });
    bind(add_button("nbPrior", QStringLiteral("◀"), nav_prior()), [this] { actions_.prior(); });
    bind(add_button("nbNext", QStringLiteral("▶"), nav_next()), [this] { actions_.next(); });
    bind(add_button("nbLast", QStringLiteral("▶|"), nav_last()), [this] { actions_.last(); });
    bind(add_button("nbInsert", QStringLiteral("+"), nav_insert()), [this] { actions_.insert(); });
    bind(add_button("nbDelete", QStringLiteral("−"), nav_delete()), [this] { delete_row(); });
    bind(add_button("nbEdit", QStringLiteral("▲"), nav_edit()), [this] { actions_.edit(); });
    bind(add_button("nbPost", QStringLiteral("✔"), nav_post()), [this] { actions_.post(); });
    bind(add_button("nbCancel", QStringLiteral("✘"), nav_cancel()), [this] { actions_.cancel(); });
    bind(add_button("nbRefresh", QStringLiteral("↻"), nav_refresh()),
         [this] { actions_.reread(); });

    // Insert and refresh need a browsing dataset, so a pending change must be posted or cancelled
    // first. Delete and edit need a current row as well: on an empty table insert stays usable and
    // these two do not.
    const std::pair<const char*, usable_when> rules[] = {
        {"nbFirst", usable_when::not_at_first_row}, {"nbPrior", usable_when::not_at_first_row},
        {"nbNext", usable_when::not_at_last_row},   {"nbLast", usable_when::not_at_last_row},
        {"nbInsert", usable_when::browsing},        {"nbDelete", usable_when::browsing_a_row},
        {"nbEdit", usable_when::browsing_a_row},    {"nbPost", usable_when::changing},
        {"nbCancel", usable_when::changing},        {"nbRefresh", usable_when::browsing},
    };
    for (const auto& [name, rule] : rules) {
        // findChild() gives null for an unknown name and enable_when() uses the control at once,
        // so each name in the table must match one passed to add_button() exactly.
        actions_.enable_when(findChild<QToolButton*>(QString::fromLatin1(name)), rule);
    }
}

QToolButton* record_navigator::add_button(const char* name, const QString& symbol,
                                          const QString& hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(symbol);
    b->setToolTip(hint);
    // A screen reader would otherwise have only the symbol to announce.
    b->setAccessibleName(hint);
    b->setMinimumSize(28, 25);
    // Uses the layout set by the constructor, which must exist before the first call; the buttons
    // stand in the order of the calls.
    layout()->addWidget(b);
    return b;
}

void record_navigator::delete_row() {
    actions_.remove(delete_caption_, delete_question_);
}

} // namespace quilm
