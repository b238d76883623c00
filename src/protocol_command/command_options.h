// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quilm {

// What quilm-protokol is asked to do.
struct protocol_command_options {
    QString reference;        // the one session to evaluate, or
    std::optional<QDate> day; // every session started on this day (--den)
    // The protocol workbook: the file for one session; with --den the folder that gets one
    // workbook per session, named as the window names them. Empty: none is written.
    QString xlsx;
    QString pdf;       // the protocol as PDF, file or folder as for xlsx
    bool json = false; // the figures as JSON rather than as text
    // The initialisation file that names the database; empty: XLS_INI/inicializace.ini below
    // the working directory, as the console reads it.
    QString ini;
};

// --help and --version answer with a text and do nothing else.
struct command_answer {
    QString text;
};

// A command line that cannot be run, with the reason.
struct command_line_error {
    QString text;
};

using parsed_command_line =
    std::variant<protocol_command_options, command_answer, command_line_error>;

// Reads the arguments after the program's name.
parsed_command_line parse_protocol_command_line(const QStringList& arguments);

// How the program is called, for --help and after a wrong command line.
QString protocol_command_usage();

} // namespace quilm
