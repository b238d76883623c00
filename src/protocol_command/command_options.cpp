// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol_command/command_options.h"

#include "version/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace quilm {
namespace {

// The texts are looked up, and extracted by lupdate, under the program's name.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_command)
};

} // namespace

// Answers --help and also follows the reason in each command_line_error. Its last line ends with a
// line break because main prints the text as it stands.
QString protocol_command_usage() {
    return context::tr("Použití: quilm-protokol REFERENCE [--xlsx SOUBOR] [--pdf SOUBOR] [--json] "
                       "[--ini CESTA]\n") +
           context::tr("        quilm-protokol --den RRRR-MM-DD [--xlsx SLOŽKA] [--pdf SLOŽKA] "
                       "[--json] [--ini CESTA]\n") +
           context::tr("Vyhodnotí uložené vážení jako okno Protokoly a vypíše výsledek a hodnoty; "
                       "databázi jen čte.\n") +
           context::tr("Databázi určuje XLS_INI/inicializace.ini v aktuálním adresáři (nebo "
                       "--ini).\n") +
           context::tr("Návratový kód: 0 OK, 1 NOK, 2 chyba.\n");
}

// Takes the first answer that applies: a parse failure, then help, then version, and only then the
// check that exactly one way of choosing sessions was given. Neither files nor the database are
// touched here, so a path that does not exist is found out later, in the run.
parsed_command_line parse_protocol_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    // The descriptions are empty because the help text comes from protocol_command_usage, not from
    // the parser.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    // The third argument makes an option take a value; --json has none and is a plain switch.
    const QCommandLineOption xlsx(QStringLiteral("xlsx"), {}, QStringLiteral("file"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), {}, QStringLiteral("file"));
    const QCommandLineOption json(QStringLiteral("json"), {});
    const QCommandLineOption day(QStringLiteral("den"), {}, QStringLiteral("day"));
    const QCommandLineOption ini(QStringLiteral("ini"), {}, QStringLiteral("path"));
    parser.addOptions({help, version, xlsx, pdf, json, day, ini});
    parser.addPositionalArgument(QStringLiteral("reference"), {});

    const auto wrong = [](const QString& reason) {
        return command_line_error{reason + u'\n' + protocol_command_usage()};
    };
    // The program's name first, as QCommandLineParser expects it.
    if (!parser.parse(QStringList{QStringLiteral("quilm-protokol")} + arguments)) {
        // An unknown option such as --foo is named in our own words. When no name is unknown, as
        // for --xlsx at the end without its value, Qt's error text is used.
        const QStringList unknown = parser.unknownOptionNames();
        return wrong(unknown.isEmpty() ? parser.errorText()
                                       : context::tr("Neznámá volba --%1.").arg(unknown.front()));
    }
    // Stands before the checks on the reference, so that --help alone is not refused for lacking
    // one.
    if (parser.isSet(help)) {
        return command_answer{protocol_command_usage()};
    }
    if (parser.isSet(version)) {
        const QString revision =
            *source_revision ? QString::fromUtf8(source_revision) : context::tr("neznámá");
        return command_answer{context::tr("quilm-protokol %1 (revize %2)\n")
                                  .arg(QString::fromUtf8(program_version), revision)};
    }

    protocol_command_options options;
    // An option that was not given yields an empty string, which the run reads as "not asked for".
    options.xlsx = parser.value(xlsx);
    options.pdf = parser.value(pdf);
    options.json = parser.isSet(json);
    options.ini = parser.value(ini);
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(day)) {
        // A date that fits the pattern but not the calendar, such as 2024-02-30, is invalid too.
        const QDate date = QDate::fromString(parser.value(day), Qt::ISODate);
        if (!date.isValid()) {
            return wrong(
                context::tr("Den „%1“ není platné datum RRRR-MM-DD.").arg(parser.value(day)));
        }
        // The day alone chooses the sessions, so a reference beside it would otherwise be dropped
        // silently.
        if (!positional.isEmpty()) {
            return wrong(context::tr("S volbou --den se reference nezadává."));
        }
        options.day = date;
        return options;
    }
    if (positional.size() != 1) {
        return wrong(positional.isEmpty() ? context::tr("Chybí reference vážení.")
                                          : context::tr("Zadejte jen jednu referenci."));
    }
    options.reference = positional.front();
    return options;
}

} // namespace quilm
