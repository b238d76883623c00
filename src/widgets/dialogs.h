// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The modal boxes every window shows: one function per kind, so that the wording and the
// buttons are the same everywhere and a test can answer them without a person.

#include <QString>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace quilm {

enum class box_kind { information, question, application_error };
enum class box_answer { ok, yes, no };

// What a box asks: its kind, its caption and its text.
struct message_box {
    box_kind kind = box_kind::information;
    QString caption;
    QString text;
    bool operator==(const message_box&) const = default;
};

// Answers a box instead of showing it. For an information or error box the answer is ignored.
using box_answerer = std::function<box_answer(const message_box&)>;

// A modal box with the Czech caption and text and one OK button. parent may be null (the
// active window is used).
void show_information(QWidget* parent, const QString& caption, const QString& text);

// A box with the Czech caption and text and one OK button that leaves every window working
// while it stands open (it runs no event loop of its own): for news that the line must not wait
// for. parent may be null. An installed answerer answers it like an information box.
void show_notice(QWidget* parent, const QString& caption, const QString& text);

// A modal Yes/No box ("Ano"/"Ne" once the Czech Qt translation is loaded); true on Yes.
bool ask_yes_no(QWidget* parent, const QString& caption, const QString& text);

// The application's error box: the driver's or system's text with the critical icon, the
// caption "Quilm" and an OK button. Only one such
// box is open at a time: an error raised while it is open (a timer keeps running inside a modal
// box) is added to the open box's text instead of stacking another box. May be called from any
// thread; from another thread the box is shown by the user-interface thread.
void show_application_error(const QString& text);

// The text shown for an exception that carries no message of its own.
QString unknown_error_text();

// Shows the application error box for the exception being handled (std::exception or anything
// else). Call it only inside a catch block.
void report_current_exception() noexcept;

// Runs the body of a Qt handler so that no exception leaves it: an exception stops the body and
// is shown in the application error box. True when the body ran to its end.
template <typename Body>
bool guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        report_current_exception();
        return false;
    }
}

// Installs an answerer for every box (an empty one restores the real boxes); returns the
// previous one.
box_answerer set_box_answerer(box_answerer answerer);

// Answers every box without showing it and keeps what was asked, for as long as it lives.
// Questions get the answer given (Yes unless changed).
class box_recorder {
public:
    explicit box_recorder(box_answer question_answer = box_answer::yes);
    ~box_recorder();
    box_recorder(const box_recorder&) = delete;
    box_recorder& operator=(const box_recorder&) = delete;

    void set_answer(box_answer question_answer) { answer_ = question_answer; }
    const std::vector<message_box>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    box_answer answer_;
    std::vector<message_box> boxes_;
    box_answerer previous_;
};

} // namespace quilm
