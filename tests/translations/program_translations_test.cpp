// SPDX-License-Identifier: GPL-3.0-or-later
// The translation the locale chooses, as the protocols window then shows it: English texts under
// an English locale (the built-in quilm_en.qm, looked up under the contexts the code uses),
// Czech ones, with Qt's Czech buttons, under any other.
#include "db/data_modul.h"
#include "protocols/protocol_window.h"
#include "translations/program_translations.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace quilm;

// Runs one check per locale: it installs the translations for that locale into the test's
// application, opens the protocols window over a new database in a temporary folder, and compares
// its caption, two button texts and a message box's Yes button with the row's texts. The
// translators sit in the application, which the rows share, so the cleanup that Qt Test runs after
// each row takes them out again. The installation comes before the window and the box are built,
// so both are made with the translators in place.
class test_program_translations : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // Every case starts from the texts as the program is written.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            // findChildren returned a list of its own, so deleting a child here does not disturb
            // the loop.
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void locale_chooses_the_texts_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("compute");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("yes");
        QTest::newRow("English, United Kingdom")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << QStringLiteral("Protocols")
            << QStringLiteral("Compute") << QStringLiteral("PRINT") << QStringLiteral("Yes");
        QTest::newRow("English, United States")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("Protocols")
            << QStringLiteral("Compute") << QStringLiteral("PRINT") << QStringLiteral("Yes");
        QTest::newRow("Czech") << QLocale(QLocale::Czech) << QStringLiteral("Protokoly")
                               << QStringLiteral("Výpočet") << QStringLiteral("TISK")
                               << QStringLiteral("Ano");
        // The one locale that is neither English nor Czech: the fallback is Czech, for Qt's own
        // buttons too.
        QTest::newRow("German stays Czech")
            << QLocale(QLocale::German) << QStringLiteral("Protokoly") << QStringLiteral("Výpočet")
            << QStringLiteral("TISK") << QStringLiteral("Ano");
    }

    void locale_chooses_the_texts() {
        QFETCH(QLocale, locale);
        QFETCH(QString, caption);
        QFETCH(QString, compute);
        QFETCH(QString, print);
        QFETCH(QString, yes);
        QVERIFY(install_program_translations(*QCoreApplication::instance(), locale));

        // Declared before the data module and the window, so it is destroyed after them and the
        // database's folder outlives both.
        const QTemporaryDir folder;
        database_location location;
        location.name = folder.filePath(QStringLiteral("quilm.db"));
        TData_modul data(location, 1);
        TProtokol window(data);
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Button4"))->text(), compute);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("Button3"))->text(), print);

        QMessageBox box(QMessageBox::Question, caption, caption,
                        QMessageBox::Yes | QMessageBox::No);
        // A button text may mark its shortcut key with an ampersand, so "&Yes" is compared as
        // "Yes".
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), yes);
    }
};

QTEST_MAIN(test_program_translations)
#include "program_translations_test.moc"
