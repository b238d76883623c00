// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

namespace quilm {

// Writes `bytes` as the whole file at `path`: a new file beside it, synced, renamed over the old
// one, and the folder synced, so the file is either the old or the new one after any crash.
// spool_error naming the file when it cannot be written (the old one then stays).
void write_whole_file(const QString& path, const QByteArray& bytes);

// The JSON array a file so written holds; none when there is no file yet. spool_error naming
// the file when it cannot be read or holds no JSON array.
std::optional<QJsonArray> read_whole_json_array(const QString& path);

} // namespace quilm
