#pragma once
// How many sends of scheduled clips are under way in this run, for the window
// to ask before it quits: an upload cut off may still reach the service.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantrel {

class SendsRunning : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // The one counter of the process; QML gets it too.
    static SendsRunning& instance();
    static SendsRunning* create(QQmlEngine*, QJSEngine* engine);

    int count() const { return count_; }
    // A send started (+1) or ended (-1).
    void add(int change);

signals:
    void countChanged();

private:
    SendsRunning() = default;
    int count_ = 0;
};

} // namespace vantrel
