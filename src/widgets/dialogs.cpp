// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QThread>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(dialogs)
};

// Returns a reference so that set_box_answerer can swap the function in place; while it is empty,
// the real boxes are shown.
box_answerer& answerer() {
    static box_answerer installed;
    return installed;
}

// The application error box while it is open, with the distinct texts it shows. Touched only on
// the user-interface thread.
struct open_error_box {
    bool open = false;
    // Null while an answerer handles the error, since no real box exists then; open, not this
    // pointer, tells whether an error is being shown.
    QPointer<QMessageBox> box;
    QStringList texts;
    int further = 0; // errors beyond the texts listed
};

open_error_box& error_box() {
    static open_error_box state;
    return state;
}

// A long burst of errors must not grow the box past the screen; the rest is counted.
constexpr int max_listed_errors = 8;

QString error_box_text(const open_error_box& state) {
    QString text = state.texts.join(QStringLiteral("\n\n"));
    if (state.further > 0)
        text += context::tr("\n\n(další chyby: %1)").arg(state.further);
    return text;
}

// The first error already fills one entry, so seven more distinct texts are listed and a ninth
// raises further to 1. A text that is already listed changes nothing, so a timer failing the same
// way each time does not grow the box.
void add_to_open_box(open_error_box& state, const QString& text) {
    if (state.texts.contains(text))
        return;
    if (state.texts.size() < max_listed_errors)
        state.texts << text;
    else
        ++state.further;
    if (state.box)
        state.box->setText(error_box_text(state));
}

QWidget* owner(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

box_answer show_box(QWidget* parent, const message_box& request) {
    if (answerer())
        return answerer()(request);
    if (request.kind == box_kind::question) {
        const auto pressed = QMessageBox::question(owner(parent), request.caption, request.text,
                                                   QMessageBox::Yes | QMessageBox::No);
        // Closing the box without pressing Yes counts as no.
        return pressed == QMessageBox::Yes ? box_answer::yes : box_answer::no;
    }
    QMessageBox::information(owner(parent), request.caption, request.text);
    return box_answer::ok;
}

// The product's name: the application's own name is the executable's, "quilm".
QString application_caption() {
    return context::tr("Quilm");
}

void show_error_on_ui_thread(const QString& text) {
    auto& state = error_box();
    // exec() below runs an event loop, so a timer or a queued error can enter this function again
    // before the first call has returned; such a call only adds its text and leaves.
    if (state.open) {
        add_to_open_box(state, text);
        return;
    }
    state = open_error_box{.open = true, .box = nullptr, .texts = {text}, .further = 0};
    // Resets the state on every way out, an exception included; otherwise open would stay true and
    // later errors would be added to a box nobody sees. Declared before the box, it runs after the
    // box is destroyed.
    struct close_on_exit {
        ~close_on_exit() { error_box() = open_error_box{}; }
    } closing;
    const message_box request{box_kind::application_error, application_caption(), text};
    if (answerer()) {
        answerer()(request);
    } else {
        QMessageBox box(QMessageBox::Critical, request.caption, request.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        // Lets errors that arrive during exec() rewrite the text of the box on screen.
        state.box = &box;
        box.exec();
    }
}

} // namespace

void show_information(QWidget* parent, const QString& caption, const QString& text) {
    show_box(parent, {box_kind::information, caption, text});
}

void show_notice(QWidget* parent, const QString& caption, const QString& text) {
    const message_box request{box_kind::information, caption, text};
    if (answerer()) {
        answerer()(request);
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner(parent));
    // show() returns at once, so the box has to outlive this function; it lives on the heap and
    // deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

bool ask_yes_no(QWidget* parent, const QString& caption, const QString& text) {
    return show_box(parent, {box_kind::question, caption, text}) == box_answer::yes;
}

void show_application_error(const QString& text) {
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Queued, so the calling thread goes on without waiting for the user; the lambda holds its
        // own copy of the text because the caller's may be gone by then.
        QMetaObject::invokeMethod(
            app, [text] { show_error_on_ui_thread(text); }, Qt::QueuedConnection);
        return;
    }
    show_error_on_ui_thread(text);
}

QString unknown_error_text() {
    return context::tr("Neznámá chyba programu.");
}

void report_current_exception() noexcept {
    try {
        try {
            // Rethrows the exception being handled to sort it by type; with none being handled,
            // this would terminate the program.
            throw;
        } catch (const std::exception& error) {
            const QString text = QString::fromUtf8(error.what());
            show_application_error(text.isEmpty() ? unknown_error_text() : text);
        } catch (...) {
            show_application_error(unknown_error_text());
        }
    } catch (...) {
        // Showing the box itself failed (no memory left): there is nobody left to tell.
    }
}

box_answerer set_box_answerer(box_answerer replacement) {
    return std::exchange(answerer(), std::move(replacement));
}

box_recorder::box_recorder(box_answer question_answer)
    : answer_(question_answer) {
    // The lambda keeps this pointer, so the recorder must stay at its address while installed.
    previous_ = set_box_answerer([this](const message_box& request) {
        boxes_.push_back(request);
        return request.kind == box_kind::question ? answer_ : box_answer::ok;
    });
}

box_recorder::~box_recorder() {
    // Puts back the answerer found at construction, so nested recorders have to end in reverse
    // order of their creation.
    set_box_answerer(std::move(previous_));
}

} // namespace quilm
