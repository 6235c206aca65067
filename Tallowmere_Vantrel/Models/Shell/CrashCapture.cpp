/*
 * Records a fatal signal to a file from inside the signal handler, using only open, write, read,
 * close, backtrace and raise on storage fixed in advance. prepare() fills the static path that the
 * handler opens and calls backtrace once. arm() installs the same handler, on an alternate stack,
 * for each listed signal. The handler writes a small text format: a header line, a signal line,
 * one hex "frame" line per address, then "maps" followed by the raw /proc/self/maps. It then
 * raises the signal again.
 */
#include "Shell/CrashCapture.h"

#include <QDir>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::CrashCapture {
namespace {

constexpr int maxFrames = 64;
constexpr std::array fatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// A fixed buffer, so the handler never allocates; prepare() cuts longer paths to fit with their
// terminator.
char diagnosticPath[4096] = {};
// The handler runs on this stack, so a fault caused by stack overflow still has room.
alignas(16) char alternateStack[64 * 1024];

// write may be partial, so it loops. EINTR retries, and any other error or zero-byte write stops
// quietly, since a handler can do nothing more.
void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Formats without printf: digits come out least significant first and are then reversed. For
// example, 255 in base 16 gives "ff", written as 0xff, and 0 still writes one digit.
void writeNumber(int fd, unsigned long long value, unsigned base) {
    char digits[32];
    int length = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        digits[length++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value > 0);
    char text[34];
    int at = 0;
    if (base == 16) {
        text[at++] = '0';
        text[at++] = 'x';
    }
    while (length > 0) text[at++] = digits[--length];
    writeAll(fd, text, static_cast<size_t>(at));
}

void onFatalSignal(int signal) {
    // O_TRUNC makes the file hold only this crash; mode 0600 limits it to the owner.
    const int fd = ::open(diagnosticPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, "vantrel-crash 1\nsignal ");
        writeNumber(fd, static_cast<unsigned>(signal), 10);
        writeText(fd, "\n");
        void* frames[maxFrames];
        const int count = ::backtrace(frames, maxFrames);
        // The first two frames are this handler and the signal trampoline.
        for (int i = 2; i < count; ++i) {
            writeText(fd, "frame ");
            writeNumber(fd, reinterpret_cast<unsigned long long>(frames[i]), 16);
            writeText(fd, "\n");
        }
        writeText(fd, "maps\n");
        // The memory map is what lets the reader turn raw addresses into a binary and an offset.
        const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (maps >= 0) {
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(maps, buffer, sizeof buffer)) > 0) writeAll(fd, buffer, static_cast<size_t>(got));
            ::close(maps);
        }
        ::close(fd);
    }
    // The handler was installed with SA_RESETHAND: the default action ends the process.
    ::raise(signal);
}

} // namespace

void prepare(const QString& folder) {
    QDir().mkpath(folder);
    // The pid in the name keeps the files of different processes apart.
    const QByteArray path =
        QDir(folder).filePath(QStringLiteral("crash-%1.diag").arg(::getpid())).toLocal8Bit();
    const size_t length = std::min(static_cast<size_t>(path.size()), sizeof diagnosticPath - 1);
    std::memcpy(diagnosticPath, path.constData(), length);
    diagnosticPath[length] = '\0';
    // The first call loads the unwinder, which allocates; do it now, not in the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);
}

void arm() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // SA_RESETHAND restores the default action on entry, so the raise() at the end terminates.
    // SA_NODEFER lets that raise be delivered at once, inside the handler.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals) ::sigaction(signal, &action, nullptr);
}

QString diagnosticFile() { return QString::fromLocal8Bit(diagnosticPath); }

} // namespace vantrel::CrashCapture
