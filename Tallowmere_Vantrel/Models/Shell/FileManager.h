#pragma once
// "Show in file manager": asks the desktop's file manager to show an item
// selected (org.freedesktop.FileManager1.ShowItems on the session bus); when
// no file manager answers there, opens the folder that holds the item.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel {

class FileManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Opens a folder in the desktop's default way; true when it was handed on.
    using FolderOpener = std::function<bool(const QUrl& folder)>;

    // The session bus, with the desktop's URL handler as the fallback.
    explicit FileManager(QObject* parent = nullptr);
    FileManager(const QDBusConnection& bus, FolderOpener opener, QObject* parent = nullptr);

    // Returns at once; `finished` tells how the item was shown.
    Q_INVOKABLE void showItem(const QString& path);

    // The item as the file manager is given it, and the folder holding it.
    static QUrl itemUrl(const QString& path);
    static QUrl containingFolder(const QString& path);

    static inline const QString service = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");

signals:
    // `byFileManager` false: the holding folder was opened instead (or could not be).
    void finished(const QString& path, bool byFileManager);

private:
    void openFolderInstead(const QString& path);

    QDBusConnection bus_;
    FolderOpener opener_;
};

} // namespace vantrel
