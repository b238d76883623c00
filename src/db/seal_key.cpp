// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/seal_key.h"

#include "core/regular_file.h"
#include "db/database_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(seal_key)
};

const QString key_file_name = QStringLiteral("pecete.klic");

QString system_reason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void throw_key_error(const QString& path, const QString& reason) {
    throw database_error(context::tr("Soubor klíče pečetí %1: %2").arg(path, reason));
}

// Closes a descriptor once its work is done or abandoned.
class descriptor {
public:
    explicit descriptor(int fd)
        : fd_(fd) {}
    ~descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now; false when the close reports an error (the data may not be written).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// The folder's own entry is flushed too, so that the new name survives a power cut.
void sync_folder_of(const QByteArray& path) {
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(".");
    const descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

seal_key::seal_key(QByteArray bytes)
    : bytes_(std::move(bytes)) {
    if (bytes_.size() != size)
        throw database_error(context::tr("Klíč pečetí nemá %1 bajtů.").arg(size));
}

seal_key::~seal_key() {
    // A copy of the secret left in freed memory is one more place it could be read from; the
    // last holder of the shared bytes wipes them.
    if (!bytes_.isEmpty() && bytes_.isDetached())
        std::memset(bytes_.data(), 0, static_cast<size_t>(bytes_.size()));
}

seal_key seal_key::generate() {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return seal_key(std::move(bytes));
}

QString seal_key_path(const QString& ini_folder) {
    return ini_folder + key_file_name;
}

key_file read_seal_key(const QString& path) {
    if (const auto refusal = not_a_regular_file_reason(path))
        throw_key_error(path, *refusal);
    const QByteArray name = QFile::encodeName(path);
    // Not through a link, and never waiting on a pipe put in its place.
    const descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            throw_key_error(path, context::tr("je to symbolický odkaz, ne soubor klíče. Odkaz "
                                              "odstraňte a soubor klíče obnovte ze zálohy."));
        throw_key_error(path, system_reason());
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw_key_error(path, system_reason());
    if (!S_ISREG(status.st_mode))
        throw_key_error(path, context::tr("není obyčejný soubor. Odstraňte ho a soubor klíče "
                                          "obnovte ze zálohy."));
    if (status.st_uid != ::geteuid())
        throw_key_error(path, context::tr("patří jinému uživateli (%1) než tomu, pod kterým "
                                          "program běží (%2); takový klíč mohl napsat kdokoli. "
                                          "Soubor klíče obnovte ze zálohy jako uživatel programu.")
                                  .arg(status.st_uid)
                                  .arg(::geteuid()));
    if (status.st_size != seal_key::size)
        throw_key_error(
            path, context::tr("soubor neobsahuje klíč (má mít %1 bajtů).").arg(seal_key::size));
    QByteArray bytes(seal_key::size, Qt::Uninitialized);
    if (::read(fd.get(), bytes.data(), seal_key::size) != seal_key::size)
        throw_key_error(path, system_reason());
    return {.key = seal_key(std::move(bytes)),
            .readable_by_others = (status.st_mode & (S_IRWXG | S_IRWXO)) != 0};
}

namespace {

// Writes the key into an open file and flushes it; the reason when that fails.
std::optional<QString> write_key_into(descriptor& fd, const seal_key& key) {
    if (!write_all(fd.get(), key.bytes()) || ::fsync(fd.get()) != 0)
        return system_reason();
    return std::nullopt;
}

// A file without a name in the key's folder, so nobody can open or replace it before it gets
// the key's name. Fails (-1) where the file system cannot make one.
int unnamed_file_in(const QByteArray& folder) {
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

// The key's name given to an unnamed file; it fails when a file, a link or anything else has
// that name already, so a key is never replaced.
bool name_unnamed_file(int fd, const QByteArray& name) {
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, own.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Where no unnamed file can be made: the key is written in a folder of its own that only the
// program's user may enter, then linked under its name.
void create_in_private_folder(const QString& path, const QByteArray& folder, const QByteArray& name,
                              const seal_key& key) {
    QByteArray private_folder = folder + "/.pecete.klic.XXXXXX";
    if (::mkdtemp(private_folder.data()) == nullptr)
        throw_key_error(path, system_reason());
    const QByteArray partial = private_folder + "/klic";
    const auto clean_up = [&] {
        ::unlink(partial.constData());
        ::rmdir(private_folder.constData());
    };
    std::optional<QString> failure;
    {
        descriptor fd(::open(partial.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                             S_IRUSR | S_IWUSR));
        failure = fd.get() < 0 ? std::optional<QString>(system_reason()) : write_key_into(fd, key);
        if (!failure && !fd.close())
            failure = system_reason();
    }
    if (!failure && ::link(partial.constData(), name.constData()) != 0)
        failure = system_reason();
    clean_up();
    if (failure)
        throw_key_error(path, *failure);
}

} // namespace

seal_key create_seal_key(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int slash = name.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? name.left(slash) : QByteArray(".");
    const seal_key key = seal_key::generate();
    descriptor fd(unnamed_file_in(folder));
    if (fd.get() < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw_key_error(path, system_reason());
        create_in_private_folder(path, folder, name, key);
    } else {
        if (const std::optional<QString> failure = write_key_into(fd, key))
            throw_key_error(path, *failure);
        if (!name_unnamed_file(fd.get(), name))
            throw_key_error(path, system_reason());
        if (!fd.close())
            throw_key_error(path, system_reason());
    }
    sync_folder_of(name);
    return key;
}

} // namespace quilm
