#pragma once
// The clips tab's port over an open episode's EpisodeController and the app
// model. Until the controller runs the episode's agent and keeps its posters
// itself, this adapter holds the episode's runner and poster cache: one
// adapter per controller, made on first use and kept as the controller's
// child, so the runner and the posters outlive a tab shown anew.

#include "Agents/AgentRunner.h"
#include "Clips/ClipsPort.h"

#include <QPointer>

#include <memory>

namespace vantrel {

class EpisodeController;

class ControllerClipsPort final : public ClipsPort {
    Q_OBJECT

public:
    // Made as the controller's child; the runner follows a run still going.
    ControllerClipsPort(EpisodeController* controller, AgentRunner::Effects effects = AgentRunner::Effects::system());
    ~ControllerClipsPort() override;

    // The controller's adapter, made on first use.
    static ControllerClipsPort* of(EpisodeController* controller);

    QString folder() const override;
    const ClipPlan& plan() const override;
    std::vector<Clip> orderedClips() const override;
    const std::optional<ProjectInfo>& info() const override;
    const std::optional<Transcript>& transcript() const override;
    const Style& style() const override;
    qint64 sourceBytes() const override;

    bool isTranscribing() const override;
    bool isPlanning() const override;
    bool isPaused() const override;
    std::optional<std::optional<QDateTime>> pausedUntil() const override;
    double transcribeProgress() const override;
    QString transcribePhase() const override;
    std::optional<QString> problem() const override;
    void setProblem(std::optional<QString> problem) override;

    AgentKind agentKind() const override;
    std::map<AgentKind, AgentSignIn> agentStates() const override;
    AgentRunner* agent() const override { return runner_; }
    bool isSnapshot() const override;

    std::optional<PosterCache::Poster> poster(const Clip& clip) override;
    std::optional<double> renderProgress(const QString& clipID) const override;
    std::optional<QString> renderFailure(const QString& clipID) const override;
    bool isRendered(const QString& clipID) const override;

    void deleteClip(const QString& clipID) override;
    void planClips() override;
    void requestChange(const QString& request) override;
    void requestStoryClip(const QString& request) override;
    void planMoreClips(AgentKind agent) override;
    void resumeAfterLimit() override;
    void stopAgent() override;

private:
    void controllerChanged();
    void runSkill(AgentKind agent, const QString& skill, const QString& prompt,
                  const std::optional<QString>& session = std::nullopt);
    void runFinished(const AgentRunRecord& record, const AgentOutcome& outcome);

    QPointer<EpisodeController> controller_;
    AgentRunner* runner_;
    PosterCache* posters_;
    // What the poster cache was last told, so it is told again only on a change.
    std::optional<Style> posterStyle_;
    std::optional<ProjectInfo> posterInfo_;
    std::optional<Transcript> posterTranscript_;
    bool posterEpisodeSet_ = false;
};

} // namespace vantrel
