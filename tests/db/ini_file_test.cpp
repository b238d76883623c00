// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_location.h"
#include "db/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quilm::test {
namespace {

class ini_file_test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString write_ini(const QByteArray& text) {
        const QString path = folder.filePath(QStringLiteral("inicializace.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QTemporaryDir folder;
};

TEST(parse_ini_integer, reads_decimal_and_hexadecimal_whole_numbers) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"3", 3},
        {"-5", -5},
        {"+7", 7},
        {"0x1A", 26},
        {"0X1a", 26},
        {"$1a", 26},
        {"$0A", 10},
        {"0x0A", 10},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"abc", 0},
        {"", 0},
        {"12a", 0},
        {"0x", 0},
        {"$", 0},
        {"-", 0},
        {"1.5", 0},
        {"0x1G", 0},
        {"$123456789", 0},
        {"- 5", 0},
        {"٣", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parse_ini_integer(QString::fromUtf8(text)), expected) << '"' << text << '"';
    }
}

TEST_F(ini_file_test, sections_and_keys_match_without_regard_to_case) {
    const QString ini = write_ini("; settings of the line\n"
                                  "[jine]\nCISLO=99\n"
                                  "[program]\n  cislo = 0x1A  \nNAZEV=linka 2 ; a comment\n"
                                  "[Databaze]\nnazev=data/linka.db\n");
    struct read_case {
        const char* section;
        const char* key;
        std::int32_t number;
    };
    const read_case cases[] = {
        {"PROGRAM", "CISLO", 26}, {"Program", "Cislo", 26}, {"JINE", "cislo", 99},
        {"PROGRAM", "CHYBI", 0},  {"CHYBI", "CISLO", 0},    {"PROGRAM", "NAZEV", 0},
    };
    for (const read_case& c : cases) {
        EXPECT_EQ(read_ini_integer(ini, QString::fromLatin1(c.section), QString::fromLatin1(c.key)),
                  c.number)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(read_ini_string(ini, QStringLiteral("PROGRAM"), QStringLiteral("nazev")),
              QStringLiteral("linka 2"));
    EXPECT_EQ(read_ini_string(ini, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")),
              QStringLiteral("z"));
}

TEST_F(ini_file_test, a_missing_file_reads_as_zero) {
    EXPECT_EQ(read_ini_integer(folder.filePath(QStringLiteral("none.ini")),
                               QStringLiteral("PROGRAM"), QStringLiteral("CISLO")),
              0);
}

TEST_F(ini_file_test, database_location_defaults_to_sqlite_beside_the_ini) {
    const QString ini_folder = folder.path() + u'/';
    database_location where = read_database_location(ini_folder);
    EXPECT_EQ(where.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(where.name, folder.filePath(QStringLiteral("quilm.db")));

    write_ini("[PROGRAM]\nCISLO=3\n[DATABAZE]\nOVLADAC=QSQLITE\nNAZEV=data/linka.db\n");
    EXPECT_EQ(read_database_location(ini_folder).name, folder.filePath("data/linka.db"));

    write_ini("[databaze]\novladac=qodbc          ; ODBC data source\nnazev=Linka\n");
    where = read_database_location(ini_folder);
    EXPECT_EQ(where.driver, QStringLiteral("QODBC"));
    EXPECT_EQ(where.name, QStringLiteral("Linka"));

    write_ini("[DATABAZE]\nOVLADAC=QODBC\n");
    EXPECT_EQ(read_database_location(ini_folder).name, QStringLiteral("Quilm"));
}

} // namespace
} // namespace quilm::test
