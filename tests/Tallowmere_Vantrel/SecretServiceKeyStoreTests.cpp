// The Secret Service store against a real keyring: the outer tests start this
// test program again inside a private D-Bus session (with a fresh, unlocked
// gnome-keyring and a throw-away home), or with no session bus at all, and run
// the matching inner test there.

#include "Publishing/SecretServiceKeyStore.h"
#include "KeyringSession.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

bool inside(const char* mode) { return insideKeyringSession(mode); }

// Starts this test program again to run just the named inner test, with the given mode and home
// folder. A private bus is started only when asked for. The result holds the exit code and the
// output.
InnerRun runInside(const QString& test, const QString& mode, const QString& home, bool privateBus) {
    return test::runInner("SecretServiceInside." + test, mode, home, privateBus);
}

} // namespace

TEST(SecretServiceKeyStore, SavesReadsAndDeletesKeysInAKeyringStartedForTheTest) {
    if (!hasKeyringPrograms())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing (packages dbus and gnome-keyring)";
    TemporaryFolder home;
    // The inner test skips unless run in its mode. Requiring gtest's "1 test" passed line, not
    // just exit code 0, shows that it actually ran.
    const InnerRun run = runInside("RoundTrips", "session", QString::fromStdString(home.path().string()), true);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    // The keyring file is encrypted: the key is in no file in the clear.
    EXPECT_FALSE(anyFileHolds(QString::fromStdString(home.path().string()), "pexels-key-0123456789"));
}

TEST(SecretServiceKeyStore, StoresNothingWhenNoSecretServiceAnswers) {
    TemporaryFolder home;
    // Run with no session bus. The checks afterwards confirm that the refused key was written to
    // no file in the home folder either.
    const InnerRun run = runInside("RefusesWithoutAService", "none", QString::fromStdString(home.path().string()), false);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    EXPECT_FALSE(anyFileHolds(QString::fromStdString(home.path().string()), "publora-key-no-service"));
}

TEST(SecretServiceInside, RoundTrips) {
    if (!inside("session")) GTEST_SKIP() << "runs inside the keyring session its outer test starts";
    SecretServiceKeyStore keys;
    // The store starts empty. A second save under the same name replaces the first.
    EXPECT_EQ(keys.read("publora"), std::nullopt);
    keys.save("first", "publora");
    keys.save("publora-key-second", "publora");
    EXPECT_EQ(keys.read("publora"), "publora-key-second");
    keys.save("pexels-key-0123456789", "pexels");
    // An empty key is stored and read back as empty, unlike a removed one, which reads as nullopt.
    keys.save("", "postiz");
    EXPECT_EQ(keys.read("postiz"), "");
    keys.remove("postiz");
    // Removing a name that was never saved is not an error, and the other entries stay untouched.
    keys.remove("uploadpost");
    EXPECT_EQ(keys.read("postiz"), std::nullopt);
    EXPECT_EQ(keys.read("pexels"), "pexels-key-0123456789");
    EXPECT_EQ(keys.read("publora"), "publora-key-second");

    // An item whose bytes aren't UTF-8 reads as no key.
    QKeychain::WritePasswordJob raw(SecretServiceKeyStore::serviceName());
    // The job lives on the stack, so auto-delete is off. With the insecure fallback off, the item
    // can only go to the Secret Service.
    raw.setAutoDelete(false);
    raw.setInsecureFallback(false);
    raw.setKey("postbridge");
    raw.setBinaryData(QByteArray("\xff\xfe\x01", 3));
    // The local event loop blocks until the job's finished signal, so the read below sees the
    // written item.
    QEventLoop loop;
    QObject::connect(&raw, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    raw.start();
    loop.exec();
    ASSERT_EQ(raw.error(), QKeychain::NoError) << raw.errorString().toStdString();
    EXPECT_EQ(keys.read("postbridge"), std::nullopt);
}

TEST(SecretServiceInside, RefusesWithoutAService) {
    if (!inside("none")) GTEST_SKIP() << "runs without a session bus, started by its outer test";
    // With no service to answer, save must throw KeychainError. The message is checked for the
    // text the user sees.
    SecretServiceKeyStore keys(std::chrono::seconds(10));
    try {
        keys.save("publora-key-no-service", "publora");
        FAIL() << "a save without a Secret Service must fail";
    } catch (const KeychainError& error) {
        EXPECT_TRUE(error.message().startsWith("Your keyring didn")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("GNOME Keyring or KWallet")) << error.message().toStdString();
    }
    // After the failed save, read gives nullopt and remove returns without throwing.
    EXPECT_EQ(keys.read("publora"), std::nullopt);
    keys.remove("publora");
}
