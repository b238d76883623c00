// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/command_line.h"

#include "version/version.h"

#include <QCoreApplication>

#include <string_view>

namespace quilm {

namespace {

// Answers the command line without the console: the arguments are reduced to one request, and that
// request to a translated text. The struct lends the free functions a tr() that looks texts up
// under "command_line"; without a matching translation the Czech source comes back.
struct context {
    Q_DECLARE_TR_FUNCTIONS(command_line)
};

} // namespace

QString version_text() {
    // An empty revision string is replaced by a word, so the brackets are not left empty.
    const QString revision =
        *source_revision ? QString::fromUtf8(source_revision) : context::tr("neznámá");
    return context::tr("quilm %1 (revize %2)\n").arg(QString::fromUtf8(program_version), revision);
}

QString help_text() {
    return context::tr(
        "Použití: quilm [--help | --version]\n"
        "Pracovní složka je aktuální adresář; nastavení čte z XLS_INI/inicializace.ini "
        "v ní (PROGRAM/CISLO: číslo linky).\n"
        "Bez sekce DATABAZE je databází XLS_INI/quilm.db; port adaptéru a váhy se "
        "nastaví v okně Databáze → Nastavení váh.\n");
}

command_line_request read_command_line(int argc, const char* const* argv) {
    // Starts past the program name; "quilm -platform x -h -v" skips two arguments and returns help
    // at -h.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version" || argument == "-v")
            return command_line_request::version;
        if (argument == "--help" || argument == "-h")
            return command_line_request::help;
    }
    return command_line_request::start_console;
}

QString command_line_answer(command_line_request request) {
    return request == command_line_request::version ? version_text() : help_text();
}

} // namespace quilm
