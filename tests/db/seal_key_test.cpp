// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_error.h"
#include "db/seal_key.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace quilm::test {
namespace {

// Checks against real files how the sealing key is written to disk and read back. The fixture
// gives each test a new temporary folder and the key's path in it; a test writes a key or puts
// something else at that path, then reads it. Reading is expected to tell three outcomes apart: a
// key, no key when nothing is there, and a database_error when what stands there is refused.
class seal_key_test : public ::testing::Test {
protected:
    // Cuts st_mode down to the permission bits, so that 0600 can be compared without the file
    // type. EXPECT is used because ASSERT needs a function returning void; after a failed stat the
    // zeroed struct gives 0.
    mode_t mode_of(const QString& file) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        return status.st_mode & 07777;
    }

    // Must stand before path, whose initialiser reads it: members are initialised in the order of
    // their declaration.
    QTemporaryDir folder;
    QString path = seal_key_path(folder.path() + u'/');
};

// With the umask at 0 nothing is taken from the mode the file is created with, so 0600 can only
// come from create_seal_key itself.
TEST_F(seal_key_test, a_new_key_is_readable_by_its_user_alone) {
    ::umask(0);
    const seal_key key = create_seal_key(path);
    ::umask(022);
    EXPECT_EQ(mode_of(path), 0600U);
    const key_file read = read_seal_key(path);
    ASSERT_TRUE(read.key.has_value());
    EXPECT_EQ(read.key->bytes(), key.bytes());
    EXPECT_FALSE(read.readable_by_others);
    // Nothing of the writing is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("pecete.klic")});
}

TEST_F(seal_key_test, an_existing_key_is_never_replaced) {
    const seal_key first = create_seal_key(path);
    EXPECT_THROW(create_seal_key(path), database_error);
    EXPECT_EQ(read_seal_key(path).key->bytes(), first.bytes());
}

TEST_F(seal_key_test, two_keys_differ) {
    EXPECT_NE(seal_key::generate().bytes(), seal_key::generate().bytes());
}

TEST_F(seal_key_test, a_key_others_may_read_is_noticed) {
    create_seal_key(path);
    // Read permission for the group is enough to raise the flag, and the read must still succeed:
    // an exception would fail the test.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_TRUE(read_seal_key(path).readable_by_others);
}

// What stands at the key's name instead of a key file of the program's own: the key is refused
// with a reason that says what to do, and a new key is never written through it.
struct planted {
    const char* name;
    // The test passes the operator's file as the second argument, not a folder.
    std::function<void(const QString& path, const QString& folder)> plant;
    const char* reason; // how the refusal's text goes on after the path
};

class planted_key_test : public seal_key_test, public ::testing::WithParamInterface<planted> {};

TEST_P(planted_key_test, is_refused_and_never_written_through) {
    const QString operators_file = folder.filePath(QStringLiteral("operator.klic"));
    {
        QFile file(operators_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file has the size of a key, so a link to it cannot be refused for its size.
        file.write(QByteArray(seal_key::size, 'k'));
    }
    GetParam().plant(path, operators_file);
    try {
        read_seal_key(path);
        FAIL() << "read";
    } catch (const database_error& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().reason)))
            << error.message().toStdString();
    }
    EXPECT_THROW(create_seal_key(path), database_error);
    QFile file(operators_file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(seal_key::size, 'k'));
}

INSTANTIATE_TEST_SUITE_P(
    at_the_keys_name, planted_key_test,
    ::testing::Values(
        planted{
            "a_link_to_a_file_the_operator_wrote",
            [](const QString& path, const QString& file) { ASSERT_TRUE(QFile::link(file, path)); },
            "je to symbolický odkaz"},
        planted{"a_link_to_nowhere",
                [](const QString& path, const QString&) {
                    // Followed, this link would look like a path with no file, which reads as no
                    // key; the link itself must be refused.
                    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/klic"), path));
                },
                "je to symbolický odkaz"},
        planted{"a_pipe",
                [](const QString& path, const QString&) {
                    // Opening a pipe for reading normally waits for a writer, so a plain open here
                    // would hang the test instead of refusing.
                    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                },
                "není obyčejný soubor"},
        planted{"a_folder",
                [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkdir(path)); },
                "není obyčejný soubor"}),
    [](const ::testing::TestParamInfo<planted>& info) { return std::string(info.param.name); });

// Only the superuser can give a file away; a key of another user is refused.
TEST_F(seal_key_test, a_key_of_another_user_is_refused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    create_seal_key(path);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    try {
        read_seal_key(path);
        FAIL() << "read";
    } catch (const database_error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("patří jinému uživateli")));
    }
}

TEST_F(seal_key_test, no_file_is_no_key_and_a_file_of_another_size_is_an_error) {
    EXPECT_FALSE(read_seal_key(path).key.has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    // Closing writes the five buffered bytes out before the read.
    file.close();
    EXPECT_THROW(read_seal_key(path), database_error);
}

} // namespace
} // namespace quilm::test
