#pragma once
// The scripted episode run: one local video through the whole road of an
// episode in the running application (sign-in check, import, set-up,
// transcription, planning by the agent, copy), then the editor checks, two
// clips rendered on demand and the checks of what the agent wrote. It acts
// only through the model's own operations, logs to run.log and takes
// numbered screenshots into the output folder. Every wait has a limit.

#include "Harness/EndToEndLog.h"
#include "Harness/EpisodeRunRules.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace vantrel {

class AppModel;
class EpisodeController;
class ClipSession;
namespace EndToEndWindows { class InputMonitor; }

class EpisodeRun : public QObject {
    Q_OBJECT
public:
    using SignInCheck = std::function<void(std::function<void(AgentSignIn)>)>;
    struct Options {
        QString video;
        QString output;                       // run.log and the screenshots go here
        std::optional<QString> claudeExecutable;
        SignInCheck signIn;                   // asks the agent tool whether the user is signed in
        double planningLimitSeconds = EpisodeRunRules::planningLimitSeconds;
        double renderLimitSeconds = 1800;     // the on-demand render is reported failed after this
        double timeScale = 1;                 // shortens the fixed waits in tests
    };
    EpisodeRun(AppModel& model, Options options, QObject* parent = nullptr);
    ~EpisodeRun() override;

    void start();
    const EndToEndLog& log() const { return log_; }

signals:
    // After "Finished" is logged; the application then ends.
    void finished();

private:
    void after(double seconds, std::function<void()> step);
    void shoot(const QString& name);
    void signedIn(const AgentSignIn& state);
    void openOrImport();
    void setUp();
    void planningWait();
    void planningPass();
    void editorChecks();
    void openTestClip(std::size_t index);
    void editClip(std::size_t index, const QString& id);
    void renderOnDemand();
    void checkFiles();
    void finish();
    ClipSession* openSession() const;
    EpisodeRunRules::PlanningView planningView() const;
    double elapsed() const { return double(clock_.elapsed()) / 1000.0; }

    QPointer<AppModel> model_;
    Options options_;
    EndToEndLog log_;
    int counter_ = 0;
    QElapsedTimer clock_;
    QPointer<EpisodeController> controller_;
    EpisodeRunRules::PlanningState planning_;
    std::vector<Clip> testClips_;
    QString shortestID_;
    QString thirdID_;
    std::unique_ptr<EndToEndWindows::InputMonitor> monitor_;
    bool ended_ = false;
};

} // namespace vantrel
