// SPDX-License-Identifier: GPL-3.0-or-later
#include "../process_locale.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The protocol's numbers and dates are checked in their Czech forms.
    QLocale::setDefault(QLocale(QLocale::Czech));
    if (!quilm::test::requested_locale_is_installed()) {
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
