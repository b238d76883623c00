// SPDX-License-Identifier: GPL-3.0-or-later
// The console's main window and its station logic on a real SQLite database, talking over a
// real pseudo-terminal to the real quilm-sim program with terminal 1 on scale 1.
#pragma once

#include "console_fixture.h"
#include "sim_process.h"

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace quilm {
class seal_key;
}

namespace quilm::testing {

struct heard_beep {
    int pause = 0;
    int pulse = 0;
    int count = 0;
    bool operator==(const heard_beep&) const = default;
};

class line_under_test {
public:
    // Scale 1 on terminal 1 (zero band -2..2, readings 455..620 accepted for the product
    // "Mouka": Qn 500 g, tare 20 g, PZO 15 g), its keys 1 (acceptance), 2 and 3.
    // The database as console_fixture makes it; with_spool attaches the working folder's spool
    // of refused weighings, as the program does; with a key the records are sealed with it.
    explicit line_under_test(const std::optional<database_location>& database = std::nullopt,
                             bool with_spool = false, const seal_key* key = nullptr);

    console_fixture& console() { return console_; }
    TForm1& form() { return console_.form(); }

    // A command for the simulator and its answer (empty when none came); the console keeps
    // running meanwhile.
    QString ask(const QString& command);
    // A command that has no answer (put, key, silent, hangup...).
    void tell(const QString& command);
    // Terminal 1's state as the simulator prints it.
    QJsonObject terminal();
    // Lets the console run until `done` holds or `wait` has passed; the last result of done.
    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds wait = std::chrono::seconds(5));
    bool shows(const QString& line1, const QString& line2,
               std::chrono::milliseconds wait = std::chrono::seconds(5));

    // Puts a package whose reading is `gross` on scale 1 once the station has seen the scale
    // empty, waits for the terminal's beep, then for the scale to read zero again. False when no
    // beep came.
    [[nodiscard]] bool weigh(double gross);

    // Every beep terminal 1 heard, in order, from the simulator's log.
    std::vector<heard_beep> beeps();
    // Every event of the simulator's log so far, in order.
    std::vector<QJsonObject> log_events();

private:
    console_fixture console_;
    QString log_path_;
    sim_process sim_;
};

} // namespace quilm::testing
