// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/whole_file.h"

#include "db/weighing_spool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quilm {
namespace {

// The texts keep the context of the spool of headers, which wrote its file this way first.
struct context {
    Q_DECLARE_TR_FUNCTIONS(header_spool)
};

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw spool_error(context::tr("Soubor %1 %2: %3")
                          .arg(path, what, QString::fromLocal8Bit(std::strerror(errno))));
}

// Takes over the descriptor: it is closed whether the sync worked or not, so the caller must not
// use it afterwards. Used for the file first and then for its folder.
void sync_and_close(int fd, const QString& path) {
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        fail(path, context::tr("nelze zapsat na disk"));
}

} // namespace

void write_whole_file(const QString& path, const QByteArray& bytes) {
    // Standing in the same folder keeps the later rename within one file system, where it replaces
    // the old name in one step.
    const QByteArray partial = QFile::encodeName(path + QStringLiteral(".part"));
    // A partial file left by an interrupted run is emptied and written anew.
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path, context::tr("nelze založit"));
    // One write may take fewer bytes than asked: when 4096 of 10000 are taken, the next turn
    // offers the other 5904. Empty `bytes` skip the loop and give an empty file.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        // A signal came before a byte was taken, so the same stretch is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            fail(path, context::tr("nelze zapsat"));
        }
        written += n;
    }
    // Has to come before the rename, or a crash could leave the final name on a file whose bytes
    // never reached the disk.
    sync_and_close(fd, path);
    if (::rename(partial.constData(), QFile::encodeName(path).constData()) != 0)
        fail(path, context::tr("nelze zapsat"));
    // The new name is on the disk only once its folder is.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        fail(path, context::tr("nelze zapsat na disk"));
    sync_and_close(folder, path);
}

std::optional<QJsonArray> read_whole_json_array(const QString& path) {
    QFile file(path);
    // A missing file is told apart from an empty array, which comes back as a value.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw spool_error(context::tr("Soubor %1 nelze číst: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON with an object at its top is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw spool_error(context::tr("Soubor %1 je poškozený: %2").arg(path, error.errorString()));
    return document.array();
}

} // namespace quilm
