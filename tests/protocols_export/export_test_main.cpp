// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The protocol's numbers and dates are checked in their Czech forms.
    QLocale::setDefault(QLocale(QLocale::Czech));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
