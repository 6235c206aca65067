#pragma once
// What the clip session needs from the rest of the application, as small
// interfaces: the open episode's documents and saves, the preview player, the
// 1/30 s tick, the object tracker's runs and the source stills. The episode
// controller and the playback engine answer them through adapters; tests use
// fakes. Everything is called on the interface thread.

#include "ClipSessionAutomation.h"
#include "EditorTypes.h"

#include "Model/Clip.h"
#include "Model/ClipPlan.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Project/ProjectInfo.h"
#include "Render/CutList.h"

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {

// The open episode as its controller holds it. A save reloads the documents,
// so plan() and style() answer with what is on disk afterwards; the adapter
// then calls ClipSession::documentsReloaded() (also after reloads of its own).
class EpisodeDocuments {
public:
    virtual ~EpisodeDocuments() = default;

    virtual const ClipPlan& plan() const = 0;
    virtual const Style& style() const = 0;
    virtual const Transcript* transcript() const = 0; // none until loaded
    virtual const ProjectInfo* info() const = 0;      // none until loaded
    virtual std::filesystem::path folder() const = 0;
    // The tool another screen asked the next editor to open with, cleared by taking it.
    virtual std::optional<EditorTool> takeRequestedTool() = 0;

    // Each save answers with the failure's message, or none when it reached disk.
    // One clip into clips.json under its lock (replaced by id, appended when
    // missing; the stored status is kept), then a reload.
    virtual std::optional<std::string> saveClip(const Clip& clip) = 0;
    // style.json written; only then the episode style becomes it.
    virtual std::optional<std::string> saveStyle(const Style& style) = 0;
    // Every rendered clip back to planned in clips.json under its lock, then a reload.
    virtual std::optional<std::string> markRendersStale() = 0;
};

// The live preview of the edited clip.
class SessionPlayer {
public:
    virtual ~SessionPlayer() = default;

    // Shows the clip drawn in its effective style under `episodeStyle`: a new
    // scene swapped in when only the look changed, else a new build that keeps
    // the playhead's source moment.
    virtual void show(const Clip& clip, const Style& episodeStyle) = 0;
    // Called on the interface thread when a build that show() left running
    // has landed (a new player, a swapped scene or a failure); none: nobody hears.
    virtual void setOnShown(std::function<void()>) {}
    virtual void pause() = 0;
    // Whether a built preview plays; not before the first build or when the source can't play.
    virtual bool hasPreview() const = 0;
    // Moves the playhead, output seconds.
    virtual void seek(double seconds) = 0;
    // The playhead, output seconds.
    virtual double currentTime() const = 0;
    // A still of the preview at output time t fitted into maxWidth × maxHeight,
    // drawn off the interface thread; `done` comes later on the interface
    // thread, with a null image when it can't be drawn. Nothing without a preview.
    virtual void still(double t, int maxWidth, int maxHeight, std::function<void(QImage)> done) = 0;
    // The scene on show: its cut list and layout plan; none before the first build.
    virtual const CutList* cuts() const = 0;
    virtual const LayoutPlan* layoutPlan() const = 0;
};

// Calls back at a steady rate until stopped (the playhead's 1/30 s tick).
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual void start(std::chrono::milliseconds every, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// One object-tracking run over a stretch of the source.
struct FollowRequest {
    std::filesystem::path source;
    TimeSpan span{};
    NormRect seed{};
    double fps = 10;
};

// The tracked centres in time order (empty: lost at once), or the failure's message.
using FollowResult = std::variant<std::vector<CropOverride::Point>, std::string>;

class SubjectFollower {
public:
    virtual ~SubjectFollower() = default;
    // Starts a run; `done` comes later on the interface thread. A new run or
    // cancel() stops the one going, whose `done` never comes.
    virtual void follow(const FollowRequest& request, std::function<void(FollowResult)> done) = 0;
    virtual void cancel() = 0;
};

// Source frames for the reframe tool, made off the interface thread.
class StillSource {
public:
    virtual ~StillSource() = default;
    // `done` comes on the interface thread with the frame at `t` fitted into
    // maxSide × maxSide, or a null image when it can't be made. A new load
    // replaces the one going.
    virtual void load(const std::filesystem::path& source, double t, int maxSide,
                      std::function<void(QImage)> done) = 0;
};

// The session's collaborators; the session does not own the documents or the player.
struct SessionPorts {
    EpisodeDocuments* documents = nullptr;
    SessionPlayer* player = nullptr;
    TickSource* ticks = nullptr;
    SubjectFollower* follower = nullptr;
    StillSource* stills = nullptr;
    // An end-to-end or screenshot run: only then the environment picks the
    // opening tool, moment and reframe box, and the preview is shown as stills.
    bool automatedRun = false;
    // The variables such a run reads; the process's own when empty.
    Automation::Environment environment;
};

} // namespace vantrel
