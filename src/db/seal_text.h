// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/row_stream.h"

#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilm {

// How a sealed column's value is written into the text a seal covers. The same value gives the
// same text whichever engine stored it and whichever way it comes back: a number by its
// shortest exact decimal form (500 and 500.0 alike, -0 as 0), a date as yyyy-MM-dd HH:mm:ss
// (to the second: the milliseconds an engine keeps are not covered), a text by its UTF-8 bytes (an
// empty text and a missing one alike, as engines store either).
enum class value_kind { integer, number, text, time };

struct sealed_column {
    const char* name;
    value_kind kind;
};

// The columns a seal covers, in the order their values stand in the sealed text.
inline constexpr std::array weighing_columns{
    sealed_column{"Cislo_vazeni", value_kind::integer},
    sealed_column{"reference", value_kind::text},
    sealed_column{"Typ_vazeni", value_kind::integer},
    sealed_column{"Netto", value_kind::number},
    sealed_column{"Brutto", value_kind::number},
    sealed_column{"Datum_cas", value_kind::time},
    sealed_column{"Prumer_vazeni", value_kind::number},
    sealed_column{"Odchylka_prumeru", value_kind::number},
    sealed_column{"Regulacni_zaznam", value_kind::integer},
};
inline constexpr std::array header_columns{
    sealed_column{"reference", value_kind::text},
    sealed_column{"cislo_produktu", value_kind::integer},
    sealed_column{"cislo_vahy", value_kind::integer},
    sealed_column{"Popis_vahy", value_kind::text},
    sealed_column{"Kod_EAN", value_kind::text},
    sealed_column{"vyrobek", value_kind::text},
    sealed_column{"Tara", value_kind::number},
    sealed_column{"Qn", value_kind::number},
    sealed_column{"PZO", value_kind::number},
    sealed_column{"Osoba_jmeno", value_kind::text},
    sealed_column{"Osoba_prijmeni", value_kind::text},
    sealed_column{"smena", value_kind::integer},
    sealed_column{"Sarze_vyroby", value_kind::text},
    sealed_column{"Velikost_sarze", value_kind::integer},
    sealed_column{"Max_hod_produkce", value_kind::integer},
    sealed_column{"datum", value_kind::time},
};
inline constexpr std::array event_columns{
    sealed_column{"Poradi", value_kind::integer},
    sealed_column{"Cas", value_kind::time},
    sealed_column{"Cislo_programu", value_kind::integer},
    sealed_column{"Druh", value_kind::text},
    sealed_column{"Text", value_kind::text},
};

// The text a seal covers: the record's kind, then every value in its column's form, each
// followed by '|'. Texts carry their length first, so no value can pass for two.
class sealed_text {
public:
    explicit sealed_text(std::string_view record_kind) { restart(record_kind); }

    // Starts the text of another record of a kind.
    void restart(std::string_view record_kind);
    void add(value_kind kind, const QVariant& value);
    // A value of a streamed row, as the engine gives it back.
    void add(value_kind kind, const row_view& row, int column);

    const std::string& bytes() const { return text_; }
    std::size_t size() const { return text_.size(); }

private:
    void add_integer(std::int64_t value);
    void add_number(double value);
    void add_text(std::string_view utf8);
    void add_time(std::string_view text);
    void add_unreadable(std::string_view text);
    void add_null();

    std::string text_;
};

// A stored date of a streamed row as a day count, read as the seals read it (stored_days in
// formats.h); none for NULL or a value that is no date.
std::optional<double> stored_days(const row_view& row, int column);

} // namespace quilm
