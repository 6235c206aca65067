#pragma once
// Gives the keyboard back to the editor's workspace when a press lands
// anywhere outside the text field being typed in (the picture, the timeline,
// the transcript, a button), so Space, Ctrl+arrows, Ctrl+Delete and Esc work
// again at once. It watches its descendants' presses and never takes them.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class WorkspaceFocus : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The item that holds the workspace's keys.
    Q_PROPERTY(QQuickItem* home READ home WRITE setHome NOTIFY homeChanged)

public:
    explicit WorkspaceFocus(QQuickItem* parent = nullptr);

    QQuickItem* home() const { return home_; }
    void setHome(QQuickItem* home);

    // Whether an item takes typed text (a text field or area).
    static bool takesText(const QQuickItem* item);

signals:
    void homeChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    void pressedAt(QPointF scenePoint);

    QPointer<QQuickItem> home_;
};

} // namespace vantrel
