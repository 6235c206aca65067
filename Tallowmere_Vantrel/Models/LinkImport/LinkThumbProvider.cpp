/*
 * Serves thumbnails to QML asynchronously. Each request builds a ThumbResponse, which starts a
 * Fetch on the global thread pool. The Fetch downloads and decodes the picture and hands it back
 * by a queued signal. The response then scales it and signals finished, after which the engine
 * reads its texture or error string. A refused address, a network error or a failed status all end
 * as a null image.
 */
#include "LinkImport/LinkThumbProvider.h"

#include "Net/AddressRules.h"
#include "Net/HttpTransport.h"

#include <QImage>
#include <QRunnable>
#include <QThreadPool>

namespace vantrel {

namespace {
constexpr int64_t thumbnailCap = 5'000'000;

QImage fetchPicture(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Only http and https with a host that net::isAllowedAddress accepts are fetched; anything
    // else is a null image without any request.
    if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty() ||
        !net::isAllowedAddress(url))
        return {};
    try {
        net::HttpRequest request;
        request.url = url;
        request.followRedirects = true;
        request.maxResponseBytes = thumbnailCap;
        request.idleTimeout = std::chrono::milliseconds(15000);
        const net::HttpResponse response = net::standardTransport()->perform(request, {});
        // Exceptions from the transport, and bodies that don't decode as a picture, both end as a
        // null image.
        if (response.isSuccess()) return QImage::fromData(response.body);
    } catch (const std::exception&) {
    }
    return {};
}

// The fetch runs on the pool and reports to its response by a queued signal,
// so a response the view has dropped is never touched from the pool.
class Fetch : public QObject, public QRunnable {
    Q_OBJECT
public:
    explicit Fetch(QUrl url) : url_(std::move(url)) {}
    void run() override { emit done(fetchPicture(url_)); }
signals:
    void done(QImage image);

private:
    QUrl url_;
};

class ThumbResponse : public QQuickImageResponse {
public:
    ThumbResponse(const QUrl& url, QSize size) : size_(size) {
        auto* fetch = new Fetch(url);
        // With this response as the context, the connection goes away when the response is
        // destroyed, and the queued delivery runs the handler on the response's thread.
        connect(fetch, &Fetch::done, this, [this](QImage image) {
            image_ = std::move(image);
            // The picture fills the requested size while keeping its shape: a 1280x720 picture
            // asked for at 200x200 becomes about 356x200. An invalid or empty size keeps the
            // picture as fetched.
            if (!image_.isNull() && size_.isValid() && !size_.isEmpty())
                image_ = image_.scaled(size_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            emit finished();
        }, Qt::QueuedConnection);
        QThreadPool::globalInstance()->start(fetch);
    }
    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(image_); }
    QString errorString() const override { return image_.isNull() ? QStringLiteral("no picture") : QString(); }

private:
    QSize size_;
    QImage image_;
};
} // namespace

QQuickImageResponse* LinkThumbProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    // The id arrives percent-encoded; it is decoded and strictly parsed before fetchPicture checks
    // it.
    return new ThumbResponse(QUrl(QUrl::fromPercentEncoding(id.toUtf8()), QUrl::StrictMode), requestedSize);
}

} // namespace vantrel

#include "LinkThumbProvider.moc"
