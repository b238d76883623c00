// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace quilm {

// Writes `bytes` as the whole file at `path`: a new file beside it, synced, renamed over the old
// one, and the folder synced, so the file is either the old or the new one after any crash.
// spool_error naming the file when it cannot be written (the old one then stays).
void write_whole_file(const QString& path, const QByteArray& bytes);

} // namespace quilm
