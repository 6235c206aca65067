#pragma once
// Tells when a press lands anywhere in the window outside one item. A field
// edited in place commits on a click elsewhere, even where the click takes no
// keyboard focus (tabs, buttons, empty areas), so focus loss alone misses it.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class OutsidePress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit OutsidePress(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    bool active() const { return active_; }
    void setActive(bool active);

signals:
    void itemChanged();
    void activeChanged();
    // A press outside the item while active; the press goes on to where it landed.
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    bool active_ = false;
};

} // namespace vantrel
