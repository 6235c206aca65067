/*
 * These tests cover how the update check finds its feed, which feed addresses it accepts, how it
 * reads releases, and one full check. The feed address is built from the VANTREL_API_URL variable
 * plus "/appcast.xml", and feeds are accepted only over https or from the loopback host. Releases
 * are read from RSS items and compared by version. The last test sets the real process variable to
 * a throwaway local server, starts a check and waits for the checked signal before reading the
 * result.
 */
#include "Shell/ServiceAddress.h"
#include "Shell/Updates.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// An environment holding only VANTREL_API_URL, or nothing at all for nullopt; an empty string is
// still inserted, which differs from leaving the variable out.
QProcessEnvironment withApi(std::optional<QString> value) {
    QProcessEnvironment environment;
    if (value) environment.insert("VANTREL_API_URL", *value);
    return environment;
}
} // namespace

// The suffix is appended verbatim: a trailing slash yields "//appcast.xml" and an empty value
// yields the bare "/appcast.xml", while an unset variable gives no override.
TEST(Updates, TheFeedOverrideIsTheVariableUnchangedPlusAppcast) {
    EXPECT_EQ(Updates::feedOverride(withApi(std::nullopt)), std::nullopt);
    EXPECT_EQ(Updates::feedOverride(withApi("https://api.example.org")), QString("https://api.example.org/appcast.xml"));
    EXPECT_EQ(Updates::feedOverride(withApi("https://api.example.org/")), QString("https://api.example.org//appcast.xml"));
    EXPECT_EQ(Updates::feedOverride(withApi("")), QString("/appcast.xml"));
}

TEST(Updates, FeedsAreReadOverHttpsOrFromThisMachineOnly) {
    const std::vector<std::pair<QString, bool>> cases{
        {"https://api.example.org", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:8080", true},
        {"http://[::1]:8080", true},
        {"http://api.example.org", false},
        {"", false},
        {"file:///etc", false},
    };
    for (const auto& [base, allowed] : cases)
        EXPECT_EQ(Updates::feedURL(withApi(base)).has_value(), allowed) << base.toStdString();
}

// Item order doesn't decide the newest release: 1.10.0 beats 1.9.0 by numeric components though
// listed after it, and the enclosure's shortVersionString 1.2 loses to both.
TEST(Updates, TheNewestReleaseOfAFeed) {
    const QByteArray feed = R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:v="https://example.org/release">
  <channel>
    <item><title>1.9</title><v:version>1.9.0</v:version><link>https://example.org/1.9</link></item>
    <item><title>1.10</title><v:version>1.10.0</v:version><link>https://example.org/1.10</link></item>
    <item><title>1.2</title><enclosure url="https://example.org/x" v:shortVersionString="1.2"/></item>
  </channel>
</rss>)";
    const auto newest = Updates::newestRelease(feed);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, "1.10.0");
    EXPECT_EQ(newest->page, QUrl("https://example.org/1.10"));
    // A channel with no items and truncated XML both give no release rather than a partial one.
    EXPECT_FALSE(Updates::newestRelease("<rss><channel></channel></rss>"));
    EXPECT_FALSE(Updates::newestRelease("<rss><item><version>2"));

    // isNewer is strict, and an unparseable candidate is never newer.
    EXPECT_TRUE(Updates::isNewer("1.10", "1.9"));
    EXPECT_FALSE(Updates::isNewer("0.2.2", "0.2.2"));
    EXPECT_FALSE(Updates::isNewer("nonsense", "0.2.2"));
}

// A loopback TCP server answers the first read with a fixed feed naming 9.1 and records the
// requested path, so the whole check runs without any outside host.
TEST(Updates, ACheckAgainstALocalFeedTellsOfANewerVersion) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray path;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&path, socket] {
            const QByteArray request = socket->readAll();
            // Field 1 of the request line "GET /appcast.xml HTTP/1.1" is the path.
            path = request.split(' ').value(1);
            const QByteArray body =
                "<rss><channel><item><version>9.1</version><link>https://example.org/get</link></item></channel></rss>";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    // The variable must be set before start() so the check resolves to the local server; it is
    // unset right after the wait so later tests don't inherit it.
    qputenv("VANTREL_API_URL", QString("http://127.0.0.1:%1").arg(server.serverPort()).toUtf8());
    Updates updates;
    QSignalSpy checked(&updates, &Updates::checked);
    updates.start(nullptr, "0.2.2");
    // Waits up to 10 s for the checked signal; the assertion waits until after the unset so a
    // timeout can't leak the variable.
    const bool answered = checked.wait(10000);
    qunsetenv("VANTREL_API_URL");
    ASSERT_TRUE(answered);
    EXPECT_EQ(path, "/appcast.xml");
    EXPECT_TRUE(updates.updateAvailable());
    EXPECT_EQ(updates.latestVersion(), "9.1");
    EXPECT_EQ(updates.downloadPage(), "https://example.org/get");
}
