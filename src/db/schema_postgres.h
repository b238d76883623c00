// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace quilm::schema::postgres {

// PostgreSQL keeps no order of a table's rows, and vazeni has no column to hold one. The side
// table vazeni_poradi does: one row per weighing, with the weighing's key (reference, type and
// ordinal, which also finds it again after a dump and restore) and a number the server counts up
// as rows are stored. A trigger writes it in the same statement, and so in the same transaction,
// as the weighing itself, whoever inserts the row; it follows a row that is deleted, emptied or
// whose key is changed by hand. A later table keyed the same way (a seal per weighing, say) can
// take over this role: from_rows_in_order and first_stored_time below are the only readers.
inline constexpr std::array extra_tables{
    R"sql(CREATE TABLE vazeni_poradi (
    poradi BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    reference TEXT,
    Typ_vazeni INTEGER,
    Cislo_vazeni INTEGER
))sql",
    R"sql(CREATE INDEX vazeni_poradi_klic ON vazeni_poradi (reference, Typ_vazeni, Cislo_vazeni))sql",
    R"sql(CREATE INDEX vazeni_poradi_reference ON vazeni_poradi (reference, poradi))sql",
    // The first stored row of a session is found from its order entry by its key.
    R"sql(CREATE INDEX vazeni_klic ON vazeni (reference, Typ_vazeni, Cislo_vazeni))sql",
    // Rows of equal keys are alike for their order; a deleted one gives up the latest entry.
    R"sql(CREATE FUNCTION vazeni_poradi_zapis() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO vazeni_poradi (reference, Typ_vazeni, Cislo_vazeni)
        VALUES (NEW.reference, NEW.Typ_vazeni, NEW.Cislo_vazeni);
    ELSIF TG_OP = 'DELETE' THEN
        DELETE FROM vazeni_poradi WHERE poradi = (
            SELECT max(poradi) FROM vazeni_poradi WHERE reference = OLD.reference
            AND Typ_vazeni = OLD.Typ_vazeni AND Cislo_vazeni = OLD.Cislo_vazeni);
    ELSIF TG_OP = 'TRUNCATE' THEN
        TRUNCATE vazeni_poradi;
    ELSE
        UPDATE vazeni_poradi
        SET reference = NEW.reference, Typ_vazeni = NEW.Typ_vazeni, Cislo_vazeni = NEW.Cislo_vazeni
        WHERE poradi = (
            SELECT min(poradi) FROM vazeni_poradi WHERE reference = OLD.reference
            AND Typ_vazeni = OLD.Typ_vazeni AND Cislo_vazeni = OLD.Cislo_vazeni);
    END IF;
    RETURN NULL;
END
$$)sql",
    R"sql(CREATE TRIGGER vazeni_poradi_zapis
AFTER INSERT OR DELETE OR UPDATE OF reference, Typ_vazeni, Cislo_vazeni ON vazeni
FOR EACH ROW EXECUTE FUNCTION vazeni_poradi_zapis())sql",
    R"sql(CREATE TRIGGER vazeni_poradi_vyprazdneni AFTER TRUNCATE ON vazeni
FOR EACH STATEMENT EXECUTE FUNCTION vazeni_poradi_zapis())sql",
};

// Rows of vazeni in the order of storing: "SELECT columns" + from_rows_in_order + condition +
// in_order. The join names its key columns once (USING), so a condition on them stays
// unambiguous, and the server takes the condition on the reference into the order table too. A
// row without an entry (written while the trigger was off) comes first.
inline constexpr const char* from_rows_in_order = R"sql( FROM vazeni LEFT JOIN (
SELECT reference, Typ_vazeni, Cislo_vazeni, min(poradi) AS poradi FROM vazeni_poradi
GROUP BY reference, Typ_vazeni, Cislo_vazeni) AS vazeni_poradi
USING (reference, Typ_vazeni, Cislo_vazeni) WHERE )sql";
inline constexpr const char* in_order = " ORDER BY vazeni_poradi.poradi NULLS FIRST";

// Datum_cas of the first row stored under :reference, from the session's first order entry.
inline constexpr const char* first_stored_time = R"sql(SELECT v.Datum_cas
FROM vazeni_poradi p JOIN vazeni v ON v.reference = p.reference
AND v.Typ_vazeni = p.Typ_vazeni AND v.Cislo_vazeni = p.Cislo_vazeni
WHERE p.reference = :reference ORDER BY p.poradi LIMIT 1)sql";

} // namespace quilm::schema::postgres
