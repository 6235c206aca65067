// The site thumbnail behind "image://linkthumb/": fetched through the network
// layer from web addresses only, with a size cap, from a loopback server.

#include "LinkImport/LinkThumbProvider.h"
#include "LoopbackHttpServer.h"
#include "PngBytes.h"
#include "Net/AddressRules.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;
using vantrel::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

namespace {



// What the provider gives for an address, as the view asks for it.
QImage requested(const QString& address, QSize size) {
    LinkThumbProvider provider;
    std::unique_ptr<QQuickImageResponse> response(
        provider.requestImageResponse(QString::fromUtf8(QUrl::toPercentEncoding(address)), size));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    if (!finished.wait(20000)) return {};
    std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
    return factory ? factory->image() : QImage();
}

} // namespace

TEST(LinkThumbProvider, LoadsWebPicturesWithinTheCapAndNothingElse) {
    net::setLoopbackOnly(true);
    LoopbackHttpServer server;
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(QColor(0x3A, 0x7B, 0xD5));
    const std::string png = vantrel::test::pngBytes(picture);
    std::string oversized = png;
    oversized.resize(5'000'001, '\0'); // a PNG with trailing bytes past the cap
    server.queue("GET", "/t.png", Reply::with(200, png));
    server.queue("GET", "/t.png", Reply::with(200, png));
    server.queue("GET", "/gone.png", Reply::with(404, "gone"));
    server.queue("GET", "/page.html", Reply::with(200, "<html>not a picture</html>"));
    server.queue("GET", "/huge.png", Reply::with(200, oversized));

    const QString base = QString::fromStdString(server.url());
    // The view asks for the card's size: the picture fills it, shape kept.
    const QImage filled = requested(base + "/t.png", QSize(176, 99));
    ASSERT_FALSE(filled.isNull());
    EXPECT_GE(filled.width(), 176);
    EXPECT_GE(filled.height(), 99);
    EXPECT_EQ(filled.pixelColor(filled.width() / 2, filled.height() / 2), QColor(0x3A, 0x7B, 0xD5));
    EXPECT_EQ(requested(base + "/t.png", QSize()).size(), QSize(320, 180));

    struct Refused {
        QString address;
        const char* why;
    };
    const std::vector<Refused> refused{
        {base + "/gone.png", "a status other than success"},
        {base + "/page.html", "not a picture"},
        {base + "/huge.png", "past the 5 MB cap"},
        {"file:///etc/hostname", "a local file"},
        {"ftp://127.0.0.1/t.png", "another scheme"},
        {"https://i.example.com/t.jpg", "a host this test process may not reach"},
        {"", "no address"},
    };
    for (const Refused& each : refused) EXPECT_TRUE(requested(each.address, QSize(176, 99)).isNull()) << each.why;

    // Only the web addresses reached the server.
    EXPECT_EQ(server.routes(), (std::vector<std::string>{"GET /t.png", "GET /t.png", "GET /gone.png", "GET /page.html",
                                                         "GET /huge.png"}));
}
