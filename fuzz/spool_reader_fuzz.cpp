// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a spool of weighings, damages its records with the fuzzer's bytes and opens it again.
// Besides memory and undefined-behaviour faults it checks that every record the damage did not
// touch comes back, in the order it was written, and that a second opening reads the same rows.
//
// Input: byte 0 the number of rows (1 to 12), byte 1 the lengths of their references; then
// blocks of damage, each a 16-bit offset into the records, a length byte and that many bytes.
// A damage byte 'Q' is written as 'P', so that damage cannot begin a new record mark of its own:
// a record forged whole, mark, checksum and seal, is no damage the reader has to survive.
#include "db/seal_key.h"
#include "db/weighing_spool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using quilm::weighing_row;
using quilm::weighing_spool;

constexpr std::int64_t capacity = 16 * 1024;
constexpr std::int64_t records_begin = 4096;

weighing_row row(int number, int reference_length) {
    return weighing_row{
        .cislo_vazeni = number,
        .reference = QString(reference_length, QLatin1Char('A' + number % 20)),
        .typ_vazeni = number % 3,
        .netto = 480.25 + number,
        .brutto = 500.25 + number,
        .datum_cas = QDateTime::fromMSecsSinceEpoch(1'774'000'000'000 + 60'000LL * number),
        .prumer_vazeni = 499.99,
        .odchylka_prumeru = -0.01,
        .regulacni_zaznam = number % 2,
    };
}

const quilm::seal_key& key() {
    static const quilm::seal_key fixed(QByteArray(quilm::seal_key::size, '\x42'));
    return fixed;
}

const QString& folder() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QString path = folder() + QStringLiteral("/spool");
    QFile::remove(path);
    QFile::remove(path + QString::fromLatin1(weighing_spool::damage_file_suffix));

    struct written {
        weighing_row row;
        std::int64_t begin;
        std::int64_t end;
        bool touched = false;
    };
    std::vector<written> rows;
    {
        weighing_spool spool(path, capacity, &key());
        std::int64_t at = records_begin;
        const int count = 1 + data[0] % 12;
        for (int i = 0; i < count; ++i) {
            const weighing_row r = row(i, (data[1] + 7 * i) % 41);
            const std::int64_t length = (168 + r.reference.toUtf8().size() + 7) / 8 * 8;
            spool.append(r);
            rows.push_back({r, at, at + length});
            at += length;
        }
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) {
            std::abort();
        }
        for (std::size_t at = 2; at + 3 <= size;) {
            const auto offset = records_begin + (data[at] | data[at + 1] << 8);
            const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
            QByteArray bytes(reinterpret_cast<const char*>(data + at + 3),
                             static_cast<qsizetype>(length));
            bytes.replace('Q', 'P');
            file.seek(offset);
            file.write(bytes);
            for (written& w : rows) {
                w.touched = w.touched || (offset < w.end && offset + static_cast<std::int64_t>(
                                                                          length) > w.begin);
            }
            at += 3 + length;
        }
    }
    std::vector<weighing_row> recovered;
    try {
        weighing_spool spool(path, capacity, &key());
        const auto rows_read = spool.rows();
        recovered.assign(rows_read.begin(), rows_read.end());
        // Every untouched record, in order, among what came back.
        auto next = recovered.begin();
        for (const written& w : rows) {
            if (w.touched) {
                continue;
            }
            next = std::find(next, recovered.end(), w.row);
            if (next == recovered.end()) {
                std::abort();
            }
        }
    } catch (const quilm::spool_error&) {
        std::abort(); // damage in the records never keeps the spool from opening
    }
    const auto again = weighing_spool(path, capacity, &key()).rows();
    if (!std::equal(again.begin(), again.end(), recovered.begin(), recovered.end())) {
        std::abort();
    }
    return 0;
}
