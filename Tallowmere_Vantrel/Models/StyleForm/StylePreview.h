#pragma once
// One real clip of an episode drawn as a still in the style being edited.
// A change of the clip or of any style value draws again after a 150 ms pause
// (a burst of changes draws once). The decoded pictures of the clip are kept,
// so a change that leaves the still's moment in place only composes the
// overlays again. Drawing runs off the interface thread, and
// a still that finishes after a newer request was made is dropped, so the
// item always ends on the still of its current clip and style.

#include "Model/Style.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace vantrel {

class StillFrames;

class StylePreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY clipIdChanged)
    Q_PROPERTY(QString styleJson READ styleJson WRITE setStyleJson NOTIFY styleJsonChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // Stills delivered so far (tests wait on it).
    Q_PROPERTY(int delivered READ delivered NOTIFY imageChanged)

public:
    explicit StylePreview(QQuickItem* parent = nullptr);
    ~StylePreview() override;

    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    QString clipId() const { return clipId_; }
    void setClipId(const QString& id);
    QString styleJson() const { return styleJson_; }
    void setStyleJson(const QString& json);
    bool hasImage() const { return !image_.isNull(); }
    int delivered() const { return delivered_; }
    QImage image() const { return image_; }

    void paint(QPainter* painter) override;

    // The identity of what is shown: the clip id, "-", the style's settings sorted by path.
    static QString refreshKey(const QString& clipId, const std::optional<Style>& style);
    // Blocks until every still being drawn is done.
    static void waitForDraws();

signals:
    void folderChanged();
    void clipIdChanged();
    void styleJsonChanged();
    void imageChanged();

private:
    void keyMayHaveChanged();
    void draw();

    QString folder_;
    QString clipId_;
    QString styleJson_;
    std::optional<Style> style_;
    QString key_;
    QTimer pause_;
    quint64 request_ = 0;
    QImage image_;
    int delivered_ = 0;
    // Kept between draws so a change of style alone only composes again.
    std::shared_ptr<StillFrames> frames_;
};

} // namespace vantrel
