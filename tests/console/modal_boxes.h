// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/dialogs.h"

#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace quilm::testing {

// Answers every box as a real modal box would: the event loop runs while it is open, so that
// whatever was posted before it (a queued quit, for instance) is handled inside it. Questions
// get `question_answer`.
class modal_boxes {
public:
    explicit modal_boxes(box_answer question_answer = box_answer::ok)
        : previous_(set_box_answerer([this, question_answer](const message_box& box) {
            shown_.push_back(box);
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            return box.kind == box_kind::question ? question_answer : box_answer::ok;
        })) {}
    ~modal_boxes() { set_box_answerer(std::move(previous_)); }
    modal_boxes(const modal_boxes&) = delete;
    modal_boxes& operator=(const modal_boxes&) = delete;

    const std::vector<message_box>& shown() const { return shown_; }

private:
    std::vector<message_box> shown_;
    box_answerer previous_;
};

} // namespace quilm::testing
