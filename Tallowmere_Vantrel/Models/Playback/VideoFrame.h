#pragma once
// One still of a video file at a time, for thumbnails and placeholders: a
// #0E0E11 backdrop, then the still filling the item with its shape kept (it
// reaches past the item unless the parent clips). Stills are decoded off the
// interface thread and kept in a small shared cache. A new `url` loads a new
// still (the old one shows until it lands); a new `at` alone does not.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class VideoFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(double at READ at WRITE setAt NOTIFY atChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)

public:
    explicit VideoFrame(QQuickItem* parent = nullptr);

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url);
    double at() const { return at_; }
    void setAt(double at);
    bool hasImage() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

    // The still of `file` at `seconds` (at most 1280 x 1280), from the cache
    // or decoded now; null when it can't be had. Any thread.
    static QImage still(const QString& file, double seconds);
    // Blocks until the stills being decoded are done.
    static void waitForLoads();

signals:
    void urlChanged();
    void atChanged();
    void imageChanged();

private:
    void load();

    QUrl url_;
    double at_ = 0;
    QImage image_;
    quint64 request_ = 0;
};

} // namespace vantrel
