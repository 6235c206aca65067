#pragma once
// A clip's poster as the clips tab holds it, drawn filling the item (cut to
// it, shape kept). Nothing is decoded here: the tab hands over the picture
// its poster cache drew; a new `posterKey` repaints.

#include "Clips/ClipsTabModel.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {



class ClipPosterImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantrel::ClipsTabModel* tab READ tab WRITE setTab NOTIFY sourceChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY sourceChanged)
    Q_PROPERTY(QString posterKey READ posterKey WRITE setPosterKey NOTIFY sourceChanged)

public:
    explicit ClipPosterImage(QQuickItem* parent = nullptr);

    ClipsTabModel* tab() const { return tab_; }
    void setTab(ClipsTabModel* tab);
    QString clipId() const { return clipId_; }
    void setClipId(const QString& id);
    QString posterKey() const { return posterKey_; }
    void setPosterKey(const QString& key);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    QPointer<ClipsTabModel> tab_;
    QString clipId_;
    QString posterKey_;
};

} // namespace vantrel
