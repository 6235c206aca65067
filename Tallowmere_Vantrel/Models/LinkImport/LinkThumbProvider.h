#pragma once
// "image://linkthumb/<address>": a site's thumbnail fetched through the
// application's network layer, web addresses only and at most 5 MB, so a
// site's answer can never make the view read a local file.

#include <QQuickAsyncImageProvider>

namespace vantrel {

class LinkThumbProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

} // namespace vantrel
