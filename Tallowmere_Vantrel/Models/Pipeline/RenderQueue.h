#pragma once
// The application-wide queue of clip renders. A render is keyed by its episode
// folder and clip id; at most `parallel` run at once over all episodes, started
// strictly in the order they were queued. Each render is one engine run; the
// queue keeps its progress while it runs and its failure text afterwards, and
// tells the episode's controller when it ends.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace vantrel {

class EngineJob;

struct RenderKey {
    QString folder;
    QString clip;
    bool operator==(const RenderKey&) const = default;
};
inline size_t qHash(const RenderKey& key, size_t seed = 0) { return qHashMulti(seed, key.folder, key.clip); }

class RenderQueue : public QObject {
    Q_OBJECT
    Q_PROPERTY(int parallel READ parallel WRITE setParallel NOTIFY parallelChanged)

public:
    enum class Outcome { rendered, failed, cancelled };
    // Makes (does not start) the engine run for an argument list; tests give a stand-in.
    using JobMaker = std::function<EngineJob*(const QStringList& arguments, QObject* parent)>;
    using FinishCallback = std::function<void(const QString& clip, Outcome outcome)>;

    explicit RenderQueue(QObject* parent = nullptr);
    ~RenderQueue() override;

    int parallel() const { return parallel_; }
    // Every assignment, changed or not, stores the value and starts waiting
    // renders; lowering it stops nothing that runs.
    void setParallel(int parallel);
    void setJobMaker(JobMaker maker) { makeJob_ = std::move(maker); }

    // Queues the clips in the given order, skipping those waiting or running.
    // An id that may not become an engine argument is refused with a failure text.
    void enqueue(const QString& folder, const QStringList& clips);
    // Stops one clip's render, or every render of the folder: a running one
    // ends as cancelled (its callback hears it), a waiting one is dropped silently.
    void cancel(const QString& folder, const std::optional<QString>& clip = std::nullopt);

    // Waiting or running.
    bool isQueued(const QString& folder, const QString& clip) const;
    bool isRunning(const QString& folder, const QString& clip) const;
    // Running, then waiting keys of one folder.
    std::pair<int, int> counts(const QString& folder) const;
    std::optional<double> progress(const QString& folder, const QString& clip) const;
    std::optional<QString> failure(const QString& folder, const QString& clip) const;
    const QList<RenderKey>& waiting() const { return waiting_; }
    // Renders waiting or running, of every folder.
    int size() const { return int(waiting_.size() + running_.size()); }

    // One callback per folder; setting again replaces it.
    void setOnFinish(const QString& folder, FinishCallback callback);
    void removeOnFinish(const QString& folder);

signals:
    void parallelChanged();
    // A key of the folder was queued, started, finished or dropped.
    void changed(const QString& folder);
    // Progress of the folder's renders moved; sent a few times a second at most.
    void progressChanged(const QString& folder);

private:
    void pump();
    void start(const RenderKey& key);
    void finish(const RenderKey& key, Outcome outcome);

    int parallel_ = 2;
    QList<RenderKey> waiting_;
    QHash<RenderKey, EngineJob*> running_;
    QHash<RenderKey, double> progress_;
    QHash<RenderKey, QString> failures_;
    QHash<QString, FinishCallback> onFinish_;
    JobMaker makeJob_;
    QSet<QString> progressMoved_;
    QTimer progressTimer_;
};

} // namespace vantrel
