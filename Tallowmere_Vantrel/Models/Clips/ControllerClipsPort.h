#pragma once
// The clips tab's port over an open episode's EpisodeController and the app
// model: the controller's documents, agent runner, runs and posters. One
// adapter per controller, made on first use and kept as its child.

#include "Clips/ClipsPort.h"

#include <QPointer>

namespace vantrel {

class EpisodeController;

class ControllerClipsPort final : public ClipsPort {
    Q_OBJECT

public:
    // Made as the controller's child.
    explicit ControllerClipsPort(EpisodeController* controller);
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
    AgentRunner* agent() const override;
    bool isSnapshot() const override;

    std::optional<PosterCache::Poster> poster(const Clip& clip) override;
    std::shared_ptr<const VisualAnalysis> analysis() override;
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
    QPointer<EpisodeController> controller_;
};

} // namespace vantrel
