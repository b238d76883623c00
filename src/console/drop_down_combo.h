// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace quilm {

// An editable combo box that tells when its list is about to open, so the list can be filled
// from the database at that moment.
class drop_down_combo : public QComboBox {
    Q_OBJECT
public:
    explicit drop_down_combo(QWidget* parent = nullptr);

    void showPopup() override;

    // Replaces the list, keeping the text the operator typed and selecting no item.
    void replace_items(const QStringList& items);

    // Position of the item the text shows, -1 when the text was typed and matches no
    // selected item.
    int selected_position() const;

signals:
    void drop_down();
};

} // namespace quilm
