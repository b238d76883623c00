// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/database_error.h"
#include "db/seal_key.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quilm::test {
namespace {

class seal_key_test : public ::testing::Test {
protected:
    // Asks the system directly, so the tests do not depend on what read_seal_key reports about
    // permissions.
    mode_t mode_of(const QString& file) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        // Drops the file type bits and keeps the permissions with the set-user, set-group and
        // sticky bits, so a regular file with mode 0600 gives exactly 0600.
        return status.st_mode & 07777;
    }

    // Has to be declared before path, whose initializer uses it: members are initialized in the
    // order of their declaration.
    QTemporaryDir folder;
    QString path = seal_key_path(folder.path() + u'/');
};

TEST_F(seal_key_test, a_new_key_is_readable_by_its_user_alone) {
    ::umask(0);
    // With the umask cleared just before, nothing is masked out for the code. A file created with
    // 0666 would stay 0666 here, so 0600 has to come from create_seal_key itself.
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
    // A second creation must fail and leave the file as it was, since seals made with a lost key
    // could no longer be checked.
    EXPECT_THROW(create_seal_key(path), database_error);
    EXPECT_EQ(read_seal_key(path).key->bytes(), first.bytes());
}

TEST_F(seal_key_test, two_keys_differ) {
    EXPECT_NE(seal_key::generate().bytes(), seal_key::generate().bytes());
}

TEST_F(seal_key_test, a_key_others_may_read_is_noticed) {
    create_seal_key(path);
    // Reading by the group alone is enough to be noticed; others have no access in 0640.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_TRUE(read_seal_key(path).readable_by_others);
}

TEST_F(seal_key_test, no_file_is_no_key_and_a_file_of_another_size_is_an_error) {
    // A missing file is an ordinary answer, an empty optional without an exception. A file that is
    // there but has the wrong length, like the five bytes below, throws, so a damaged key is not
    // mistaken for none.
    EXPECT_FALSE(read_seal_key(path).key.has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    EXPECT_THROW(read_seal_key(path), database_error);
}

} // namespace
} // namespace quilm::test
