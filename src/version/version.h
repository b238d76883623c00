// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quilm {

// The release, as the Debian package carries it ("0.1").
extern const char* const program_version;
// The revision of the sources the program was built from, read at build time: git describe of
// the work tree ("v0.1-4-g91cd399", with "-dirty" for uncommitted changes), the commit of a
// source archive, or empty when neither is known.
extern const char* const source_revision;

} // namespace quilm
