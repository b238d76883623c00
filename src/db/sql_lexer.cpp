// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sql_lexer.h"

#include "db/database_error.h"
#include "db/record_tables.h"

#include <QCoreApplication>
#include <QStringView>
#include <initializer_list>
#include <optional>

namespace quilm {
namespace {

// The context its texts are looked up, and extracted, under.
struct context {
    Q_DECLARE_TR_FUNCTIONS(sql_lexer)
};

enum class token_kind { word, quoted, sign };

// A word (keyword, name or number), a quoted text or name, or one other character.
struct token {
    token_kind kind;
    qsizetype begin;
    qsizetype end;
};

bool is_ascii_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Letters of names as both engines read them: ASCII letters, "_" and every character beyond
// ASCII (a no-break space too: it belongs to the name it stands in).
bool is_name_start(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

// The blanks that begin a run of blanks between tokens: ASCII ones only, as both engines read
// them (a no-break space is a letter of a name to both).
bool is_blank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// SQLite's blanks once a run has begun: a vertical tab too (alone it is no blank to SQLite).
bool is_sqlite_space(QChar c) {
    return is_blank(c) || c == u'\v';
}

// SQLite's variables begin with one of these: $name, @name, :name, #name.
bool is_variable_sign(QChar c) {
    return c == u'$' || c == u'@' || c == u':' || c == u'#';
}

// The tokens of a text in order; blanks and comments between them are passed over. A quote or
// comment left open runs to the end of the text.
class sql_tokens {
public:
    // backslash_escapes: a backslash escapes the next character in a plain '…' text too.
    sql_tokens(QStringView text, sql_dialect dialect, bool backslash_escapes)
        : text_(text)
        , postgres_(dialect == sql_dialect::postgres)
        , backslash_escapes_(backslash_escapes) {}

    std::optional<token> next() {
        skip_blanks_and_comments();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const qsizetype begin = pos_;
        token_kind kind = token_kind::quoted;
        pos_ = end_of_quoted_or_dollar(begin);
        if (pos_ < 0) {
            kind = is_ascii_digit(text_[begin]) || is_name_start(text_[begin]) ? token_kind::word
                                                                               : token_kind::sign;
            pos_ = kind == token_kind::word ? end_of_word(begin) : begin + 1;
            if (!postgres_ && is_variable_sign(text_[begin])) {
                pos_ = end_of_variable(begin);
            }
            // PostgreSQL's E'…': a backslash escapes in it, whatever the connection's setting.
            if (postgres_ && pos_ == begin + 1 && (text_[begin] == u'e' || text_[begin] == u'E') &&
                at(pos_) == u'\'') {
                kind = token_kind::quoted;
                pos_ = end_of_quoted(pos_ + 1, u'\'', true);
            }
        }
        return token{kind, begin, pos_};
    }

private:
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    void skip_blanks_and_comments() {
        for (;;) {
            if (pos_ < text_.size() && is_blank(text_[pos_])) {
                ++pos_;
                while (!postgres_ && pos_ < text_.size() && is_sqlite_space(text_[pos_])) {
                    ++pos_;
                }
            } else if (at(pos_) == u'-' && at(pos_ + 1) == u'-') {
                pos_ = end_of_line_comment(pos_ + 2);
            } else if (at(pos_) == u'/' && at(pos_ + 1) == u'*' &&
                       (postgres_ || pos_ + 2 < text_.size())) {
                // SQLite reads a "/*" that ends the text as two signs, not as a comment.
                pos_ = end_of_block_comment(pos_ + 2);
            } else {
                return;
            }
        }
    }

    qsizetype end_of_line_comment(qsizetype i) const {
        while (i < text_.size() && text_[i] != u'\n' && !(postgres_ && text_[i] == u'\r')) {
            ++i;
        }
        return i;
    }

    qsizetype end_of_block_comment(qsizetype i) const {
        int depth = 1;
        while (i < text_.size()) {
            if (at(i) == u'*' && at(i + 1) == u'/') {
                i += 2;
                if (--depth == 0) {
                    return i;
                }
            } else if (postgres_ && at(i) == u'/' && at(i + 1) == u'*') {
                i += 2;
                ++depth;
            } else {
                ++i;
            }
        }
        return text_.size();
    }

    // The end of a quoted text or name that begins at `begin`, -1 for none.
    qsizetype end_of_quoted_or_dollar(qsizetype begin) const {
        switch (text_[begin].unicode()) {
        case u'\'':
            return end_of_quoted(begin + 1, u'\'', backslash_escapes_);
        case u'"':
            return end_of_quoted(begin + 1, u'"', false);
        case u'`':
            return postgres_ ? -1 : end_of_quoted(begin + 1, u'`', false);
        case u'[':
            return postgres_ ? -1 : end_of_quoted(begin + 1, u']', false);
        case u'$':
            return postgres_ ? end_of_dollar_quoted(begin) : -1;
        default:
            return -1;
        }
    }

    // From i, just after the opening quote, to after the closing one; a doubled closing quote
    // (not of […]) stands for itself.
    qsizetype end_of_quoted(qsizetype i, QChar close, bool backslash_escapes) const {
        while (i < text_.size()) {
            if (backslash_escapes && text_[i] == u'\\') {
                i += 2;
            } else if (text_[i] != close) {
                ++i;
            } else if (close != u']' && at(i + 1) == close) {
                i += 2;
            } else {
                return i + 1;
            }
        }
        return text_.size();
    }

    // $$…$$ or $tag$…$tag$; -1 for a "$" that begins none (a parameter $1).
    qsizetype end_of_dollar_quoted(qsizetype begin) const {
        qsizetype i = begin + 1;
        if (i < text_.size() && is_name_start(text_[i])) {
            while (i < text_.size() && (is_name_start(text_[i]) || is_ascii_digit(text_[i]))) {
                ++i;
            }
        }
        if (at(i) != u'$') {
            return -1;
        }
        const QStringView tag = text_.sliced(begin, i + 1 - begin);
        const qsizetype close = text_.indexOf(tag, i + 1);
        return close < 0 ? text_.size() : close + tag.size();
    }

    // SQLite's variable: the sign, letters, digits, "$" and "::", and once it has a letter a
    // "(" that takes everything up to a blank or ")" (quotes and separators too).
    qsizetype end_of_variable(qsizetype i) const {
        qsizetype letters = 0;
        for (++i; i < text_.size(); ++i) {
            const QChar c = text_[i];
            if (is_name_start(c) || is_ascii_digit(c) || c == u'$') {
                ++letters;
            } else if (c == u'(' && letters > 0) {
                while (++i < text_.size() && !is_sqlite_space(text_[i]) && text_[i] != u')') {
                }
                return i < text_.size() && text_[i] == u')' ? i + 1 : i;
            } else if (c == u':' && at(i + 1) == u':') {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }

    // A name or keyword may hold "$" after its first letter; a number ends before one.
    qsizetype end_of_word(qsizetype i) const {
        const bool number = is_ascii_digit(text_[i]);
        while (i < text_.size() && (is_name_start(text_[i]) || is_ascii_digit(text_[i]) ||
                                    (text_[i] == u'$' && !number))) {
            ++i;
        }
        return i;
    }

    QStringView text_;
    bool postgres_;
    bool backslash_escapes_;
    qsizetype pos_ = 0;
};

struct first_statement {
    bool found = false;
    qsizetype begin = 0; // after the separators before it
    qsizetype end = 0;   // after its last token
    bool another_follows = false;
};

first_statement find_first_statement(QStringView text, sql_dialect dialect,
                                     bool backslash_escapes) {
    sql_tokens tokens(text, dialect, backslash_escapes);
    first_statement first;
    bool separated = false;
    while (const std::optional<token> t = tokens.next()) {
        const bool separator = t->kind == token_kind::sign && text[t->begin] == u';';
        if (separator) {
            separated = first.found;
            if (!first.found) {
                first.begin = t->end;
            }
        } else if (separated) {
            first.another_follows = true;
            break;
        } else {
            first.found = true;
            first.end = t->end;
        }
    }
    return first;
}

bool is_one_of(QStringView word, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool is_row_change(QStringView keyword) {
    return is_one_of(keyword, {"insert", "update", "delete", "merge", "replace"});
}

} // namespace

QString single_statement(const QString& text, sql_dialect dialect) {
    const first_statement first = find_first_statement(text, dialect, false);
    // PostgreSQL reads a backslash in a plain text as an escape once standard_conforming_strings
    // is off, which a statement may set for the connection: a second statement under either
    // reading refuses the text.
    if (first.another_follows || (dialect == sql_dialect::postgres &&
                                  find_first_statement(text, dialect, true).another_follows)) {
        refuse_several_statements();
    }
    return first.found ? text.sliced(first.begin, first.end - first.begin) : text;
}

namespace {

// The keyword that tells what a statement does: its first word, or after a WITH clause
// (WITH [RECURSIVE] name [(columns)] AS [[NOT] MATERIALIZED] (query), …, with PostgreSQL's
// SEARCH and CYCLE clauses) the first of the statements' keywords outside the parentheses.
// Empty when the statement begins with no word.
QStringView statement_keyword(const QString& statement, sql_dialect dialect) {
    sql_tokens tokens(statement, dialect, false);
    std::optional<token> t = tokens.next();
    const auto word = [&statement](const token& of) {
        return QStringView(statement).sliced(of.begin, of.end - of.begin);
    };
    if (!t || t->kind != token_kind::word) {
        return {};
    }
    if (!is_one_of(word(*t), {"with"})) {
        return word(*t);
    }
    int depth = 0;
    while ((t = tokens.next())) {
        const QStringView text = word(*t);
        if (t->kind == token_kind::sign) {
            depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
        } else if (depth == 0 && t->kind == token_kind::word &&
                   (is_row_change(text) || is_one_of(text, {"select", "values", "table"}))) {
            return text;
        }
    }
    return {};
}

// The name a word or quoted name stands for: a quoted one without its quotes (a doubled quote
// stays doubled, which no record table's name holds).
QStringView name_of(QStringView token_text) {
    if (token_text.size() >= 2 && QStringView(u"\"`[").contains(token_text.front())) {
        return token_text.sliced(1, token_text.size() - 2);
    }
    return token_text;
}

// SQLite's table of the schema, which defines the record tables too (written once
// writable_schema is set).
bool is_schema_table(QStringView name) {
    return is_one_of(
        name, {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"});
}

} // namespace

bool changes_rows(const QString& statement, sql_dialect dialect) {
    return is_row_change(statement_keyword(statement, dialect));
}

bool only_reads(const QString& statement, sql_dialect dialect) {
    return is_one_of(statement_keyword(statement, dialect), {"select", "values"});
}

bool holds_no_statement(const QString& text, sql_dialect dialect) {
    sql_tokens tokens(text, dialect, false);
    std::optional<token> t;
    while ((t = tokens.next()) && t->kind == token_kind::sign && text[t->begin] == u';') {
    }
    return !t.has_value();
}

QString record_table_named(const QString& statement, sql_dialect dialect) {
    sql_tokens tokens(statement, dialect, false);
    while (const std::optional<token> t = tokens.next()) {
        const QStringView text = QStringView(statement).sliced(t->begin, t->end - t->begin);
        const bool text_literal = text.startsWith(u'\'') || (text.size() > 1 && text[1] == u'\'');
        if (t->kind != token_kind::sign && !text_literal &&
            (is_record_table(name_of(text)) || is_schema_table(name_of(text)))) {
            return name_of(text).toString();
        }
    }
    return {};
}

void refuse_several_statements() {
    throw statement_refused(context::tr(
        "Dotaz obsahuje více příkazů; nelze je provést najednou. Pošlete každý příkaz zvlášť."));
}

} // namespace quilm
