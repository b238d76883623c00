// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <thread>

using namespace quilm;

// Checks the dialog functions in two ways. A replacement answerer receives each box as a
// message_box value and returns the answer without opening a window; this serves the questions,
// the information box, errors from a worker thread and guarded. Real modal boxes are read and
// closed by a zero-delay timer that fires inside their own event loop; this serves the list of
// collected errors, the icon and the caption. The installed answerer is state that the cases
// share, and box_recorder gives the former one back when it goes out of scope. The metatype
// declarations let the two enums serve as test data columns.
Q_DECLARE_METATYPE(quilm::box_answer)
Q_DECLARE_METATYPE(quilm::box_kind)

namespace QTest {
// Qt Test uses this to print a box in a failure message and frees the result with delete[], which
// is why the text is copied with qstrdup.
template <>
char* toString(const message_box& box) {
    // Caption and text are filled in by one arg call, so a "%3" inside a caption is not taken for
    // a placeholder.
    return qstrdup(QStringLiteral("kind %1, caption \"%2\", text \"%3\"")
                       .arg(static_cast<int>(box.kind))
                       .arg(box.caption, box.text)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

namespace {

const QString error_caption = QStringLiteral("Quilm");

// The texts of an application error box that is open now, read while it is modal.
QString open_error_box_text() {
    // With no modal widget, or one that is not a message box, the cast gives null and the result
    // is an empty text.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->text() : QString();
}

// Ends the box's modal loop. Until that happens, the show_application_error call that opened the
// box does not return.
void close_open_box() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->accept();
}

} // namespace

class test_dialogs : public QObject {
    Q_OBJECT
private slots:
    void boxes_are_answered_and_recorded_data();
    void boxes_are_answered_and_recorded();
    void recorder_restores_the_previous_answerer();
    void error_raised_while_error_box_open_opens_no_second_box();
    void open_error_box_collects_further_errors();
    void error_box_is_critical_under_the_program_name();
    void error_from_another_thread_is_shown_on_ui_thread();
    void guarded_turns_exception_into_one_error_box_data();
    void guarded_turns_exception_into_one_error_box();
};

void test_dialogs::boxes_are_answered_and_recorded_data() {
    QTest::addColumn<box_kind>("kind");
    QTest::addColumn<box_answer>("answer");
    QTest::addColumn<bool>("expected_yes");
    QTest::newRow("question answered yes") << box_kind::question << box_answer::yes << true;
    QTest::newRow("question answered no") << box_kind::question << box_answer::no << false;
    // Only the question branch compares expected_yes, so its value has no effect in this row.
    QTest::newRow("information") << box_kind::information << box_answer::no << false;
}

void test_dialogs::boxes_are_answered_and_recorded() {
    QFETCH(box_kind, kind);
    QFETCH(box_answer, answer);
    QFETCH(bool, expected_yes);
    box_recorder recorder(answer);
    const QString caption = QStringLiteral("Zpráva");
    const QString text = QStringLiteral("Opravdu chcete smazat výrobek v databázi??");

    if (kind == box_kind::question)
        QCOMPARE(ask_yes_no(nullptr, caption, text), expected_yes);
    else
        show_information(nullptr, caption, text);

    QCOMPARE(recorder.boxes(), (std::vector<message_box>{{kind, caption, text}}));
}

void test_dialogs::recorder_restores_the_previous_answerer() {
    // The inner recorder takes over while it lives and answers yes. After its scope ends, the same
    // kind of question gets the outer recorder's no, and the outer one must hold only the box
    // asked then, not the one the inner recorder took.
    box_recorder outer(box_answer::no);
    {
        box_recorder inner(box_answer::yes);
        QVERIFY(ask_yes_no(nullptr, "a", "b"));
        QCOMPARE(inner.boxes().size(), size_t(1));
    }
    QVERIFY(!ask_yes_no(nullptr, "c", "d"));
    QCOMPARE(outer.boxes(), (std::vector<message_box>{{box_kind::question, "c", "d"}}));
}

void test_dialogs::error_raised_while_error_box_open_opens_no_second_box() {
    // Inside a modal box the timers go on; an error they raise must not open a box of its own.
    std::vector<message_box> shown;
    const auto previous = set_box_answerer([&shown](const message_box& box) {
        shown.push_back(box);
        // Only the first box raises further errors, and it does so while its answerer is still
        // running, which stands for a box that is still open. The later box for "další chyba" must
        // raise none, or the count of two below would not show that it was opened by its own call.
        if (shown.size() == 1) {
            show_application_error(QStringLiteral("druhá chyba"));
            show_application_error(QStringLiteral("třetí chyba"));
        }
        return box_answer::ok;
    });

    show_application_error(QStringLiteral("první chyba"));
    QCOMPARE(shown, (std::vector<message_box>{
                        {box_kind::application_error, error_caption, "první chyba"}}));

    // Once the box is closed, the next error gets a box again.
    show_application_error(QStringLiteral("další chyba"));
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown.back().text, QStringLiteral("další chyba"));
    set_box_answerer(previous);
}

void test_dialogs::open_error_box_collects_further_errors() {
    QStringList seen;
    // The timer is set before the box is opened because show_application_error blocks in the modal
    // loop; the lambda runs inside that loop and has to close the box, or the test would hang.
    QTimer::singleShot(0, [&seen] {
        seen << open_error_box_text();
        show_application_error(QStringLiteral("B"));
        show_application_error(QStringLiteral("A")); // already shown: not repeated
        seen << open_error_box_text();
        for (int i = 0; i < 10; ++i)
            show_application_error(QStringLiteral("C%1").arg(i));
        // By now twelve different texts have been raised: A, B and C0 to C9.
        seen << open_error_box_text();
        close_open_box();
    });
    show_application_error(QStringLiteral("A"));

    // Checked first, since a failed QCOMPARE leaves the function before the indexing below could
    // go out of range.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0], QStringLiteral("A"));
    QCOMPARE(seen[1], QStringLiteral("A\n\nB"));
    // Eight texts are listed, the rest are counted.
    QStringList listed{"A", "B"};
    // A and B take two of the eight places, so C0 to C5 are listed and C6 to C9 make up the count
    // of 4.
    for (int i = 0; i < 6; ++i)
        listed << QStringLiteral("C%1").arg(i);
    QCOMPARE(seen[2], listed.join("\n\n") + QStringLiteral("\n\n(další chyby: 4)"));
    QVERIFY(!QApplication::activeModalWidget());
}

// The process is named "quilm"; the box carries the product's name, whatever the executable.
void test_dialogs::error_box_is_critical_under_the_program_name() {
    QString caption;
    // Starts as NoIcon, so the comparison at the end fails if the timer found no message box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            icon = box->icon();
        }
        close_open_box();
    });
    show_application_error(QStringLiteral("Databázový soubor je zamčený"));
    QCOMPARE(caption, error_caption);
    QCOMPARE(icon, QMessageBox::Critical);
}

void test_dialogs::error_from_another_thread_is_shown_on_ui_thread() {
    box_recorder recorder;
    std::thread worker([] { show_application_error(QStringLiteral("Chyba exportu")); });
    // Joining works only because the call in the worker returns without waiting for the UI thread,
    // which is blocked here.
    worker.join();
    // The UI thread has not run its event loop since the error was raised, so nothing is recorded
    // yet. QTRY_COMPARE then runs the loop until the box arrives or its time is up.
    QVERIFY(recorder.boxes().empty());
    QTRY_COMPARE(recorder.boxes().size(), size_t(1));
    QCOMPARE(recorder.boxes().front().text, QStringLiteral("Chyba exportu"));
}

void test_dialogs::guarded_turns_exception_into_one_error_box_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("error_texts");
    QTest::newRow("no exception") << 0 << true << QStringList{};
    QTest::newRow("runtime error with a driver's text")
        << 1 << false << QStringList{"Databázový soubor je zamčený"};
    // An exception with an empty text and a thrown value that is no std::exception must both end
    // in the same general text, so that the box is not blank.
    QTest::newRow("exception without text") << 2 << false << QStringList{unknown_error_text()};
    QTest::newRow("not a std::exception") << 3 << false << QStringList{unknown_error_text()};
}

void test_dialogs::guarded_turns_exception_into_one_error_box() {
    QFETCH(int, thrown);
    QFETCH(bool, completed);
    QFETCH(QStringList, error_texts);
    box_recorder recorder;
    bool reached_end = false;

    // The result tells whether the callable ran to its end. For thrown 0 no case matches and
    // reached_end is set; for 1 to 3 the throw skips that line, so both flags must equal the
    // completed column.
    const bool result = guarded([&] {
        switch (thrown) {
        case 1:
            throw std::runtime_error("Databázový soubor je zamčený");
        case 2:
            throw std::runtime_error("");
        case 3:
            throw 42;
        }
        reached_end = true;
    });

    QCOMPARE(result, completed);
    QCOMPARE(reached_end, completed);
    QStringList shown;
    for (const auto& box : recorder.boxes()) {
        QCOMPARE(box.kind, box_kind::application_error);
        shown << box.text;
    }
    QCOMPARE(shown, error_texts);
}

QTEST_MAIN(test_dialogs)
#include "test_dialogs.moc"
