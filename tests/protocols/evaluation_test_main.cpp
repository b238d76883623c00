// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation tests format numbers the Czech way, as the operators' machines do.
#include "../process_locale.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech));
    if (!quilm::test::requested_locale_is_installed()) {
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
