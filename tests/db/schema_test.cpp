// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_fixture.h"

#include <QSqlRecord>

namespace quilm::test {
namespace {

using schema_test = database_test;

TEST_F(schema_test, new_database_has_the_program_row_of_the_ini_number) {
    query_dataset& q = data->Obecne_dotazy;
    q.open(QStringLiteral("select * from Program_nastaveni where Cislo_programu=%1")
               .arg(test_program));
    ASSERT_EQ(q.record_count(), 1);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("COM_Port")).toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_DB")).toString(), location.name);
    EXPECT_EQ(q.value(QStringLiteral("Cesta_ulozeni_zalohy_DB")).toString(), folder.path() + u'/');
    EXPECT_GT(q.value(QStringLiteral("Pip_pocet_OK")).toInt(), 0);
}

} // namespace
} // namespace quilm::test
