// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol_command/protocol_command.h"

#include "core/regular_file.h"
#include "db/database_error.h"
#include "db/database_location.h"
#include "db/event_log.h"
#include "db/ini_file.h"
#include "db/reader_connection.h"
#include "db/seal_key.h"
#include "protocol_command/session_report.h"
#include "protocols/file_name.h"
#include "protocols/protocol_document.h"
#include "protocols/protocol_export.h"
#include "protocols/protocol_export_template.h"
#include "protocols/protocol_graph_picture.h"
#include "protocols/records_check.h"
#include "protocols/session_reading.h"
#include "version/software_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <exception>
#include <vector>

namespace quilm {
namespace {

// The texts are looked up, and extracted by lupdate, under the program's name.
struct context {
    Q_DECLARE_TR_FUNCTIONS(protocol_command)
};

// Nothing cancels a read of the command: it runs to its end or fails.
const cancel_flag never_cancelled{false};

// A failure that ends the whole run before any session is evaluated.
struct run_error {
    QString text;
};

QString ini_file_of(const protocol_command_options& options) {
    return options.ini.isEmpty() ? QDir::currentPath() + QStringLiteral("/XLS_INI/inicializace.ini")
                                 : QFileInfo(options.ini).absoluteFilePath();
}

// How the command's connection names itself to the server: as the line's console does, with
// the command's name before it, so that an administrator tells the two apart.
QString client_name(const QString& ini) {
    const std::optional<std::int32_t> line =
        read_ini_integer(ini, QStringLiteral("PROGRAM"), QStringLiteral("CISLO"));
    return QStringLiteral("quilm-protokol") +
           (line ? QStringLiteral(" linka %1").arg(*line) : QString());
}

std::unique_ptr<reader_connection> open_database(const QString& ini) {
    if (const auto refusal = not_a_regular_file(ini)) {
        throw run_error{*refusal};
    }
    if (!QFileInfo(ini).isFile()) {
        throw run_error{context::tr("Nelze číst ze souboru %1: soubor neexistuje.").arg(ini)};
    }
    database_location where = read_database_location_file(ini);
    where.client_name = client_name(ini);
    try {
        return reader_connection::open_alone(where);
    } catch (const database_error& error) {
        throw run_error{
            context::tr("Databázi %1 nelze otevřít: %2").arg(where.name, error.message())};
    }
}

// The references of the sessions started on `day`, in the order they were started; then those
// the event log started that day whose headers are gone or dated otherwise, so that they are
// told too.
QStringList references_of_day(reader_connection& reader, const QDate& day) {
    try {
        const QDateTime from(day, QTime(0, 0));
        const QDateTime to(day.addDays(1), QTime(0, 0));
        const result_rows rows = reader.read_all(
            QStringLiteral("SELECT reference FROM vazeni_hlavicka WHERE datum >= :from AND "
                           "datum < :to ORDER BY datum, reference"),
            {{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}}, never_cancelled);
        QStringList references;
        for (const QVariant& cell : rows.cells) {
            references << cell.toString();
        }
        for (const QString& logged : sessions_started_in_log(reader, from, to, never_cancelled)) {
            if (!references.contains(logged)) {
                references << logged;
            }
        }
        return references;
    } catch (const database_error& error) {
        throw run_error{context::tr("Vážení dne %1 nelze přečíst: %2")
                            .arg(day.toString(Qt::ISODate), error.message())};
    }
}

// Where a protocol of a session goes: the file named, or with --den a file per session in the
// folder named, called as the window calls its workbooks.
QString protocol_path(const protocol_command_options& options, const QString& given,
                      const QString& reference, bool pdf) {
    if (!options.day) {
        return QFileInfo(given).absoluteFilePath();
    }
    const QString workbook = protocol_file_path(QDir(given).absolutePath() + u'/', reference);
    return pdf ? protocol_pdf_path(workbook) : workbook;
}

// The key of the records' seals beside the initialisation file. Without one (none made yet, or a
// key file this user may not read or that is refused) the sessions are evaluated and their check
// says why; a key others may read is told with every check.
struct key_beside_ini {
    std::optional<seal_key> key;
    QString refused; // why the key file cannot be used
    bool readable_by_others = false;
};

key_beside_ini key_beside(const QString& ini) {
    const QString path = seal_key_path(QFileInfo(ini).absolutePath() + u'/');
    // Something else than a file there is no key that merely cannot be read: it is a mistake, or
    // an attempt to make the check say nothing.
    if (const auto refusal = not_a_regular_file(path)) {
        throw run_error{*refusal};
    }
    try {
        key_file found = read_seal_key(path);
        return {.key = std::move(found.key),
                .refused = {},
                .readable_by_others = found.readable_by_others};
    } catch (const database_error& error) {
        return {.key = std::nullopt, .refused = error.message(), .readable_by_others = false};
    }
}

void tell_key(const key_beside_ini& key, records_check& check) {
    check.key_readable_by_others = key.readable_by_others;
    if (!key.key && !key.refused.isEmpty()) {
        check.state = records_check::status::failed;
        check.failure = key.refused;
    }
}

// The working folder's own template when it has one, else the built-in one.
QString template_of(const QString& ini) {
    const QString own = QFileInfo(ini).absolutePath() + u'/' + protocol_template_name;
    return QFileInfo::exists(own) ? own : QString();
}

// What "TISK" exports, with its options as the window starts: the graph included and the
// acceptance results of the non-destructive statistics.
protocol_export_request export_request(const session_reading& reading, const QString& ini,
                                       const QString& workbook) {
    protocol_pictures pictures = protocol_pictures_of(reading);
    return {.evaluation = reading.evaluation,
            .with_graph = true,
            .nondestructive = true,
            .template_path = template_of(ini),
            .protocol_path = workbook,
            .graph_png = std::move(pictures.graph),
            .histogram_png = std::move(pictures.histogram),
            .software = identity_text(running_identity())};
}

// The workbook and the PDF asked for.
void write_protocols(const session_reading& reading, const protocol_command_options& options,
                     const QString& ini, session_outcome& outcome) {
    const QString reference = reading.evaluation.evaluated_session.reference;
    const QString workbook =
        options.xlsx.isEmpty() ? QString() : protocol_path(options, options.xlsx, reference, false);
    const protocol_export_request request = export_request(reading, ini, workbook);
    if (!workbook.isEmpty()) {
        export_protokol_xls(request);
        outcome.workbook = workbook;
    }
    if (!options.pdf.isEmpty()) {
        const QString pdf = protocol_path(options, options.pdf, reference, true);
        write_protocol_pdf(request, pdf);
        outcome.pdf = pdf;
    }
}

session_outcome evaluate(reader_connection& reader, const QString& reference,
                         const protocol_command_options& options, const QString& ini,
                         const key_beside_ini& keys) {
    const seal_key* key = keys.key ? &*keys.key : nullptr;
    session_outcome outcome{
        .reference = reference, .evaluation = {}, .error = {}, .workbook = {}, .pdf = {}};
    try {
        auto reading = evaluate_stored_session(reader, reference, key, never_cancelled);
        if (!reading) {
            const QString missing = missing_session_text(reader, reference, never_cancelled);
            outcome.error =
                missing.isEmpty()
                    ? context::tr("Vážení s referencí „%1“ v databázi není.").arg(reference)
                    : missing;
            return outcome;
        }
        tell_key(keys, reading->evaluation.records);
        if (!options.xlsx.isEmpty() || !options.pdf.isEmpty()) {
            write_protocols(*reading, options, ini, outcome);
        }
        outcome.evaluation = reading->evaluation;
    } catch (const database_error& error) {
        outcome.error = error.message();
    } catch (const workbook_error& error) {
        outcome.error = export_failure_text(error);
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

QString reports(const std::vector<session_outcome>& outcomes, const protocol_command_options& o) {
    if (o.json) {
        if (!o.day) {
            return QString::fromUtf8(QJsonDocument(report_json(outcomes.front())).toJson());
        }
        QJsonArray all;
        for (const session_outcome& outcome : outcomes) {
            all.append(report_json(outcome));
        }
        return QString::fromUtf8(QJsonDocument(all).toJson());
    }
    QStringList texts;
    for (const session_outcome& outcome : outcomes) {
        texts << report_text(outcome);
    }
    if (o.day && outcomes.empty()) {
        texts << context::tr("Dne %1 nebylo zahájeno žádné vážení.\n")
                     .arg(o.day->toString(Qt::ISODate));
    }
    return texts.join(u'\n');
}

} // namespace

int run_protocol_command(const protocol_command_options& options, QString& out, QString& err) {
    try {
        const QString ini = ini_file_of(options);
        const auto reader = open_database(ini);
        const QStringList references =
            options.day ? references_of_day(*reader, *options.day) : QStringList{options.reference};
        const key_beside_ini key = key_beside(ini);
        std::vector<session_outcome> outcomes;
        for (const QString& reference : references) {
            outcomes.push_back(evaluate(*reader, reference, options, ini, key));
            if (!outcomes.back().evaluation) {
                err +=
                    context::tr("quilm-protokol: %1: %2\n").arg(reference, outcomes.back().error);
            }
        }
        // One session that could not be evaluated is told on stderr only.
        if (options.day || outcomes.front().evaluation) {
            out += reports(outcomes, options);
        }
        return exit_code_of(outcomes);
    } catch (const run_error& error) {
        err += QStringLiteral("quilm-protokol: ") + error.text + u'\n';
    } catch (const std::exception& error) {
        err += QStringLiteral("quilm-protokol: ") + QString::fromUtf8(error.what()) + u'\n';
    }
    return exit_error;
}

} // namespace quilm
