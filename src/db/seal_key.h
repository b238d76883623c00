// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilm {

// The secret of the records' seals: 256 random bits, made once on the first start and kept in a
// file of its own beside the initialisation file, readable only by the program's user. It is
// never shown, logged or printed, and it goes into no other file: whoever holds it can seal
// changed records anew.
class seal_key {
public:
    static constexpr int size = 32;

    // database_error unless `bytes` holds exactly `size` bytes.
    explicit seal_key(QByteArray bytes);
    ~seal_key();
    seal_key(const seal_key&) = default;
    seal_key& operator=(const seal_key&) = default;

    // 256 bits from the operating system's random source.
    static seal_key generate();

    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The key file in the folder of the initialisation file (the folder ends with a separator).
QString seal_key_path(const QString& ini_folder);

// What was found at the key file's path.
struct key_file {
    std::optional<seal_key> key; // none when there is no file
    // The file may be read by its group or by others: anyone on the machine could seal.
    bool readable_by_others = false;
};

// Reads the key file; no key when the file does not exist. database_error, telling what to do,
// when it exists but cannot be read, does not hold a key, is a symbolic link or anything but a
// regular file, or belongs to another user than the program's: a key anyone else could have put
// there seals nothing.
key_file read_seal_key(const QString& path);

// Makes a new key and writes it to `path`, which must not exist yet: written completely into a
// file of mode 0600 that has no name yet (or, where the file system cannot make one, that lies
// in a folder only the program's user may enter), flushed to disk, and only then given its
// name, so that a failure leaves no partial key behind and nobody can swap the file meanwhile.
// database_error with the reason when it cannot be written or anything of that name (a file,
// a link) appeared meanwhile.
seal_key create_seal_key(const QString& path);

} // namespace quilm
