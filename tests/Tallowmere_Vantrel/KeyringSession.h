#pragma once
// Runs one test of this program again in a session of its own: inside a
// private D-Bus session with a fresh, unlocked gnome-keyring and a throw-away
// home, or with no session bus at all. The inner test knows where it runs by
// VANTREL_KEYRING_TEST ("session" or "none").

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace vantrel::test {

inline const char* keyringSessionFlag = "VANTREL_KEYRING_TEST";

inline bool insideKeyringSession(const char* mode) {
    return qEnvironmentVariable(keyringSessionFlag) == QLatin1String(mode);
}

struct InnerRun {
    int exitCode = -1;
    QString output;
};

// `test` is the full GoogleTest name ("Suite.Test").
inline InnerRun runInner(const QString& test, const QString& mode, const QString& home, bool privateBus) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(keyringSessionFlag, mode);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_CACHE_HOME", home + "/cache");
    environment.insert("XDG_RUNTIME_DIR", home + "/run");
    // A daemon already running for the user is found through these: the
    // test's own must start fresh, never unlock or fill the user's keyring.
    environment.remove("GNOME_KEYRING_CONTROL");
    environment.remove("GNOME_KEYRING_PID");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    if (!privateBus) environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString self = QCoreApplication::applicationFilePath();
    const QString filter = "--gtest_filter=" + test;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (privateBus)
        process.start("dbus-run-session",
                      {"--", "sh", "-c",
                       "printf vantrel-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec \"$0\" \"$1\"",
                       self, filter});
    else
        process.start(self, {filter});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

inline bool hasKeyringPrograms() {
    return !QStandardPaths::findExecutable("dbus-run-session").isEmpty() &&
           !QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty();
}

// Whether any file under the folder holds the text.
inline bool anyFileHolds(const QString& folder, const QByteArray& text) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
    }
    return false;
}

} // namespace vantrel::test
