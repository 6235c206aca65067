// "Show in file manager" against a private message bus: a file manager that
// answers gets the item's address; without one the holding folder is opened.

#include "Shell/FileManager.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

using vantrel::FileManager;

namespace {

// Stands in for the desktop's file manager on the test bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Collects every URI passed to ShowItems, appending across calls.
    QStringList shown;
    QString startupId;
public slots:
    // The slot keeps the interface's method name and argument order because ExportAllSlots
    // publishes slots under their own names.
    void ShowItems(const QStringList& uris, const QString& id) {
        shown += uris;
        startupId = id;
    }
};

// Records the folders handed to the fallback opener instead of launching anything; the opener
// reports success every time.
struct Opened {
    QList<QUrl> folders;
    // The lambda captures this, so the Opened must outlive the FileManager that holds the opener.
    FileManager::FolderOpener opener() {
        return [this](const QUrl& folder) {
            folders << folder;
            return true;
        };
    }
};

} // namespace

// itemUrl drops the trailing slash, resolves .. segments and percent-encodes space, # and % in the
// encoded form, for example /a/b/../c becomes /a/c. containingFolder is the parent of the path
// once its trailing slash is removed.
TEST(FileManager, AddressesAreEncodedFileUrlsOfTheItemAndItsFolder) {
    const QString path = QStringLiteral("/home/ann/Videos/Vantrel/Pilot #1 50%/");
    EXPECT_EQ(FileManager::itemUrl(path).toEncoded(), "file:///home/ann/Videos/Vantrel/Pilot%20%231%2050%25");
    EXPECT_EQ(FileManager::containingFolder(path), QUrl::fromLocalFile("/home/ann/Videos/Vantrel"));
    EXPECT_EQ(FileManager::itemUrl(QStringLiteral("/a/b/../c")), QUrl::fromLocalFile("/a/c"));
}

TEST(FileManager, AnsweringFileManagerShowsTheItemSelected) {
    vantrel::test::PrivateBus bus;
    // Skips rather than fails where no bus daemon could be started.
    if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    // The fake is served on its own connection under the service name and object path FileManager
    // uses, so the client's call really crosses the bus.
    QDBusConnection server = bus.connect(QStringLiteral("fm-server"));
    FakeFileManager fake;
    ASSERT_TRUE(server.registerObject(FileManager::objectPath, &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(FileManager::service));

    Opened opened;
    FileManager manager(bus.connect(QStringLiteral("fm-client")), opened.opener());
    QSignalSpy done(&manager, &FileManager::finished);
    manager.showItem(QStringLiteral("/tmp/Episodes/My talk"));
    ASSERT_TRUE(done.wait(5000));
    // The second argument of finished is true when a file manager answered.
    EXPECT_TRUE(done.at(0).at(1).toBool());
    EXPECT_EQ(fake.shown, QStringList{QStringLiteral("file:///tmp/Episodes/My%20talk")});
    // The fallback opener stays unused when the call succeeds.
    EXPECT_TRUE(opened.folders.isEmpty());
}

TEST(FileManager, WithoutAFileManagerTheHoldingFolderOpens) {
    vantrel::test::PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    Opened opened;
    FileManager manager(bus.connect(QStringLiteral("fm-alone")), opened.opener());
    QSignalSpy done(&manager, &FileManager::finished);
    manager.showItem(QStringLiteral("/tmp/Episodes/My talk"));
    ASSERT_TRUE(done.wait(5000));
    // Nothing is registered under the service, so the call fails, finished reports false and the
    // item's parent folder is opened instead.
    EXPECT_FALSE(done.at(0).at(1).toBool());
    EXPECT_EQ(opened.folders, QList<QUrl>{QUrl::fromLocalFile("/tmp/Episodes")});
}

TEST(FileManager, NoBusAtAllOpensTheFolderAtOnceAndAnEmptyPathDoesNothing) {
    Opened opened;
    // A connection that was never made lets showItem fall back at once, with no wait on the bus.
    FileManager manager(QDBusConnection(QStringLiteral("never-connected")), opened.opener());
    QSignalSpy done(&manager, &FileManager::finished);
    // An empty path returns before opening anything or emitting finished, which is why only one
    // finished is counted below.
    manager.showItem(QString());
    EXPECT_TRUE(opened.folders.isEmpty());
    manager.showItem(QStringLiteral("/tmp/Episodes/x"));
    EXPECT_EQ(opened.folders, QList<QUrl>{QUrl::fromLocalFile("/tmp/Episodes")});
    ASSERT_EQ(done.count(), 1);
}

#include "FileManagerTests.moc"
