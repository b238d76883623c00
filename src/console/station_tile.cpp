// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/station_tile.h"

#include "stations/vaha.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quilm {
namespace {

// Draws one station as a small tile of fixed size with six lines of text, and reports a left click
// or a confirming key as chosen with the tile's index. show_station gets texts and tones from
// describe_tile, compares them with those last shown and touches only what differs, leaving frame
// and background to show_look. The comparison works only because each call ends by storing what it
// has shown.
constexpr int tile_text_pixels = 10;

QString background_of(tone t) {
    switch (t) {
    case tone::quiet:
        return QStringLiteral("#e8e8e8");
    case tone::normal:
    case tone::good:
        return QStringLiteral("#dff0d8");
    case tone::attention:
        return QStringLiteral("#fbe3a6");
    case tone::fault:
        return QStringLiteral("#f6c4c4");
    }
    return {};
}

// The tile's own style sheet would override a palette, so the colour is a style sheet too.
void set_colour(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// Sets a label's text and colour when they changed.
void show_text(QLabel* label, const QString& text, const QString& before, tone t, tone tone_before,
               bool first) {
    if (first || text != before)
        label->setText(text);
    if (first || t != tone_before)
        set_colour(label, text_colour(t));
}

} // namespace

station_tile::station_tile(std::int32_t index, int width, QWidget* parent)
    : QFrame(parent)
    , index_(index) {
    // show_look uses this name as its style sheet selector, so it must be set before the first
    // show_station. Index 0 becomes "tile1".
    setObjectName(QStringLiteral("tile%1").arg(index + 1));
    setFixedSize(width, tile_height);
    // Lets the tile take focus by Tab as well as by click; without focus it would get no key
    // presses and never show the dotted frame.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 3);
    layout->setSpacing(0);
    // Small type: a full line's tile is a seventh of the window wide.
    QFont small = font();
    small.setPixelSize(tile_text_pixels);
    const auto add = [&](const char* name, bool bold) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        QFont type = small;
        type.setBold(bold);
        label->setFont(type);
        layout->addWidget(label);
        return label;
    };
    title_ = add("title", true);
    activity_ = add("activity", true);
    counts_ = add("counts", false);
    mean_ = add("mean", false);
    verdict_ = add("verdict", true);
    contact_ = add("contact", true);
    layout->addStretch(1);
}

void station_tile::show_station(const vaha& station, bool adapter_connected, bool selected) {
    tile_text text = describe_tile(station, adapter_connected);
    // A long product name ends in "…" rather than widening the tile: the room inside the
    // margins and the selected tile's thicker frame.
    constexpr int title_inset = 2 * 5 + 2 * 3;
    // The insets add up to 16 pixels, so a tile 146 wide leaves 130 for the title. The shortened
    // text is what gets stored and compared later.
    text.title =
        title_->fontMetrics().elidedText(text.title, Qt::ElideRight, width() - title_inset);
    // Until something has been shown, shown_ holds only defaults; a text equal to a default would
    // otherwise be skipped and its colour never set.
    const bool first = !look_set_;
    show_text(title_, text.title, shown_.title, tone::normal, tone::normal, first);
    show_text(activity_, text.activity, shown_.activity, text.activity_tone, shown_.activity_tone,
              first);
    show_text(counts_, text.counts, shown_.counts, tone::normal, tone::normal, first);
    show_text(mean_, text.mean, shown_.mean, tone::normal, tone::normal, first);
    // Handled apart from show_text because the verdict carries a colour of its own instead of a
    // tone.
    if (first || text.verdict != shown_.verdict)
        verdict_->setText(text.verdict);
    if (first || text.verdict_colour != shown_.verdict_colour)
        set_colour(verdict_, text.verdict_colour);
    show_text(contact_, text.contact, shown_.contact, text.contact_tone, shown_.contact_tone,
              first);
    if (first || text.tile_tone != shown_.tile_tone || selected != selected_)
        show_look(text.tile_tone, selected);
    shown_ = text;
    selected_ = selected;
    look_set_ = true;
}

// QLabel is itself a QFrame, so the selector names the tile; a plain QFrame rule would draw the
// border around each label inside it as well.
void station_tile::show_look(tone tile_tone, bool selected) {
    // The selected station has a thick dark frame; the keyboard's focus a dotted one.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3 solid %4; "
                                 "border-radius: 4px; }"
                                 "QFrame#%1:focus { border-style: dotted; }")
                      .arg(objectName(), background_of(tile_tone),
                           selected ? QStringLiteral("3px") : QStringLiteral("1px"),
                           selected ? QStringLiteral("#1a3a80") : QStringLiteral("#9a9a9a")));
}

void station_tile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit chosen(index_);
        event->accept();
        return;
    }
    // Other buttons go to the base class, which leaves the event for the parent widget.
    QFrame::mousePressEvent(event);
}

void station_tile::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Key_Return is the main key and Key_Enter the one on the keypad, so both are listed.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit chosen(index_);
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace quilm
