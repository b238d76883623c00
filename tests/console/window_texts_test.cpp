// SPDX-License-Identifier: GPL-3.0-or-later
// The main, products, workers and protocols windows at their own sizes, in Czech and in English: every
// label and button has room for its text, no text stands over another control, and under the
// English translation no Czech word is left on them.

#include "console_fixture.h"
#include "fake_adapter.h"

#include "stations/terminal_refresh.h"

#include "masterdata/products_window.h"
#include "masterdata/workers_window.h"
#include "protocols/protocol_window.h"
#include "translations/program_translations.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <qcustomplot.h>

#include <functional>
#include <memory>

namespace quilm::testing {
namespace {

// Measures the texts of four windows in two languages and gathers the misfits in one list, so that
// a failing row names them together. Each data row picks a locale and a window; the test sets the
// language first, then fills a console with data, opens the window, lets its layouts settle and
// runs the checks. English rows also compare the words shown with a set read once from the
// translation source. Translators and default locale belong to the whole process, so cleanup takes
// them back after each row.
const QRegularExpression word_pattern(QStringLiteral("[^\\W\\d_]+"),
                                      QRegularExpression::UseUnicodePropertiesOption);

// The pattern matches runs of letters, with accented ones counted as letters, so digits,
// underscores and punctuation split words: "R-texty 1000 g" gives r, texty and g. Lower case makes
// the later set lookups independent of capitals.
QStringList words_of(const QString& text) {
    QStringList words;
    for (auto match = word_pattern.globalMatch(text); match.hasNext();)
        words << match.next().captured().toLower();
    return words;
}

// The words that only the Czech side of the English translation has: "hmotnost", "gramy", "z".
QSet<QString> czech_only_words() {
    QFile file(QStringLiteral(QUILM_TRANSLATION_SOURCE));
    // Stops the whole run, because an empty word set would let the English rows pass without
    // checking anything.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", QUILM_TRANSLATION_SOURCE);
    QSet<QString> czech;
    QSet<QString> english;
    QXmlStreamReader xml(&file);
    // readNextStartElement also returns false at a closing tag, so the loop goes on until atEnd,
    // which is true after the last element and after a read error.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("source")) {
            for (const QString& w : words_of(xml.readElementText()))
                czech.insert(w);
        } else if (xml.name() == QStringLiteral("translation")) {
            for (const QString& w : words_of(xml.readElementText()))
                english.insert(w);
        } else if (xml.name() != QStringLiteral("TS") && xml.name() != QStringLiteral("context") &&
                   xml.name() != QStringLiteral("message")) {
            // TS, context and message are entered because the texts lie inside them; other
            // elements are skipped whole, so their content never reaches either set.
            xml.skipCurrentElement();
        }
    }
    // A word found on both sides says nothing about the language and is dropped: with "program" in
    // a source and in a translation, an English window may show it.
    return czech - english;
}

QString name_of(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// isVisibleTo ignores whether the window itself is on screen but leaves out controls hidden inside
// it, such as those on a tab page not in front.
bool shown(const QWidget* widget, const QWidget& window) {
    return widget->isVisibleTo(&window) && widget->width() > 0;
}

// horizontalAdvance does not break lines, so each line is measured alone and the widest one
// decides.
int text_width(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What a button needs across for its text and icon: a push button's size hint without the
// least width the style gives every push button; a tool button's frame, icon and text as the
// style paints them; a radio button's or check box's size hint.
int needed_width(const QAbstractButton* button) {
    const auto* push = qobject_cast<const QPushButton*>(button);
    const bool tool = qobject_cast<const QToolButton*>(button) != nullptr;
    // Radio buttons and check boxes leave here; from this point on, a button that is not a push
    // button is a tool button.
    if (!push && !tool)
        return button->sizeHint().width();
    QString text = button->text();
    // The mark of a keyboard shortcut is not painted as a character, so it must not count towards
    // the width.
    text.remove(u'&');
    const QStyle* style = button->style();
    int width = text_width(button->fontMetrics(), text) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // For example, a push button that is not a default one, with a 60 px text, a 2 px frame, a
    // margin of 6 and a 16 px icon, needs 60 + 4 + 6 + 20 = 90 px.
    if (push)
        width += style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // The default indicator takes room on both sides, and an autoDefault button keeps that room
    // even while it is not the default.
    if (push && (push->autoDefault() || push->isDefault()))
        width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    return width;
}

// A plain label's or a button's text wider than the room it has.
QStringList clipped_texts(const QWidget& window) {
    QStringList faults;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Rich text is passed over because font metrics would count its tags as visible
        // characters.
        if (!shown(label, window) || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            continue;
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        // A wrapped text needs the height of its lines; a word longer than the line still
        // sticks out.
        QString widest = label->text();
        // A wrapped label can break between words, so its height is checked here and only its
        // widest single word goes on to the width check below. Without wrapping, the whole text is
        // measured.
        if (label->wordWrap()) {
            widest.clear();
            for (const QString& w : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                if (label->fontMetrics().horizontalAdvance(w) >
                    label->fontMetrics().horizontalAdvance(widest))
                    widest = w;
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                faults << QStringLiteral("%1 \"%2\": %3 px high in %4")
                              .arg(name_of(label), label->text())
                              .arg(needed)
                              .arg(label->height());
        }
        const int needed = text_width(label->fontMetrics(), widest);
        if (needed > room.width())
            faults << QStringLiteral("%1 \"%2\": %3 px in %4").arg(name_of(label), label->text())
                          .arg(needed)
                          .arg(room.width());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!shown(button, window) || button->text().isEmpty())
            continue;
        const int needed = needed_width(button);
        // The full width of the button is the right measure here, since needed_width already
        // includes the frame.
        if (needed > button->width())
            faults << QStringLiteral("%1 \"%2\": %3 px in %4").arg(name_of(button), button->text())
                          .arg(needed)
                          .arg(button->width());
    }
    return faults;
}

// Labels and buttons that stand over one another (neither inside the other).
QStringList overlapping_texts(const QWidget& window) {
    std::vector<const QWidget*> controls;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // An empty label paints no text and may lie under others, but a button counts even without
        // text because its face covers what is below.
        if (shown(widget, window) && ((label && !label->text().isEmpty()) || button))
            controls.push_back(widget);
    }
    // Controls may have different parents, so their positions are compared in the coordinates of
    // the window.
    const auto place = [&](const QWidget* w) {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    };
    QStringList faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* a = controls[i];
            const QWidget* b = controls[j];
            // A control lies within its ancestor by design, so such a pair would be reported
            // wrongly.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // Touching edges are no overlap: a control at x 0 with width 10 ends at pixel 9, and a
            // neighbour starting at 10 shares none with it.
            if (place(a).intersects(place(b)))
                faults << QStringLiteral("%1 over %2").arg(name_of(a), name_of(b));
        }
    }
    return faults;
}

// Every text a window shows: labels, buttons, group titles, list items, column titles, its
// caption and the captions of its charts' axes.
QStringList shown_texts(const QWidget& window) {
    // Unlike the two layout checks, this takes hidden controls and tool tips too, since their
    // texts can appear later.
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts << group->title();
    for (const QComboBox* list : window.findChildren<QComboBox*>())
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        // A table without a model has no column titles and is passed over.
        if (const QAbstractItemModel* model = table->model())
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->headerData(column, Qt::Horizontal).toString();
    }
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        texts << edit->placeholderText();
    for (const QCustomPlot* plot : window.findChildren<QCustomPlot*>())
        texts << plot->xAxis->label() << plot->yAxis->label();
    for (const QAction* action : window.findChildren<QAction*>())
        texts << action->text();
    return texts;
}

// The seeded data: names the database holds, shown as they are in every language.
const QString product_name = QStringLiteral("Mouka pšeničná hladká speciální 1000 g");
const QString worker_first = QStringLiteral("Jan");
const QString worker_surname = QStringLiteral("Novák");
const QString reference = QStringLiteral("R-texty");  // weighed on scale 1, then evaluated

} // namespace

class window_texts_test : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first row, so the translation source is parsed a single time for all
    // eight rows.
    void initTestCase() { czech_words_ = czech_only_words(); }
    void cleanup() {
        // Finds only translators whose parent is the application. It runs after failed rows too,
        // when the windows of the row are already destroyed.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::system());
    }

    void texts_fit_their_windows_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("window");
        for (const auto& [language, locale] :
             {std::pair{"Czech", QLocale(QLocale::Czech, QLocale::CzechRepublic)},
              std::pair{"English", QLocale(QLocale::English, QLocale::UnitedStates)}}) {
            // Two locales times four windows give eight rows; a tag such as "main, Czech" also
            // names the picture file saved below.
            for (const char* window : {"main", "products", "workers", "protocols"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(window, language)))
                    << locale << QString::fromLatin1(window);
        }
    }

    void texts_fit_their_windows() {
        QFETCH(QLocale, locale);
        QFETCH(QString, window);
        // Locale and translators come before the fixture, so that the windows are built under the
        // language of the row.
        QLocale::setDefault(locale);
        install_program_translations(*QCoreApplication::instance(), locale);

        console_fixture line;
        // The terminals answer, so the panel says so.
        fake_adapter adapter;
        line.set_program_setting(QStringLiteral("COM_Port"), QString::fromStdString(adapter.device()));
        line.add_scale(1, 1);
        line.add_scale(2, 2);
        line.add_product(product_name, 1000, 20, 15);
        line.add_worker(worker_first, worker_surname);
        TForm1& form = line.start_quietly();
        line.click_scale_button(1);
        // The clock is moved on by one refresh period and the timer handlers are called by hand,
        // so the test need not wait for real ticks.
        line.advance_clock(refresh_period);
        line.supervisor().Timer1Timer();
        line.supervisor().Timer2Timer();
        line.fill_inputs(0, product_name, worker_surname, reference,
                         QStringLiteral("S-2"), 100);
        line.press_start_stop();
        // Two packages: the graph's lines and tags close together, the figures filled.
        line.weigh(0);
        line.weigh(1021);
        line.weigh(0);
        line.weigh(1022);

        // Declared after the fixture and so destroyed before it, while the data module handed to
        // the window still exists. For the main window it stays null, as the fixture provides that
        // form.
        std::unique_ptr<QWidget> other;
        QWidget* checked = &form;
        if (window == QStringLiteral("products")) {
            other = std::make_unique<Tvyrobky>(line.data());
            checked = other.get();
        } else if (window == QStringLiteral("workers")) {
            other = std::make_unique<Tpracovnici>(line.data());
            checked = other.get();
        } else if (window == QStringLiteral("protocols")) {
            auto protocols = std::make_unique<TProtokol>(line.data());
            protocols->show(); // a freshly shown window starts empty
            // The controls are reached by object name; if Edit1 or Button4 is renamed in the
            // window, findChild returns null here.
            protocols->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(reference);
            protocols->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
            // Reading goes on after the click, so the event loop runs until it is done. On a
            // timeout the macro returns from the test, and the local pointer still deletes the
            // window.
            QTRY_VERIFY(!protocols->reading());
            other = std::move(protocols);
            checked = other.get();
        }
        checked->show();
        // Sizes are measured only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(checked));
        // The layouts take the texts shown last (a wrapped label grows by a line), nested
        // layouts one after another.
        for (int nesting = 0; nesting < 4; ++nesting)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        // Saved before the checks, so that a failing row leaves its picture as well. The folder
        // must exist, since saving does not create it.
        if (const QByteArray folder = qgetenv("QUILM_WINDOW_PICTURES"); !folder.isEmpty())
            checked->grab().save(QString::fromLocal8Bit(folder) + u'/' +
                                 QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QStringList faults = clipped_texts(*checked) + overlapping_texts(*checked);
        if (locale.language() == QLocale::English) {
            // Seeded names stay Czech in an English window. When the product or worker is renamed,
            // any of its words that the Czech source texts also use must be added here.
            const QSet<QString> data{QStringLiteral("mouka"), QStringLiteral("pšeničná"),
                                     QStringLiteral("hladká"), QStringLiteral("speciální"),
                                     QStringLiteral("novák")};
            for (const QString& text : shown_texts(*checked))
                for (const QString& w : words_of(text))
                    if (czech_words_.contains(w) && !data.contains(w))
                        faults << QStringLiteral("Czech \"%1\" in \"%2\"").arg(w, text);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

private:
    // Lower-case words, matching what words_of returns; filled by initTestCase and only read
    // afterwards.
    QSet<QString> czech_words_;
};

} // namespace quilm::testing

// The test class is declared in a source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(quilm::testing::window_texts_test)
#include "window_texts_test.moc"
