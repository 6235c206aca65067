#pragma once
// An episode folder's cover picture as a QML item: the cover is worked out
// and loaded off the interface thread, then drawn scaled to fill the item
// (aspect kept, overflow cropped) over a plain fill, all inside a rounded
// shape (the software renderer has no masks, so the item rounds itself).
// A new `revision` works the cover out again. Pictures are decoded at the
// size the item is drawn at, and again when it grows well beyond that.

#include "Library/CoverChoice.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class CoverImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)
    // "loading", then "thumbnail", "candidate", "still" or "plain".
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY kindChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // False keeps the bottom corners square (a card's cover sits on its text).
    Q_PROPERTY(bool roundBottom READ roundBottom WRITE setRoundBottom NOTIFY shapeChanged)

public:
    explicit CoverImage(QQuickItem* parent = nullptr);

    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    int revision() const { return revision_; }
    void setRevision(int revision);
    QString kind() const { return kind_; }
    bool hasImage() const { return !image_.isNull(); }
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    bool roundBottom() const { return roundBottom_; }
    void setRoundBottom(bool round);

    void paint(QPainter* painter) override;
    void componentComplete() override;

    // Blocks until every cover being worked out is done (before the still
    // cache's folder goes away).
    static void waitForLoads();

signals:
    void folderChanged();
    void revisionChanged();
    void kindChanged();
    void shapeChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    QSize drawnPixels() const;
    void deliver(int request, const QString& kind, const QImage& image);

    QString folder_;
    int revision_ = 0;
    int request_ = 0;
    QString kind_ = QStringLiteral("plain");
    QImage image_;
    QSize decodedFor_;
    QColor fillColor_ = QColor(0x24, 0x24, 0x2B);
    qreal radius_ = 0;
    bool roundBottom_ = true;
};

} // namespace vantrel
