// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace quilm {

// Whether what stands at a path the program reads or replaces as a file may be used as one.
// Opening a pipe waits for a writer that never comes, a device answers with what it likes, and
// renaming a new file over either replaces it: the program uses only regular files, and tells
// the operator at once when something else stands there. A symbolic link is followed.

// None when nothing or a regular file stands at `path`; else the reason in Czech without the
// path ("není obyčejný soubor, ale pojmenovaná roura"), for a message that names it already.
std::optional<QString> not_a_regular_file_reason(const QString& path);

// The same as a whole sentence naming the full path.
std::optional<QString> not_a_regular_file(const QString& path);

} // namespace quilm
