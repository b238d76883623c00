// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(regular_file)
};

QString kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return context::tr("složka");
    if (S_ISFIFO(mode))
        return context::tr("pojmenovaná roura");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return context::tr("zařízení");
    if (S_ISSOCK(mode))
        return context::tr("soket");
    return context::tr("zvláštní soubor");
}

} // namespace

std::optional<QString> not_a_regular_file_reason(const QString& path) {
    // stat, not open: looking does not wait on a pipe.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    return context::tr("není obyčejný soubor, ale %1").arg(kind_of(status.st_mode));
}

std::optional<QString> not_a_regular_file(const QString& path) {
    const auto reason = not_a_regular_file_reason(path);
    if (!reason)
        return std::nullopt;
    return context::tr("Cesta %1 %2.").arg(QFileInfo(path).absoluteFilePath(), *reason);
}

} // namespace quilm
