// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/protocol_export_template.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace quilm {

namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_export_template)
};

} // namespace

// A missing resource is reported as std::runtime_error with the text in UTF-8, which the export
// thread turns back into a QString with fromUtf8().
QByteArray default_protocol_template() {
    // resources/protokol.xlsx, compiled in by the build.
    QFile shipped(QStringLiteral(":/templates/protokol.xlsx"));
    if (!shipped.open(QIODevice::ReadOnly))
        throw std::runtime_error(context::tr("Vestavěná šablona protokolu chybí: %1")
                                     .arg(shipped.errorString())
                                     .toStdString());
    return shipped.readAll();
}

bool install_protocol_template(const QString& ini_folder) {
    const QString path = ini_folder + protocol_template_name;
    if (QFileInfo::exists(path))
        return false;
    // The bytes are read before the target is opened, so a missing resource leaves the folder as
    // it was.
    const QByteArray bytes = default_protocol_template();
    // QSaveFile writes to a temporary file and puts it under the final name only in commit(). A
    // half-written template would otherwise be found by the exists() check on the next call and
    // kept for good.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(context::tr("Šablonu protokolu nelze uložit do souboru %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    return true;
}

} // namespace quilm
