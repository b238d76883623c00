// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/tolerable_error.h"

#include <QTest>

using namespace quilm;

class test_tolerable_error : public QObject {
    Q_OBJECT
private slots:
    void bands_and_their_bounds_data();
    void bands_and_their_bounds();
};

void test_tolerable_error::bands_and_their_bounds_data() {
    QTest::addColumn<double>("qn");
    QTest::addColumn<double>("error");
    const std::pair<double, double> cases[] = {
        {-10, 0},   {0, 0},       {4.99, 0},       {5, 0.45},       {33, 2.97},      {49.9, 4.491},
        {50, 4.5},  {99.99, 4.5}, {100, 4.5},      {125, 5.625},    {199.9, 8.9955}, {200, 9},
        {299, 9},   {300, 9},     {400, 12},       {499.9, 14.997}, {500, 15},       {999, 15},
        {1000, 15}, {5000, 75},   {9999, 149.985}, {10000, 0},      {25000, 0},
    };
    for (const auto& [qn, error] : cases) {
        QTest::addRow("Qn %g", qn) << qn << error;
    }
}

// The bands' lower bounds count, their upper bounds do not, and no result is rounded up to a
// tenth of a gram (33 g gives 2.97 g, not 3.0 g).
void test_tolerable_error::bands_and_their_bounds() {
    QFETCH(double, qn);
    QFETCH(double, error);
    QCOMPARE(vrat_odchylku(qn), error);
}

QTEST_APPLESS_MAIN(test_tolerable_error)
#include "test_tolerable_error.moc"
