/*
 * Exercises the end-of-work desktop notices in three layers: pure builders that return a Notice or
 * nullopt depending on their flags, a posting hook installed with setPoster that receives notices
 * only while the application has a desktop file name, and postTo, which sends a notice over D-Bus.
 * The last layer is checked against a fake org.freedesktop.Notifications server registered on a
 * private bus. The desktop file name and the poster are process-wide, so each test that sets them
 * clears them again before it ends.
 */
#include "PrivateBus.h"
#include "Shell/DoneNotifications.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's notification server on a test bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Returned as-is by GetCapabilities; the markup test switches "body-markup" in and out to
    // decide whether the poster escapes the body.
    QStringList capabilities;
    // One record per Notify call. Per the notification spec, the unnamed Notify parameters are the
    // replaced id, the actions and the timeout, and the fake ignores them.
    struct Received {
        QString appName, icon, summary, body;
        QVariantMap hints;
    };
    std::vector<Received> received;
public slots:
    QStringList GetCapabilities() { return capabilities; }
    // Returns the new count of received notices, so ids run 1, 2, 3 and are never zero.
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int) {
        received.push_back({appName, icon, summary, body, hints});
        return uint(received.size());
    }
};

} // namespace

using namespace vantrel;
using DoneNotifications::Notice;

// A count of zero, a true third argument, or a false fourth argument each give nullopt. A count of
// 1 picks the singular "clip".
TEST(DoneNotifications, ClipsReadyOnlyInTheBackground) {
    using DoneNotifications::clipsReady;
    EXPECT_EQ(clipsReady(1, "Talk", false, true), (Notice{"Your clips are ready", "1 clip from Talk"}));
    EXPECT_EQ(clipsReady(4, "Talk", false, true), (Notice{"Your clips are ready", "4 clips from Talk"}));
    EXPECT_EQ(clipsReady(0, "Talk", false, true), std::nullopt);
    EXPECT_EQ(clipsReady(2, "Talk", true, true), std::nullopt);
    EXPECT_EQ(clipsReady(2, "Talk", false, false), std::nullopt);
}

// Only the second argument gates the notice; the first is placed into the body text.
TEST(DoneNotifications, DownloadedAlsoInTheForeground) {
    using DoneNotifications::linkReady;
    EXPECT_EQ(linkReady("Big Talk", true), (Notice{"Downloaded", "Big Talk is in Episodes, ready to set up."}));
    EXPECT_EQ(linkReady("Big Talk", false), std::nullopt);
}

// Before a desktop file name is set, neither notify call reaches the poster. Afterwards, two
// identical link notices are both posted, so repeats are not suppressed. The earlier clips call
// does not count toward the two.
TEST(DoneNotifications, WithoutADesktopIdentityNothingIsPosted) {
    std::vector<Notice> posted;
    DoneNotifications::setPoster([&](const Notice& notice) { posted.push_back(notice); });
    DoneNotifications::notifyLinkReady("Talk");
    DoneNotifications::notifyClipsReady(3, "Talk");
    EXPECT_TRUE(posted.empty());

    QGuiApplication::setDesktopFileName("tallowmere-vantrel-tests");
    DoneNotifications::notifyLinkReady("Talk");
    DoneNotifications::notifyLinkReady("Talk");
    // Clears the global name and poster before asserting, so a failed assertion cannot leak them
    // into later tests.
    QGuiApplication::setDesktopFileName({});
    DoneNotifications::setPoster({});
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].title, "Downloaded");
}

TEST(DoneNotifications, NoticesNameTheDesktopEntryAndEscapeBodiesForMarkupServers) {
    // With the markup flag, &, < and > become entities; without it, the text is unchanged.
    EXPECT_EQ(DoneNotifications::bodyText("Q&A <live> 2", true), "Q&amp;A &lt;live&gt; 2");
    EXPECT_EQ(DoneNotifications::bodyText("Q&A <live> 2", false), "Q&A <live> 2");

    test::PrivateBus bus;
    // An empty address means no bus daemon could be started.
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon is needed";
    QDBusConnection serverBus = bus.connect("notification-server");
    FakeNotificationServer server;
    // The object path and the service name together let postTo find the fake server as the real
    // notification service.
    ASSERT_TRUE(serverBus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService("org.freedesktop.Notifications"));
    QGuiApplication::setDesktopFileName("org.tallowmere.Vantrel");
    const Notice notice{"Downloaded", "Q&A <live> is in Episodes, ready to set up."};

    // One pass with a server that advertises markup and one with a server that does not. Each pass
    // uses its own client connection name.
    for (const bool markup : {true, false}) {
        server.capabilities = markup ? QStringList{"body", "body-markup"} : QStringList{"body"};
        server.received.clear();
        DoneNotifications::postTo(bus.connect(markup ? "poster-markup" : "poster-plain"), notice);
        // Spins the event loop for up to 5000 ms until the fake has received the call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received.empty(); }, 5000));
        const auto& got = server.received.front();
        // The application name is a fixed display name, while the icon and the desktop-entry hint
        // both carry the desktop file name.
        EXPECT_EQ(got.appName, "Tallowmere Vantrel");
        EXPECT_EQ(got.icon, "org.tallowmere.Vantrel");
        EXPECT_EQ(got.summary, "Downloaded");
        EXPECT_EQ(got.hints.value("desktop-entry").toString(), "org.tallowmere.Vantrel");
        EXPECT_EQ(got.body, markup ? "Q&amp;A &lt;live&gt; is in Episodes, ready to set up."
                                   : "Q&A <live> is in Episodes, ready to set up.");
    }
    // Clears the global name so later tests again run without a desktop identity.
    QGuiApplication::setDesktopFileName({});
}

TEST(DoneNotifications, AnUpdateIsAnnouncedWithItsVersion) {
    // The version text is placed inside the body; a false second argument gives no notice.
    EXPECT_EQ(DoneNotifications::updateAvailable("1.4.0", true)->body,
              "Tallowmere Vantrel 1.4.0 is out. Your package tools can install it.");
    EXPECT_EQ(DoneNotifications::updateAvailable("1.4.0", false), std::nullopt);
}

#include "DoneNotificationsTests.moc"

// A true argument yields a title and body naming the application; false yields nullopt.
TEST(DoneNotifications, TheWindowClosedWhileWorkRunsSaysTheWorkCarriesOn) {
    const auto notice = DoneNotifications::stillWorking(true);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "Tallowmere Vantrel is still working");
    EXPECT_EQ(notice->body, "Your work carries on without the window. Open Tallowmere Vantrel again to see it.");
    EXPECT_EQ(DoneNotifications::stillWorking(false), std::nullopt);
}
