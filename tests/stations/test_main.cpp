// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the station tests inside a QCoreApplication, which the SQL drivers expect.
#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
