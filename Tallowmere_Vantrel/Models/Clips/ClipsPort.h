#pragma once
// What the clips tab needs of its episode, in one place: the documents and
// states it reads, the posters and render states of the cards, the episode's
// agent runner and the operations it asks for. The application's adapter
// reads an EpisodeController; tests may put their own behind it.

#include "Agents/AgentSignIn.h"
#include "App/AgentKind.h"
#include "Model/ClipPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Playback/PosterCache.h"
#include "Project/ProjectInfo.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class AgentRunner;
struct VisualAnalysis;

class ClipsPort : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // --- The episode as last read -------------------------------------------
    virtual QString folder() const = 0;
    virtual const ClipPlan& plan() const = 0;
    // The plan's clips in the episode's display order.
    virtual std::vector<Clip> orderedClips() const = 0;
    virtual const std::optional<ProjectInfo>& info() const = 0;
    virtual const std::optional<Transcript>& transcript() const = 0;
    virtual const Style& style() const = 0;
    // The source video's size in bytes; 0 when it can't be read.
    virtual qint64 sourceBytes() const = 0;

    // --- Its state ------------------------------------------------------------
    virtual bool isTranscribing() const = 0;
    virtual bool isPlanning() const = 0;
    virtual bool isPaused() const = 0;
    virtual std::optional<std::optional<QDateTime>> pausedUntil() const = 0;
    virtual double transcribeProgress() const = 0;
    virtual QString transcribePhase() const = 0;
    virtual std::optional<QString> problem() const = 0;
    virtual void setProblem(std::optional<QString> problem) = 0;

    // --- The agent ------------------------------------------------------------
    virtual AgentKind agentKind() const = 0;
    virtual std::map<AgentKind, AgentSignIn> agentStates() const = 0;
    // The episode's runner; none when the episode has none.
    virtual AgentRunner* agent() const = 0;
    virtual bool isSnapshot() const = 0;

    // --- The cards ----------------------------------------------------------------
    // The clip's poster as held now; asking may queue it to be drawn.
    virtual std::optional<PosterCache::Poster> poster(const Clip& clip) = 0;
    // The episode's parsed analysis.json, shared; none when missing or unreadable.
    virtual std::shared_ptr<const VisualAnalysis> analysis() = 0;
    virtual std::optional<double> renderProgress(const QString& clipID) const = 0;
    virtual std::optional<QString> renderFailure(const QString& clipID) const = 0;
    virtual bool isRendered(const QString& clipID) const = 0;

    // --- What the tab asks for; failures arrive as the problem text -------------
    virtual void deleteClip(const QString& clipID) = 0;
    virtual void planClips() = 0;
    virtual void requestChange(const QString& request) = 0;
    virtual void requestStoryClip(const QString& request) = 0;
    virtual void planMoreClips(AgentKind agent) = 0;
    virtual void resumeAfterLimit() = 0;
    virtual void stopAgent() = 0;

signals:
    // Any value above changed (the runner tells its own changes).
    void changed();
    // A poster or a render state changed.
    void cardsChanged();
    // Another runner took over (or the first one arrived).
    void agentChanged();
};

} // namespace vantrel
