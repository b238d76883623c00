// SPDX-License-Identifier: GPL-3.0-or-later
// A statement text read just far enough to tell where it ends and whether it changes rows:
// blanks, comments, quoted texts and names, variables, words and single signs. No parser. Where
// an engine can tell where a statement ends (SQLite's prepare, PostgreSQL's extended protocol),
// a statement typed on the query page is judged by the engine; this reading stands in for it
// behind a data source (ODBC) and for the program's own statements run as they stand. The
// standard dialect reads blanks, comments, quotes and variables as SQLite does (the fuzz target
// sql_lexer_fuzz compares the two).
#pragma once

#include <QString>

namespace quilm {

// How an engine's SQL quotes and comments; a separator inside a quote or a comment separates
// nothing.
enum class sql_dialect {
    // SQLite, and the data sources reached through ODBC: texts in '…', names in "…", `…` and
    // […], comments from -- to the end of the line and /* … */ (not nested), variables $a, @a,
    // :a and #a whose "(…)" takes everything up to a blank or ")".
    standard,
    // PostgreSQL: texts in '…', E'…' (where a backslash escapes the next character) and
    // $tag$…$tag$, names in "…", comments from -- to the end of the line and /* … */, nested.
    postgres,
};

// The one statement of a typed text, without the separators (";") before it and the
// separators, blanks and comments after it. statement_refused (refuse_several_statements) when
// a second statement follows, before anything of the text runs.
QString single_statement(const QString& text, sql_dialect dialect);

// True for a statement that inserts, updates, deletes or merges rows: its first keyword after
// comments, and after a WITH clause, is INSERT, UPDATE, DELETE, MERGE or REPLACE. A statement
// that only reads, or changes the schema or the settings, changes no rows of the user's.
bool changes_rows(const QString& statement, sql_dialect dialect);

// True for a statement whose keyword (after a WITH clause) is SELECT or VALUES.
bool only_reads(const QString& statement, sql_dialect dialect);

// True for a text of blanks, comments and separators only.
bool holds_no_statement(const QString& text, sql_dialect dialect);

// The first record table (record_tables()) or SQLite schema table (sqlite_master, which defines
// them) that a statement names, as a name or a quoted name; empty when it names none.
QString record_table_named(const QString& statement, sql_dialect dialect);

// Throws the statement_refused of a text that holds more than one statement.
[[noreturn]] void refuse_several_statements();

} // namespace quilm
