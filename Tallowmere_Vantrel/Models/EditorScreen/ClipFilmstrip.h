#pragma once
// Small stills along the clip for the timeline, drawn from the preview's
// scene without overlays, off the interface thread. A new start drops the
// run going; failed posters are left out and a failed run keeps the old strip.

#include "Render/ClipScene.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QQuickPaintedItem>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace vantrel {

class ClipFilmstrip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the editor screen")
    Q_PROPERTY(int count READ count NOTIFY imagesChanged)

public:
    // Posters fit this box.
    static constexpr int posterWidth = 90;
    static constexpr int posterHeight = 160;

    using QObject::QObject;
    ~ClipFilmstrip() override;

    void start(std::shared_ptr<const ClipScene> scene, const std::filesystem::path& source,
               const std::filesystem::path& folder);
    const QList<QImage>& images() const { return images_; }
    int count() const { return int(images_.size()); }
    // Blocks until the run going has ended (tests).
    void wait();

signals:
    void imagesChanged();

private:
    QList<QImage> images_;
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
    QList<QFuture<void>> runs_;
};

// The strip drawn across an item, the posters side by side, each cropped to its share.
class ClipFilmstripStrip : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipFilmstrip* filmstrip READ filmstrip WRITE setFilmstrip NOTIFY filmstripChanged)

public:
    explicit ClipFilmstripStrip(QQuickItem* parent = nullptr);
    ClipFilmstrip* filmstrip() const { return filmstrip_; }
    void setFilmstrip(ClipFilmstrip* filmstrip);
    void paint(QPainter* painter) override;

signals:
    void filmstripChanged();

private:
    QPointer<ClipFilmstrip> filmstrip_;
    QMetaObject::Connection changes_;
};

} // namespace vantrel
