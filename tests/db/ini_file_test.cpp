// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_location.h"
#include "db/ini_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace quilm::test {
namespace {

class ini_file_test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString write_ini(const QByteArray& text) {
        const QString path = folder.filePath(QStringLiteral("inicializace.ini"));
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    QTemporaryDir folder;
};

TEST(parse_ini_integer, reads_decimal_and_hexadecimal_whole_numbers) {
    // 0x and $ both introduce hexadecimal: 0x1A is 16 + 10 = 26. Hexadecimal digits are taken as a
    // 32-bit pattern, so $FFFFFFFF is -1, while a decimal must fit the signed range and 2147483648
    // is refused. The whole text has to be a number: 12a does not give 12, and a bare prefix or
    // sign, a blank inside, a decimal point or comma, or a digit outside ASCII gives no value.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"3", 3},
        {"0", 0},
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
        {"2147483648", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"0x1G", std::nullopt},
        {"$123456789", std::nullopt},
        {"- 5", std::nullopt},
        {"1 000", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parse_ini_integer(QString::fromUtf8(text)), expected) << '"' << text << '"';
    }
}

TEST_F(ini_file_test, sections_and_keys_match_without_regard_to_case) {
    // [jine] comes first with a CISLO of its own, so a lookup that ignored sections would return
    // 99 for PROGRAM. Blanks around a key or value are dropped, and so is a comment after the
    // value.
    const QString ini = write_ini("; settings of the line\n"
                                  "[jine]\nCISLO=99\n"
                                  "[program]\n  cislo = 0x1A  \nNAZEV=linka 2 ; a comment\n"
                                  "[Databaze]\nnazev=data/linka.db\n");
    struct read_case {
        const char* section;
        const char* key;
        std::optional<std::int32_t> number;
    };
    // NAZEV in PROGRAM exists but holds "linka 2"; that is not a whole number, so it gives no
    // value and not the 2 at its end.
    const read_case cases[] = {
        {"PROGRAM", "CISLO", 26},
        {"Program", "Cislo", 26},
        {"JINE", "cislo", 99},
        {"PROGRAM", "CHYBI", std::nullopt},
        {"CHYBI", "CISLO", std::nullopt},
        {"PROGRAM", "NAZEV", std::nullopt},
    };
    for (const read_case& c : cases) {
        EXPECT_EQ(read_ini_integer(ini, QString::fromLatin1(c.section), QString::fromLatin1(c.key)),
                  c.number)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(read_ini_string(ini, QStringLiteral("PROGRAM"), QStringLiteral("nazev")),
              QStringLiteral("linka 2"));
    // Neither the section nor the key exists, so the last argument comes back.
    EXPECT_EQ(read_ini_string(ini, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")),
              QStringLiteral("z"));
}

// The answer is the same as for a missing key, and nothing is thrown, so a caller cannot tell the
// two apart by it.
TEST_F(ini_file_test, a_missing_file_has_no_value) {
    EXPECT_EQ(read_ini_integer(folder.filePath(QStringLiteral("none.ini")),
                               QStringLiteral("PROGRAM"), QStringLiteral("CISLO")),
              std::nullopt);
}

// Files written on the plant's older PCs are in Windows-1250; newer editors write UTF-8.
TEST_F(ini_file_test, text_is_utf8_when_valid_and_windows_1250_otherwise) {
    const QString name = QStringLiteral("Váhy č. 2 – sklad.db");
    // This encoder writes no byte order mark of its own; the mark is put in front by hand further
    // down.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    struct encoding_case {
        const char* encoding;
        QByteArray name;
        QByteArray byte_order_mark;
    };
    // In the Windows-1250 bytes E1 is á, E8 is č and 96 is the dash. Read as UTF-8, E1 would begin
    // a sequence of three bytes, which the h after it cannot continue, so the text is not valid
    // UTF-8 and the other reading applies.
    const encoding_case cases[] = {
        {"UTF-8", name.toUtf8(), {}},
        {"UTF-8 with byte order mark", name.toUtf8(), "\xEF\xBB\xBF"},
        {"Windows-1250", "V\xE1hy \xE8. 2 \x96 sklad.db", {}},
    };
    for (const encoding_case& c : cases) {
        // [PROGRAM] is the first line, so a byte order mark left in the text would spoil the
        // section's header and CISLO would not be found. The carriage returns must not end up in
        // the name either.
        write_ini(c.byte_order_mark + "[PROGRAM]\r\nCISLO=4\r\n[DATABAZE]\r\nNAZEV=" + c.name +
                  "\r\n");
        EXPECT_EQ(read_ini_string(folder.filePath(QStringLiteral("inicializace.ini")),
                                  QStringLiteral("DATABAZE"), QStringLiteral("NAZEV")),
                  name)
            << c.encoding;
        EXPECT_EQ(read_ini_integer(folder.filePath(QStringLiteral("inicializace.ini")),
                                   QStringLiteral("program"), QStringLiteral("cislo")),
                  4)
            << c.encoding;
    }
    // A Czech letter as the file's last byte begins a UTF-8 sequence that never ends.
    write_ini("[DATABAZE]\nNAZEV=Linka \xE8");
    // The unfinished sequence has to count as invalid UTF-8, not as a tail to drop or replace; the
    // file is then Windows-1250, where E8 is č.
    EXPECT_EQ(read_ini_string(folder.filePath(QStringLiteral("inicializace.ini")),
                              QStringLiteral("DATABAZE"), QStringLiteral("NAZEV")),
              QStringLiteral("Linka č"));
    // FF FE is the byte order mark of little-endian UTF-16, the encoding of the text appended
    // next.
    QByteArray utf16_file("\xFF\xFE");
    utf16_file += utf16.encode(QStringLiteral("[DATABAZE]\nNAZEV=") + name + u'\n');
    write_ini(utf16_file);
    EXPECT_EQ(read_ini_string(folder.filePath(QStringLiteral("inicializace.ini")),
                              QStringLiteral("DATABAZE"), QStringLiteral("NAZEV")),
              name);
}

// Some Windows-1250 texts are valid UTF-8 too: "ÚŽ" is the bytes of one Arabic letter. Of the
// two readings the one of Czech letters and ASCII is the file's; a file of real UTF-8 text that
// is no Czech (a dash) stays UTF-8.
TEST_F(ini_file_test, text_valid_in_both_encodings_is_read_as_the_czech_one) {
    struct both_case {
        QString name;
        QByteArray windows_1250;
    };
    // DA 8E also decodes as UTF-8: the low bits 1A and 0E join to U+068E, an Arabic letter. In the
    // third name the bytes E8 8A 9D join to the single character U+829D, where Windows-1250 has
    // three Czech letters.
    const both_case cases[] = {
        {QStringLiteral("ÚŽ.db"), "\xDA\x8E.db"},
        {QStringLiteral("ŘŠ.db"), "\xD8\x8A.db"},
        {QStringLiteral("čŠť.db"), "\xE8\x8A\x9D.db"},
        {QStringLiteral("Váhy – sklad.db"), {}},
    };
    const QString path = folder.filePath(QStringLiteral("inicializace.ini"));
    for (const both_case& c : cases) {
        // Both byte forms of a name must give the same text, so preferring the Czech reading may
        // not spoil a name that really was written as UTF-8.
        for (const QByteArray& bytes : {c.windows_1250, c.name.toUtf8()}) {
            // The name with the dash lists no Windows-1250 bytes and is tried as UTF-8 alone.
            if (bytes.isEmpty())
                continue;
            write_ini("[DATABAZE]\r\nNAZEV=" + bytes + "\r\n");
            EXPECT_EQ(read_ini_string(path, QStringLiteral("DATABAZE"), QStringLiteral("NAZEV")),
                      c.name)
                << c.name.toStdString() << (bytes == c.windows_1250 ? " in Windows-1250" : "");
        }
    }
}

// Only the default SQLite file may be created on a first start: a file named in the INI that
// does not exist is a mistyped name, and a new empty database beside the real one would hide it.
TEST_F(ini_file_test, database_location_and_whether_its_file_may_be_created) {
    const QString ini_folder = folder.path() + u'/';
    struct location_case {
        const char* ini; // nullptr: no file
        const char* driver;
        QString name;
        bool create_if_missing;
    };
    // Relative names are resolved against the INI file's folder, and the default is recognised by
    // the resulting path, not by its spelling: ./data/../quilm.db is the default file,
    // data/quilm.db is another one. For QODBC the name is that of a data source and stays as
    // written, with Quilm when none is given, and nothing may be created. The driver's name comes
    // back in capitals even if the file has qodbc.
    const location_case cases[] = {
        {nullptr, "QSQLITE", folder.filePath("quilm.db"), true},
        {"[PROGRAM]\nCISLO=3\n", "QSQLITE", folder.filePath("quilm.db"), true},
        {"[DATABAZE]\nOVLADAC=QSQLITE\n", "QSQLITE", folder.filePath("quilm.db"), true},
        {"[DATABAZE]\nNAZEV=quilm.db\n", "QSQLITE", folder.filePath("quilm.db"), true},
        {"[DATABAZE]\nNAZEV=./data/../quilm.db\n", "QSQLITE", folder.filePath("quilm.db"), true},
        {"[DATABAZE]\nNAZEV=data/linka.db\n", "QSQLITE", folder.filePath("data/linka.db"), false},
        {"[DATABAZE]\nNAZEV=data/quilm.db\n", "QSQLITE", folder.filePath("data/quilm.db"), false},
        {"[databaze]\novladac=qodbc          ; ODBC data source\nnazev=Linka\n", "QODBC",
         QStringLiteral("Linka"), false},
        {"[DATABAZE]\nOVLADAC=QODBC\n", "QODBC", QStringLiteral("Quilm"), false},
    };
    for (const location_case& c : cases) {
        // Without this the case that has no file would read the INI a previous case or run of the
        // loop left behind.
        QFile::remove(folder.filePath(QStringLiteral("inicializace.ini")));
        if (c.ini) {
            write_ini(c.ini);
        }
        const database_location where = read_database_location(ini_folder);
        const char* ini = c.ini ? c.ini : "(no file)";
        EXPECT_EQ(where.driver, QString::fromLatin1(c.driver)) << ini;
        EXPECT_EQ(where.name, c.name) << ini;
        EXPECT_EQ(where.create_if_missing, c.create_if_missing) << ini;
    }
    // The default named by its full path.
    write_ini("[DATABAZE]\nNAZEV=" + folder.filePath(QStringLiteral("quilm.db")).toUtf8() + "\n");
    // An absolute path to the default file counts as the default too, so naming it in the INI does
    // not stop a first start from creating it.
    EXPECT_TRUE(read_database_location(ini_folder).create_if_missing);
}

} // namespace
} // namespace quilm::test
