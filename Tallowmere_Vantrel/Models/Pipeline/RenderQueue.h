#pragma once
// The application-wide queue of clip renders: how many run at once.

#include <QObject>

namespace vantrel {

class RenderQueue : public QObject {
    Q_OBJECT
    Q_PROPERTY(int parallel READ parallel WRITE setParallel NOTIFY parallelChanged)

public:
    explicit RenderQueue(QObject* parent = nullptr) : QObject(parent) {}

    int parallel() const { return parallel_; }
    // Every assignment, changed or not, stores the value and starts waiting renders.
    void setParallel(int parallel);
    // Starts waiting renders up to the limit (below 1 behaves as 1).
    void pump();
    int pumps() const { return pumps_; }

signals:
    void parallelChanged();

private:
    int parallel_ = 2;
    int pumps_ = 0;
};

} // namespace vantrel
