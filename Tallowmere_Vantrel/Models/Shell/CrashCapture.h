#pragma once
// Writes a diagnostic when the process dies of a fatal signal, for the next
// launch to report. The signal handler uses only async-signal-safe calls: it
// writes the signal number, the raw return addresses and a copy of the
// process's memory map into a file prepared beforehand, then lets the signal
// take its usual course.

#include <QString>

namespace vantrel::CrashCapture {

// Fixes the diagnostic's file (<folder>/crash-<pid>.diag), creating the
// folder, and warms up the stack walker so the handler never allocates.
void prepare(const QString& folder);
// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP
// on an alternate stack (a stack overflow still gets its report).
void arm();
// The file the handler writes, as prepared.
QString diagnosticFile();

} // namespace vantrel::CrashCapture
