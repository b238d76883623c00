// SPDX-License-Identifier: GPL-3.0-or-later
// The events window on a real SQLite file: the log of the program newest first, its filters,
// and the check of its seals.

#include "db/data_modul.h"
#include "protocols/event_window.h"
#include "translations/program_translations.h"
#include "widgets/dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace quilm;

// Drives the events window as an operator does, on a log kept in a database file of its own for
// each test. init starts the sealing, records three events and shows the window; the tests then
// change a filter or a stored row, press Button1 through show_again, and read the grid and the
// label with column and label. The window reads in a worker, so a check is meaningful only after
// settle has seen the reading end.
class test_event_window : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        database_location location;
        location.name = folder->filePath(QStringLiteral("quilm.db"));
        data = std::make_unique<TData_modul>(location, 2);
        // Sealing starts before the three events are recorded, so that their seals can be checked
        // by the window.
        data->start_sealing(seal_key::generate());
        data->events().record(event_kind::session_start, QStringLiteral("Váha 1, reference „A“"));
        data->events().record(event_kind::query, QStringLiteral("SELECT 1 → Pčet záznamů:  1"));
        data->events().record(event_kind::session_stop, QStringLiteral("Váha 1, reference „A“"));
        // The recorder stands before the window is made, so a message box raised while it opens is
        // caught as well.
        boxes = std::make_unique<box_recorder>();
        window = std::make_unique<TUdalosti>(*data);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void cleanup() {
        // Back to the Czech texts the program is written in.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            // A translator left by the English row would turn the names of the kinds into English
            // for the tests that follow.
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        // The window works on the data module and the data module on the file, so they go in that
        // order; the folder can be removed once the database is closed.
        window.reset();
        boxes.reset();
        data.reset();
        folder.reset();
    }

    void lists_the_log_newest_first_and_checks_it() {
        QCOMPARE(column(1),
                 QStringList({"STOP vážení", "Dotaz do DB", "START vážení", "Pečetění"}));
        QCOMPARE(label(), QStringLiteral("Záznamy neporušené"));
        QVERIFY(boxes->boxes().empty());
    }

    void filters_by_kind_and_by_days() {
        window->findChild<QComboBox*>(QStringLiteral("ComboBox1"))
            ->setCurrentText(event_kind_name(event_kind::query));
        show_again();
        QCOMPARE(column(2), QStringList({"SELECT 1 → Pčet záznamů:  1"}));

        auto* from = window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
        auto* to = window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"));
        // The events were recorded today, so a range that ends yesterday leaves none of them. The
        // filter by kind is still set.
        from->setDate(QDate::currentDate().addDays(-3));
        to->setDate(QDate::currentDate().addDays(-1));
        show_again();
        QCOMPARE(column(2), QStringList());
    }

    // Rows stored with the kind's Czech or English name, as versions before the codes wrote
    // them, are one kind with today's: shown by its name in the operator's language, and found
    // by its filter in either language.
    void every_stored_form_of_a_kind_is_one_kind_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Czech") << QLocale(QLocale::Czech) << QStringLiteral("START vážení");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral("Weighing START");
    }

    void every_stored_form_of_a_kind_is_one_kind() {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        for (const char* stored : {"START vážení", "Weighing START"}) {
            data->events().record(event_kind::session_start, QString::fromUtf8(stored));
            // The text is written as the kind first and then copied into Druh, which gives a row
            // as an older version stored it.
            data->Obecne_dotazy.open(
                QStringLiteral("UPDATE udalosti SET Druh = Text WHERE Text = '%1'")
                    .arg(QString::fromUtf8(stored)));
        }
        if (locale.language() == QLocale::English)
            QVERIFY(install_program_translations(*QCoreApplication::instance(), locale));
        // The window of init was built with Czech texts, so a new one is made after the language
        // is set.
        window = std::make_unique<TUdalosti>(*data);
        window->show();
        settle();
        window->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(shown);
        show_again();
        // Two rows from the loop and the session_start event of init make three, newest first.
        QCOMPARE(column(1), QStringList(3, shown));
        QCOMPARE(column(2),
                 QStringList({"Weighing START", "START vážení", "Váha 1, reference „A“"}));
    }

    void a_changed_event_is_told_in_red() {
        // Writes past the event log, so the seal no longer fits the row. One event of init has
        // this kind, hence the count of 1.
        data->Obecne_dotazy.open(
            QStringLiteral("UPDATE udalosti SET Text = 'Váha 2' WHERE Druh = 'session_start'"));
        show_again();
        QCOMPARE(label(), QStringLiteral("Záznamy byly změněny: 1 (první: událost č. 1)"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Label1"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(255, 0, 0));
    }

private:
    // The list and the check are read in a worker.
    void settle() { QTRY_VERIFY(!window->reading()); }
    void show_again() {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        settle();
    }
    QStringList column(int c) const {
        const QAbstractItemModel* model =
            window->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, c).data().toString();
        return values;
    }
    QString label() const { return window->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }

    // Declared in the order of dependence, so that they are destroyed from the window back to the
    // folder.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TData_modul> data;
    std::unique_ptr<box_recorder> boxes;
    std::unique_ptr<TUdalosti> window;
};

QTEST_MAIN(test_event_window)
#include "event_window_test.moc"
