#pragma once
// The thumbnail maker's preview picture, drawn fitted into the item with its
// shape kept; nothing while the editor has no picture.

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class ThumbnailEditorModel;

class ThumbnailPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* editor READ editorObject WRITE setEditor NOTIFY editorChanged)

public:
    explicit ThumbnailPreview(QQuickItem* parent = nullptr);

    QObject* editorObject() const;
    void setEditor(QObject* editor);
    void paint(QPainter* painter) override;

signals:
    void editorChanged();

private:
    QPointer<ThumbnailEditorModel> editor_;
    QMetaObject::Connection imageConnection_;
};

} // namespace vantrel
