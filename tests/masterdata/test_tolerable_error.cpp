// SPDX-License-Identifier: GPL-3.0-or-later
#include "masterdata/tolerable_error.h"

#include <QTest>

#include <cmath>

using namespace quilm;

class test_tolerable_error : public QObject {
    Q_OBJECT
private slots:
    void bands_and_their_bounds_data();
    void bands_and_their_bounds();
    void directive_table_data();
    void directive_table();
    void rule_chooses_the_table();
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

void test_tolerable_error::directive_table_data() {
    QTest::addColumn<double>("qn");
    QTest::addColumn<double>("error");
    // Every edge of the table and a hundredth above it. Each row holds its upper bound; the
    // rows meet with equal values, and just above an edge a share is rounded up: 4.5 % of
    // 100.01 g is 4.500 45 g, which gives 4.6 g.
    const std::pair<double, double> cases[] = {
        {4.99, 0},
        {5, 0.5},
        {5.01, 0.5},
        {50, 4.5},
        {50.01, 4.5},
        {100, 4.5},
        {100.01, 4.6},
        {200, 9},
        {200.01, 9},
        {300, 9},
        {300.01, 9.1},
        {500, 15},
        {500.01, 15},
        {1000, 15},
        {1000.01, 15.1},
        {10000, 150},
        {10000.01, 150},
        {15000, 150},
        {15000.01, 150.1},
        // Inside the rows: a share already on a tenth stays, any remainder rounds up.
        {33, 3},
        {49.9, 4.5},
        {125, 5.7},
        {199.9, 9},
        {400, 12},
        {499.9, 15},
        {5000, 75},
        {9999, 150},
        {25000, 250},
        {25000.01, 250.1},
        // Qn taken to a ten-thousandth: 9 % of 11.1111 g is 0.999 999 g.
        {11.1111, 1},
        {11.1112, 1.1},
        // No row below 5 g, nor for a Qn that is no number.
        {0, 0},
        {-10, 0},
        {std::nan(""), 0},
        {INFINITY, 0},
    };
    for (const auto& [qn, error] : cases) {
        QTest::addRow("Qn %g", qn) << qn << error;
    }
}

void test_tolerable_error::directive_table() {
    QFETCH(double, qn);
    QFETCH(double, error);
    QCOMPARE(directive_tolerable_error(qn), error);
}

void test_tolerable_error::rule_chooses_the_table() {
    QCOMPARE(tolerable_error(33, tne_rule::program), 2.97);
    QCOMPARE(tolerable_error(33, tne_rule::directive), 3.0);
    QCOMPARE(tolerable_error(12000, tne_rule::program), 0.0);
    QCOMPARE(tolerable_error(12000, tne_rule::directive), 150.0);
}

QTEST_APPLESS_MAIN(test_tolerable_error)
#include "test_tolerable_error.moc"
