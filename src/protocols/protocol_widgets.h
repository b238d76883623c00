// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers the protocols window's parts share when they build their controls.

#include <QLabel>
#include <QString>

namespace quilm {

// The widget with its object name, by which a maintainer (and a test) finds it.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A right-aligned label that shows one value.
inline QLabel* value_label(const char* name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(80);
    return label;
}

} // namespace quilm
