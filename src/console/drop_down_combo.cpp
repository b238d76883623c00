// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/drop_down_combo.h"

namespace quilm {

drop_down_combo::drop_down_combo(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    // Typing must not add items: the lists come from the database or are fixed.
    setInsertPolicy(QComboBox::NoInsert);
}

void drop_down_combo::showPopup() {
    emit drop_down();
    QComboBox::showPopup();
}

void drop_down_combo::replace_items(const QStringList& items) {
    const QString typed = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(typed);
}

int drop_down_combo::selected_position() const {
    const int index = currentIndex();
    return index >= 0 && currentText() == itemText(index) ? index : -1;
}

} // namespace quilm
