#pragma once
// A preset's style drawn on the sample clip of the user's latest episode:
// a dimmed, blurred copy filling the frame behind the still fitted inside it.
// Drawing runs off the interface thread; a change of style draws again, and a
// drawing that finishes after a newer one was asked for is dropped.

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class StylePoster : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString episodesRoot READ episodesRoot WRITE setEpisodesRoot NOTIFY episodesRootChanged)
    Q_PROPERTY(QString styleJson READ styleJson WRITE setStyleJson NOTIFY styleJsonChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(int delivered READ delivered NOTIFY imageChanged)

public:
    explicit StylePoster(QQuickItem* parent = nullptr);

    QString episodesRoot() const { return root_; }
    void setEpisodesRoot(const QString& root);
    QString styleJson() const { return styleJson_; }
    void setStyleJson(const QString& json);
    bool hasImage() const { return !image_.isNull(); }
    int delivered() const { return delivered_; }

    void paint(QPainter* painter) override;
    void componentComplete() override;

    static void waitForDraws();

signals:
    void episodesRootChanged();
    void styleJsonChanged();
    void imageChanged();

private:
    void draw();

    QString root_;
    QString styleJson_;
    quint64 request_ = 0;
    QImage image_;
    QImage backdrop_;
    int delivered_ = 0;
};

} // namespace vantrel
