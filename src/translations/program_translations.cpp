// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations/program_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace quilm {
namespace {

// Tries the folders in order and installs the first catalogue that loads. English prefers the
// installed folder to the built-in resource, and other languages load Qt's Czech button texts. The
// application owns the translator, since installTranslator does not.
bool install(QCoreApplication& application, const QString& name, const QStringList& folders) {
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(name, folder)) {
            return QCoreApplication::installTranslator(translator);
        }
    }
    delete translator;
    return false;
}

} // namespace

QString installed_translations_folder() {
    // cleanPath folds the ".." as text, without touching the disk:
    // /usr/bin/../share/quilm/translations becomes /usr/share/quilm/translations.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/quilm/translations"));
}

bool install_program_translations(QCoreApplication& application, const QLocale& locale) {
    if (locale.language() == QLocale::English) {
        return install(application, QStringLiteral("quilm_en"),
                       {installed_translations_folder(), QStringLiteral(":/i18n")});
    }
    return install(application, QStringLiteral("qtbase_cs"),
                   {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
}

} // namespace quilm
