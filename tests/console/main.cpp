// SPDX-License-Identifier: GPL-3.0-or-later
#include "acceptance_lot_test.h"
#include "communication_test.h"
#include "database_refusal_test.h"
#include "database_stall_test.h"
#include "graph_backup_test.h"
#include "held_box_test.h"
#include "long_reads_test.h"
#include "operator_keys_test.h"
#include "outage_start_test.h"
#include "overview_test.h"
#include "sealing_test.h"
#include "session_test.h"
#include "startup_test.h"
#include "two_lines_test.h"

#include <QApplication>
#include <QTest>

// Runs the console's test classes one after another in one process, under a single QApplication.
// Each test object lives in its own block, so it is destroyed before the next class starts. A
// class with failed cases does not stop the later ones; its result is added to the sum that
// decides the exit code.
int main(int argc, char* argv[]) {
    // Has to exist before a test builds its first widget, and outlives the test objects below.
    QApplication application(argc, argv);
    int failed = 0;
    {
        quilm::testing::session_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::acceptance_lot_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::communication_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::graph_backup_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::long_reads_test test;
        // Its initTestCase sets the default QLocale for the whole process, so the setting carries
        // over to the classes after it.
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::startup_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::database_refusal_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::database_stall_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::held_box_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::two_lines_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::outage_start_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::operator_keys_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::overview_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        quilm::testing::sealing_test test;
        failed += QTest::qExec(&test, argc, argv);
    }
    // An exit status keeps only 8 bits on Unix, so a sum of 256 would read as success; 2 and 1
    // failures give 3, returned as 1.
    return failed == 0 ? 0 : 1;
}
