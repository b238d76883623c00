// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace quilm {

struct can_message;

// Numbers of the main window's status bar panels that the station logic writes.
inline constexpr int status_panel_weight_error = 1; // "Veight ERR " and the scale number
inline constexpr int status_panel_tx = 2;           // "TX - " and the transmit queue's count
inline constexpr int status_panel_rx = 3;           // "RX - " and the receive queue's count

// What the station logic needs from the main window. The station code never includes a widget
// header; the main window implements this interface and tests record the calls.
// Every method is called on the UI thread.
class station_view {
public:
    virtual ~station_view() = default;

    // Refresh the panel's product values, statistics, sample figures and communication text
    // from the selected station.
    virtual void update_hodnot_okna_vahy() = 0;
    // Refresh the panel's inputs, control states and START/STOP caption from the selected
    // station.
    virtual void update_okna_vahy() = 0;
    // Extend the trend graph by the weighing the selected station has just stored.
    virtual void update_graf_bez_DB() = 0;

    // Show scale button `button_index` (0 for Vaha1 .. 13 for Vaha14) with this caption.
    virtual void show_scale_button(int button_index, const QString& caption) = 0;

    // Write a status bar panel.
    virtual void set_status_text(int panel, const QString& text) = 0;

    // Let the application handle pending window events (other handlers may run meanwhile).
    virtual void process_pending_events() = 0;

    // A modal box with one OK button.
    virtual void show_message(const QString& text, const QString& caption) = 0;
    // The application's error display for a failure that stopped the action in progress
    // (for instance the database's own error text).
    virtual void show_error(const QString& text) = 0;

    // Takes a message of the station for later, while the station cannot act on it yet (its
    // START is still rebuilding the session's figures): the view hands it back in order once
    // the station runs. False, the message is handled now.
    virtual bool hold_message(std::int32_t station_index, const can_message& message) {
        static_cast<void>(station_index);
        static_cast<void>(message);
        return false;
    }
};

} // namespace quilm
