/*
 * Shows a file in the desktop's file manager. showItem sends ShowItems asynchronously with a 5 s
 * limit. When there is no bus connection, or the call errors or times out, the opener is given the
 * containing folder. Either way, finished reports which route was taken.
 */
#include "Shell/FileManager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace vantrel {
namespace {

// A file manager that hangs must not keep the user waiting for long.
constexpr int answerTimeoutMs = 5000;

} // namespace

FileManager::FileManager(QObject* parent)
    : FileManager(QDBusConnection::sessionBus(), [](const QUrl& folder) { return QDesktopServices::openUrl(folder); },
                  parent) {}

FileManager::FileManager(const QDBusConnection& bus, FolderOpener opener, QObject* parent)
    : QObject(parent), bus_(bus), opener_(std::move(opener)) {}

QUrl FileManager::itemUrl(const QString& path) {
    // Through QUrl, so spaces, "#" and "%" in names reach the file manager encoded.
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QUrl FileManager::containingFolder(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath());
}

void FileManager::showItem(const QString& path) {
    // An empty path does nothing at all, and no finished signal follows.
    if (path.isEmpty()) return;
    if (!bus_.isConnected()) return openFolderInstead(path);

    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, service, QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the id is left empty.
    call << QStringList{QString::fromUtf8(itemUrl(path).toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, answerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        // An error reply, including the 5 s timeout, falls back to opening the holding folder.
        if (done->isError()) return openFolderInstead(path);
        emit finished(path, true);
    });
}

void FileManager::openFolderInstead(const QString& path) {
    // The opener's result is not checked; finished reports false whether or not the folder opened.
    if (opener_) opener_(containingFolder(path));
    emit finished(path, false);
}

} // namespace vantrel
