// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace quilm {

// The program is written in Czech; its window texts, message boxes and buttons are translated
// into English in quilm_en.qm, which the build compiles in (under :/i18n) and the package also
// installs in /usr/share/quilm/translations.

// The folder of the installed translations beside the program: <prefix>/share/quilm/translations
// for a program in <prefix>/bin. A file there is preferred to the built-in one, so that a plant
// can take a corrected translation without a new build.
QString installed_translations_folder();

// Installs the texts for `locale`: for English the program's English translation (Qt's own
// buttons are English already); for every other language the Czech texts the program is written
// in, with Qt's Czech texts for its standard buttons ("Ano", "Ne"). False when the translation
// to install is not found; the program then shows its Czech texts.
bool install_program_translations(QCoreApplication& application,
                                  const QLocale& locale = QLocale::system());

} // namespace quilm
