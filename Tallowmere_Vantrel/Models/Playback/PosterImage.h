#pragma once
// A clip's poster from its episode's poster cache, for the clip cards: a
// #24242B fill, then the poster filling the item with its shape kept and
// cropped to the item. Asking the cache may queue the poster to be drawn; the
// item asks again whenever the episode or the cache changes, so an edited clip
// or a changed style brings a new poster, and the old one shows meanwhile.

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class EpisodeController;

class PosterImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The open episode's EpisodeController.
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY clipIdChanged)
    Q_PROPERTY(bool hasPoster READ hasPoster NOTIFY posterChanged)
    // The clip's length after its cuts, 0 without a poster.
    Q_PROPERTY(double duration READ duration NOTIFY posterChanged)
    // The layouts the clip's plan uses ("fill", "split", …), empty without a poster.
    Q_PROPERTY(QStringList layouts READ layouts NOTIFY posterChanged)

public:
    explicit PosterImage(QQuickItem* parent = nullptr);

    QObject* controllerObject() const;
    void setController(QObject* controller);
    const QString& clipId() const { return clipId_; }
    void setClipId(const QString& clipId);
    bool hasPoster() const { return !image_.isNull(); }
    double duration() const { return duration_; }
    const QStringList& layouts() const { return layouts_; }

    void paint(QPainter* painter) override;

signals:
    void controllerChanged();
    void clipIdChanged();
    void posterChanged();

private:
    void ask();

    QPointer<EpisodeController> controller_;
    QString clipId_;
    QImage image_;
    double duration_ = 0;
    QStringList layouts_;
};

} // namespace vantrel
