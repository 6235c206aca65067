#pragma once
// A row of stills taken evenly from a video, or from a stretch of it: one
// tile per still, each still from the middle of its tile's share. Stills are
// decoded small, off the interface thread, one at a time from the left; a
// new url or stretch starts over, and the older stills stay on screen until
// each tile's new one arrives. A still that can't be had leaves its tile as
// it was.

#include <QImage>
#include <QMap>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vantrel {

class StillStrip : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY inputsChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY inputsChanged)
    // The strip's right edge in seconds; below 0 (the default) means the duration.
    Q_PROPERTY(double end READ end WRITE setEnd NOTIFY inputsChanged)
    Q_PROPERTY(int framesLoaded READ framesLoaded NOTIFY framesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY framesChanged)

public:
    // The largest side of a still.
    static constexpr int stillSide = 120;

    explicit StillStrip(QQuickItem* parent = nullptr);

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url);
    double duration() const { return duration_; }
    void setDuration(double seconds);
    int count() const { return count_; }
    void setCount(int count);
    double start() const { return start_; }
    void setStart(double seconds);
    double end() const { return end_; }
    void setEnd(double seconds);
    int framesLoaded() const { return int(frames_.size()); }
    bool loading() const { return inFlight_ || next_ < times_.size(); }

    void paint(QPainter* painter) override;

signals:
    void inputsChanged();
    void framesChanged();

protected:
    void componentComplete() override;

private:
    std::optional<double> endOrNone() const;
    void inputChanged();
    void restart();
    void requestNext();

    QUrl url_;
    double duration_ = 0;
    int count_ = 0;
    double start_ = 0;
    double end_ = -1;

    QString key_;
    QString file_;
    std::vector<double> times_;
    std::size_t next_ = 0;
    bool inFlight_ = false;
    quint64 run_ = 0;
    QMap<int, QImage> frames_;
};

} // namespace vantrel
