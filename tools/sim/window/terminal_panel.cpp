// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/terminal_panel.h"

#include "model/terminal_protocol.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace quilm::sim {

namespace {

// How many window refreshes (of 50 ms) a beep stays visible.
constexpr int beep_glow_refreshes = 6;

// Draws one terminal and passes the user's clicks on to it. The buttons and the check box go
// through act(), which takes the runner's lock, looks the terminal up by its node number and runs
// the action on it. The labels are not touched by a click: show_state() sets them from a copied
// state at each window refresh, so the effect of a click shows at the next one.
const char* const lcd_style = "QLabel { background: #9cb84a; color: #10200a; border: 3px solid "
                              "#3a4a20; border-radius: 4px; padding: 4px 6px; }";
const char* const lamp_off = "QLabel { background: #555; color: #ddd; border-radius: 3px; "
                             "padding: 2px 6px; }";
const char* const beeper_on = "QLabel { background: #f0c000; color: #000; border-radius: 3px; "
                              "padding: 2px 6px; }";
const char* const signal_on = "QLabel { background: #e02020; color: #fff; border-radius: 3px; "
                              "padding: 2px 6px; }";

// The station sends display texts in Windows-1250, the terminals' character set.
QString display_text(const std::string& line) {
    // Kept between calls rather than made anew for both lines of each refresh; a decoder carries
    // state, so each thread has its own.
    thread_local QStringDecoder decoder("windows-1250");
    const QByteArray bytes(line.data(), static_cast<qsizetype>(line.size()));
    // An invalid decoder means this Qt has no converter for that name. Latin-1 then still shows
    // ASCII correctly, but letters such as š come out wrong.
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromLatin1(bytes);
}

} // namespace

terminal_panel::terminal_panel(sim_runner& runner, const terminal_config& config, QWidget* parent)
    : QGroupBox(tr("Terminál %1").arg(config.node), parent)
    , runner_(runner)
    , node_(config.node) {
    setObjectName(QStringLiteral("terminal%1").arg(config.node));
    display_ = new QLabel(this);
    display_->setObjectName(QStringLiteral("display"));
    QFont lcd = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lcd.setPointSize(lcd.pointSize() + 4);
    lcd.setBold(true);
    display_->setFont(lcd);
    display_->setStyleSheet(lcd_style);
    // QLabel would otherwise guess the format, and a display text that looks like markup would be
    // rendered as rich text.
    display_->setTextFormat(Qt::PlainText);

    beeper_ = new QLabel(tr("Pípák"), this);
    beeper_->setStyleSheet(lamp_off);
    signal_ = new QLabel(tr("Signál vyp."), this);
    signal_->setStyleSheet(lamp_off);
    scale_ = new QLabel(this);
    auto* lamps = new QHBoxLayout;
    lamps->addWidget(beeper_);
    lamps->addWidget(signal_);
    lamps->addStretch();
    lamps->addWidget(scale_);

    auto* put = new QPushButton(tr("Položit balík"), this);
    auto* take = new QPushButton(tr("Sejmout"), this);
    auto* samples = new QPushButton(tr("Navážky (%1)").arg(config.keys[0]), this);
    auto* add = new QPushButton(tr("Přidat (%1)").arg(config.keys[1]), this);
    auto* remove = new QPushButton(tr("Ubrat (%1)").arg(config.keys[2]), this);
    auto* confirm = new QPushButton(tr("Potvrdit"), this);
    automatic_ = new QCheckBox(tr("Automaticky"), this);
    // Set before toggled is connected below, so building the panel does not call set_automatic().
    automatic_->setChecked(config.automatic);
    // The first entry spells out its type so that the braced list can be deduced; buttons, check
    // box and labels then share QWidget* as their type.
    for (auto [button, name] : {std::pair<QWidget*, const char*>{put, "put"},
                                {take, "take"},
                                {samples, "samples"},
                                {add, "add"},
                                {remove, "remove"},
                                {confirm, "confirm"},
                                {automatic_, "automatic"},
                                {beeper_, "beeper"},
                                {signal_, "signal"},
                                {scale_, "scale"}}) {
        // These names do not change with the language, so findChild() can find a widget whatever
        // its text says.
        button->setObjectName(QString::fromLatin1(name));
    }

    auto* buttons = new QGridLayout;
    buttons->addWidget(put, 0, 0);
    buttons->addWidget(take, 0, 1);
    buttons->addWidget(automatic_, 0, 2);
    buttons->addWidget(samples, 1, 0);
    buttons->addWidget(add, 1, 1);
    buttons->addWidget(remove, 1, 2);
    buttons->addWidget(confirm, 2, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display_);
    layout->addLayout(lamps);
    layout->addLayout(buttons);

    // A package put by hand is drawn like an automatic one: it replaces a package already there
    // and leaves after the configured hold, if that is above 0.
    connect(put, &QPushButton::clicked, this,
            [this] { act([](virtual_terminal& t, sim_line&, auto) { t.put_random_package(); }); });
    // On an automatic terminal this also starts the gap count from 0, so the next package comes
    // after a full gap.
    connect(take, &QPushButton::clicked, this,
            [this] { act([](virtual_terminal& t, sim_line&, auto) { t.empty(); }); });
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        act([on](virtual_terminal& t, sim_line&, auto) { t.set_automatic(on); });
    });
    const auto key_button = [this](QPushButton* button, int key) {
        // The slot copies key, because the parameter is gone by the time a click comes.
        connect(button, &QPushButton::clicked, this, [this, key] {
            act([key](virtual_terminal& t, sim_line& line, auto now) {
                line.send_from_terminal(key_message(t.node(), key), now);
            });
        });
    };
    key_button(samples, config.keys[0]);
    key_button(add, config.keys[1]);
    key_button(remove, config.keys[2]);
    connect(confirm, &QPushButton::clicked, this, [this] {
        act([](virtual_terminal& t, sim_line& line, auto now) {
            line.send_from_terminal(confirmation_message(t.node()), now);
        });
    });
}

template <class F>
void terminal_panel::act(F&& f) {
    // f runs with the runner's mutex held. The mutex is not recursive, so an action must not call
    // with_line() or another locking method of the runner; it uses the line and the time it is
    // given.
    runner_.with_line([&](sim_line& line, sim_clock::time_point now) {
        // Looked up afresh on each call, so no pointer to a terminal is kept outside the lock. If
        // the line has no such node, the click does nothing.
        if (virtual_terminal* t = line.terminal(node_)) {
            f(*t, line, now);
        }
    });
}

void terminal_panel::show_state(const terminal_state& state) {
    display_->setText(display_text(state.lines[0]) + QLatin1Char('\n') +
                      display_text(state.lines[1]));
    // The count is compared, not the command, so a second beep with the same pause, pulse and
    // count is noticed too. Several beeps between two refreshes light the lamp once, with the
    // values of the last.
    if (state.beeps != beeps_seen_) {
        beeps_seen_ = state.beeps;
        beep_glow_ = beep_glow_refreshes;
        if (state.last_beep) {
            beeper_->setToolTip(tr("pauza %1, impulz %2, počet %3")
                                    .arg(state.last_beep->pause)
                                    .arg(state.last_beep->pulse)
                                    .arg(state.last_beep->count));
            beeper_->setText(tr("Pípák %1×").arg(state.last_beep->count));
        }
    }
    // The lamp is set before the count goes down, so a count of 6 gives six lit refreshes, about
    // 300 ms. A new beep meanwhile starts the six again.
    beeper_->setStyleSheet(beep_glow_ > 0 ? beeper_on : lamp_off);
    beep_glow_ = std::max(0, beep_glow_ - 1);
    signal_->setStyleSheet(state.signal ? signal_on : lamp_off);
    signal_->setText(state.signal ? tr("Signál zap.") : tr("Signál vyp."));
    // Written with the default locale's decimal sign, for example "521,50 g" in Czech, whereas the
    // reading on the bus has a full stop.
    scale_->setText(state.loaded ? QLocale().toString(state.gross, 'f', 2) + QStringLiteral(" g")
                                 : tr("prázdná"));
    if (automatic_->isChecked() != state.automatic) {
        // Without the blocker, setChecked() would emit toggled and send this copied state back to
        // the line as if the user had clicked.
        const QSignalBlocker quiet(automatic_);
        automatic_->setChecked(state.automatic);
    }
}

} // namespace quilm::sim
