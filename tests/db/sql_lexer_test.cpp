// SPDX-License-Identifier: GPL-3.0-or-later
// Where a typed statement ends and whether it changes rows, as each engine's SQL quotes and
// comments. The engines themselves are asked in query_dataset_test.
#include "db/database_error.h"
#include "db/sql_lexer.h"

#include <gtest/gtest.h>

namespace quilm::test {
namespace {

constexpr sql_dialect standard = sql_dialect::standard;
constexpr sql_dialect postgres = sql_dialect::postgres;

bool holds_several(const char* text, sql_dialect dialect) {
    try {
        single_statement(QString::fromUtf8(text), dialect);
        return false;
    } catch (const database_error&) {
        return true;
    }
}

TEST(sql_lexer, a_separator_counts_only_outside_quotes_and_comments) {
    struct text_case {
        const char* text;
        bool several_in_standard;
        bool several_in_postgres;
    };
    const text_case cases[] = {
        {"select 1; select 2", true, true},
        {"select 1;", false, false},
        {"select 1 ;; -- konec", false, false},
        {"; select 1", false, false},
        {"", false, false},
        {"select 1; /* a */ ;", false, false},
        {"select 'a;b', \"c;d\" from t", false, false},
        {"select 'it''s; ok'", false, false},
        {"select 'otevřený; select 2", false, false},
        {"select 1 -- a; select 2", false, false},
        // Comments nest in PostgreSQL, not in SQLite.
        {"select 1 /* /* */ ; select 2 */", true, false},
        {"select 1 /* /* */ ' */; select 2; -- '", false, true},
        // A backslash escapes in PostgreSQL's E'…' only, or in a plain text once the connection
        // reads backslashes there: a second statement in either reading counts.
        {"select E'\\'; select 1; --'", true, false},
        {"select 'a\\'; select 1; --'", true, true},
        {"select '\\''; select 1; --'", false, true},
        {"select date'2026-01-01'; select 2", true, true},
        // Dollar quotes are PostgreSQL's; "$" inside a name or before a number starts none.
        {"select $$a;b$$", true, false},
        {"select $tag$ ; $x$ ; $tag$", true, false},
        {"select a$b$; select 1; $b$", true, true},
        {"select $1; select 2", true, true},
        // Names in […] and `…` are SQLite's.
        {"select [a;b] from t", false, true},
        {"select `a;b` from t", false, true},
        {"select 1 as [it's]; select 2; -- '", true, false},
        // PostgreSQL ends a -- comment at a carriage return too.
        {"select 1 -- a\r; select 2", false, true},
        // A no-break space is a letter of a name to both engines: no dollar quote opens after it.
        {"SELECT 1 AS \u00A0$q$;DELETE FROM t;SELECT 2 AS x$q$", true, true},
        // SQLite's variables $a(…), @a(…), :a(…) take quotes and separators up to a blank or ")".
        {"SELECT $a(') ;DELETE FROM t;--'", true, false},
        {"select @a(x;y), :b::c(';'), #d", false, true},
        // Found by comparing with SQLite: a vertical tab is a blank only after another blank, and
        // a "/*" that ends the text is no comment.
        {"select 1; \v", false, true},
        {"select 1;\v", true, true},
        {"select 1; /*", true, false},
    };
    for (const auto& [text, in_standard, in_postgres] : cases) {
        EXPECT_EQ(holds_several(text, standard), in_standard) << "standard: " << text;
        EXPECT_EQ(holds_several(text, postgres), in_postgres) << "postgres: " << text;
    }
}

TEST(sql_lexer, the_statement_runs_without_the_separators_around_it) {
    const std::pair<const char*, const char*> cases[] = {
        {"select 1", "select 1"},
        {"select 1 ;; -- konec\n", "select 1"},
        {";; select 1 ; /* a */", " select 1"},
        {"/*+ rada */ select 1;", "/*+ rada */ select 1"},
        {"  -- jen poznámka", "  -- jen poznámka"},
    };
    for (const auto& [text, statement] : cases) {
        EXPECT_EQ(single_statement(QString::fromUtf8(text), standard), QString::fromUtf8(statement))
            << text;
    }
}

TEST(sql_lexer, a_statement_changes_rows_by_its_first_keyword_after_a_with_clause) {
    const std::pair<const char*, bool> cases[] = {
        {"insert into t values (1)", true},
        {"  /* a */ -- b\n UPDATE t set a = 1", true},
        {"Delete from t", true},
        {"merge into t using s on t.a = s.a when matched then delete", true},
        {"replace into t values (1)", true},
        {"select * from t", false},
        {"create table t (a integer)", false},
        {"explain delete from t", false},
        {"vacuum", false},
        {"(select 1)", false},
        {"", false},
        {"with a as (select 1) insert into t select * from a", true},
        {"with a (x) as (select 1), b as not materialized (select 2) update t set x = 1", true},
        {"with recursive a (n) as (select 1 union all select n + 1 from a where n < 3) "
         "search depth first by n set poradi select * from a",
         false},
        {"with a as (delete from t returning *) select * from a", false},
        {"with \"insert\" as (select 1) select * from \"insert\"", false},
    };
    for (const auto& [statement, changes] : cases) {
        EXPECT_EQ(changes_rows(QString::fromUtf8(statement), postgres), changes) << statement;
    }
}

} // namespace
} // namespace quilm::test
