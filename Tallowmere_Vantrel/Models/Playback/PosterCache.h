#pragma once
// One still of each clip of an open episode as it will look rendered, with
// the clip's output length and the layouts it uses. Asking never waits: it
// returns what is held (maybe drawn for an older version of the clip, or
// nothing) and queues the clip when the clip, its effective style or the
// episode's analysis.json changed since. One worker draws the queued clips one
// at a time off the interface thread; each finished poster replaces the old
// one and `postersChanged` is sent.

#include "Model/Clip.h"
#include "Model/LayoutMode.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"

#include <QImage>
#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

class QThreadPool;

namespace vantrel {

class PosterReaders;

class PosterCache : public QObject {
    Q_OBJECT

public:
    struct Poster {
        QImage image; // at most 432 x 768
        double duration = 0;
        std::set<LayoutMode> layouts;
    };

    explicit PosterCache(std::filesystem::path folder, QObject* parent = nullptr);
    ~PosterCache() override;

    // What the cache reads of its episode, set again whenever it changes.
    // Without project info or a transcript nothing is drawn; requests queue,
    // and the queued clips are drawn once both are set.
    void setEpisode(const Style& style, std::optional<ProjectInfo> info, std::optional<Transcript> transcript);

    // The clip's held poster, or none; queues it when out of date.
    std::optional<Poster> poster(const Clip& clip);

    // Whether a draw is queued or running.
    bool busy() const { return running_ || !wanted_.empty(); }

signals:
    void postersChanged();

private:
    struct Job {
        std::string key;
        Clip clip;
        Style style;
    };

    void startWorker();
    void drawNext();
    std::string keyOf(const Clip& clip, const Style& style) const;

    std::filesystem::path folder_;
    Style style_;
    std::optional<ProjectInfo> info_;
    // Shared with the draws in flight rather than copied for each one.
    std::shared_ptr<const Transcript> transcript_;
    std::map<std::string, Poster> posters_;
    std::map<std::string, std::string> drawnKey_;
    std::map<std::string, Job> wanted_;
    // The clip id and key being drawn: asking for it again queues nothing.
    std::optional<std::pair<std::string, std::string>> drawing_;
    bool running_ = false;
    // The source stays open between draws; shared with the draw in flight.
    std::shared_ptr<PosterReaders> readers_;
    QThreadPool* worker_;
};

} // namespace vantrel
