// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/reader_connection.h"

#include "db/database_error.h"
#include "db/sql_support.h"


namespace quilm {
namespace {

// Reads queries over a connection of its own, either row by row into a sink or gathered in memory.
// read_all is stream with this sink, which appends the values row after row into one flat list.
// columns() has to come before the first row(), since the number of names decides how many values
// are taken from each.
class keep_all final : public row_sink {
public:
    explicit keep_all(result_rows& into)
        : into_(into) {}

    void columns(const QStringList& names) override { into_.names = names; }
    void row(const row_view& row) override {
        for (int c = 0; c < into_.names.size(); ++c) {
            into_.cells.push_back(row.value(c));
        }
    }

private:
    result_rows& into_;
};

} // namespace

reader_connection::reader_connection(std::unique_ptr<database_engine> engine)
    : engine_(std::move(engine))
    , connection_(*engine_, connection_role::reader) {}

// The engine inspects the database over the new connection before the reader is handed out; if
// that throws, the reader is destroyed with its connection.
std::unique_ptr<reader_connection> reader_connection::open_alone(const database_location& where) {
    auto reader = std::make_unique<reader_connection>(database_engine::create(where));
    reader->engine_->inspect(reader->connection_.db());
    return reader;
}

void reader_connection::stream(const QString& sql, const bound_values& bound, row_sink& sink,
                               const cancel_flag& cancelled) {
    bound_values values;
    values.reserve(bound.size());
    for (const auto& [name, value] : bound) {
        // Names and values take the form the engine binds in a new list; the caller's stays
        // unchanged.
        values.emplace_back(placeholder(name), engine_->bound_value(value));
    }
    engine_->stream_query(connection_.db(), sql, values, sink, cancelled);
}

} // namespace quilm

namespace quilm {

result_rows reader_connection::read_all(const QString& sql, const bound_values& bound,
                                        const cancel_flag& cancelled) {
    result_rows rows;
    keep_all sink(rows);
    stream(sql, bound, sink, cancelled);
    return rows;
}

} // namespace quilm
