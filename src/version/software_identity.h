// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace quilm {

// Who the running program is: its release, the source revision it was built from and the
// SHA-256 of its executable file as it runs (a changed or substituted program file shows as
// another digest). Shown in "O programu", recorded at every start and printed on every protocol.
struct software_identity {
    QString version;
    QString revision;          // "neznámá" when the build knew none
    QString executable_sha256; // hexadecimal; the reason instead when the file cannot be read
};

// Starts computing the executable's digest on a worker thread, so that start-up does not wait
// for it; the first use of the identity starts it when nothing did.
void start_identifying_program();

// The identity; waits for the digest while it is still being computed.
software_identity running_identity();

// Calls `done` on the thread of `context` once the digest is known (at once, through the event
// queue, when it is known already). Nothing is called when the context is gone by then.
void when_identified(QObject* context, std::function<void(const software_identity&)> done);

// The identity in one line: "Quilm 0.1, revize v0.1-4-g91cd399, SHA-256 programu 3f2a…".
QString identity_text(const software_identity& identity);

} // namespace quilm
