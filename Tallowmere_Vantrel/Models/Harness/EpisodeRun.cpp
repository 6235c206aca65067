/*
 * Drives one scripted end-to-end run of an episode as a chain of timed steps. The steps check the
 * sign-in, open or import the episode, wait for planning, play the test clips in their editors and
 * edit the third clip through EditorChecks. They then render on demand, check the files and
 * finish. Each step schedules the next through after, which drops steps once the run has ended,
 * and each failure and the normal end go through finish. controller_, the test clips and the two
 * remembered clip ids are shared by the later steps, while the log and the screenshot counter run
 * through the whole run.
 */
#include "Harness/EpisodeRun.h"

#include "App/AppModel.h"
#include "Editor/ClipEditorStack.h"
#include "Editor/ClipSession.h"
#include "Episode/EpisodeScreenModel.h"
#include "Harness/EditorCheckRules.h"
#include "Harness/EditorChecks.h"
#include "Harness/EndToEndRules.h"
#include "Harness/EndToEndWindows.h"
#include "Library/EpisodeStatus.h"
#include "Model/CopyValidator.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/LivePlayer.h"
#include "Project/ProjectFolder.h"
#include "Render/CutList.h"
#include "Agents/AgentRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

#include <filesystem>
#include <system_error>

namespace vantrel {

using namespace EpisodeRunRules;

namespace {
QString runBoolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

EpisodeRun::EpisodeRun(AppModel& model, Options options, QObject* parent)
    : QObject(parent), model_(&model), options_(std::move(options)),
      log_(QDir(options_.output).filePath(QStringLiteral("run.log"))) {}

// Takes the input monitor off the application before the unique pointer deletes it together with
// the run.
EpisodeRun::~EpisodeRun() {
    if (monitor_) qApp->removeEventFilter(monitor_.get());
}

void EpisodeRun::after(double seconds, std::function<void()> step) {
    // The timer is tied to this run, so it does not fire after the run is destroyed, and the check
    // inside drops steps after finish. The seconds scale with timeScale: 2 s at a scale of 0.5
    // waits 1000 ms.
    QTimer::singleShot(int(seconds * options_.timeScale * 1000), this, [this, step = std::move(step)] {
        if (model_ && !ended_) step();
    });
}

void EpisodeRun::shoot(const QString& name) { EndToEndWindows::screenshot(name, counter_, options_.output, log_); }

void EpisodeRun::start() {
    QDir().mkpath(options_.output);
    log_.start();
    // Reset so that the first screenshot of the run is numbered 01.
    counter_ = 0;
    monitor_ = std::make_unique<EndToEndWindows::InputMonitor>(log_);
    qApp->installEventFilter(monitor_.get());
    // All windows, hidden ones too, are listed with their class name and visibility. The first-run
    // sheet counts as shown while setup is not complete.
    after(2, [this] {
        std::vector<std::pair<QString, bool>> windows;
        for (QWindow* window : QGuiApplication::allWindows())
            windows.emplace_back(QString::fromLatin1(window->metaObject()->className()), window->isVisible());
        log_.write(windowsLine(windows));
        log_.write(QStringLiteral("First run sheet shown: ") + runBoolText(!model_->setupComplete()));
        shoot(QStringLiteral("first-run"));
        // Without a sign-in check, the state passed on is notInstalled.
        if (!options_.signIn) return signedIn(AgentSignIn::notInstalled());
        // The guard drops the answer when the run was destroyed while the sign-in check was
        // pending.
        QPointer<EpisodeRun> self(this);
        options_.signIn([self](AgentSignIn state) {
            if (self) self->signedIn(state);
        });
    });
}

void EpisodeRun::signedIn(const AgentSignIn& state) {
    log_.write(claudeLine(options_.claudeExecutable, state));
    if (!isSignedIn(state)) {
        log_.write(QStringLiteral("Claude Code isn't signed in, stopping"));
        return finish();
    }
    // Setting the agent and marking setup complete lets the library show; clock_ starts only after
    // its screenshot.
    model_->setAgent(AgentKind::claude);
    model_->setSetupComplete(true);
    after(1.5, [this] {
        shoot(QStringLiteral("library-empty"));
        clock_.start();
        openOrImport();
    });
}

void EpisodeRun::openOrImport() {
    const QString title = episodeTitleFor(options_.video);
    // The first episode whose title matches the video's derived title is reused, and the import
    // and setUp are skipped.
    for (const auto& episode : model_->episodes()) {
        if (episode.title != title) continue;
        controller_ = model_->controller(episode.url);
        model_->setSelection(SidebarItem::episode(episode.url));
        log_.write(QStringLiteral("Opened the existing episode ") + episode.url);
        return planningWait();
    }
    QPointer<EpisodeRun> self(this);
    model_->newEpisode(options_.video, std::nullopt, true, std::nullopt,
                       [self](EpisodeController* controller, const QString& error) {
                           // The import may answer after the run has ended or been destroyed; such
                           // an answer is ignored.
                           if (!self || self->ended_) return;
                           if (!controller) {
                               self->log_.write(QStringLiteral("Import failed: ") + error);
                               return self->finish();
                           }
                           self->controller_ = controller;
                           self->log_.write(QStringLiteral("Imported ") + QFileInfo(self->options_.video).fileName() +
                                            QStringLiteral(" into ") + controller->folder());
                           self->after(3, [self] { self->setUp(); });
                       });
}

void EpisodeRun::setUp() {
    if (!controller_) return finish();
    shoot(QStringLiteral("import-setup"));
    const auto& info = controller_->info();
    // Without episode info, the title falls back to the folder's name and the request to the
    // default plan request.
    const QString title = info ? QString::fromStdString(info->title) : QFileInfo(controller_->folder()).fileName();
    const PlanRequest request = info ? info->plan : defaultPlanRequest();
    controller_->finishSetup(title, std::nullopt, request, controller_->agentKind());
    log_.write(QStringLiteral("Pressed Get clips"));
    planningWait();
}

EpisodeRunRules::PlanningView EpisodeRun::planningView() const {
    PlanningView view;
    // A snapshot of what the planning wait judges. The status line counts the clips already
    // rendered, for example "<label> · 2/5 rendered · copy true" for 2 rendered clips out of 5.
    const auto& clips = controller_->plan().clips;
    int rendered = 0;
    for (const Clip& clip : clips)
        if (clip.status == ClipStatus::rendered) ++rendered;
    const QString label = vantrel::label(controller_->status());
    view.statusLine = EndToEndRules::planningStatusLine(label, rendered, int(clips.size()), controller_->copy().has_value());
    view.statusName = EndToEndRules::statusScreenshotName(label);
    view.activity = controller_->agent() ? controller_->agent()->lastActivityText() : QString();
    view.problem = controller_->problem();
    view.clips = int(clips.size());
    view.agentRunning = controller_->agent() && controller_->agent()->isRunning();
    view.copyLoaded = controller_->copy().has_value();
    return view;
}

void EpisodeRun::planningWait() {
    // Each wait starts from a fresh planning state. When the limit is already spent, the polling
    // and the "done" screenshot are skipped, and the editor checks start after 3 s.
    planning_ = {};
    if (elapsed() >= options_.planningLimitSeconds) return after(3, [this] { editorChecks(); });
    after(1, [this] { planningPass(); });
}

void EpisodeRun::planningPass() {
    if (!controller_) return finish();
    const PlanningPass pass = EpisodeRunRules::planningPass(planningView(), elapsed(), planning_, options_.planningLimitSeconds);
    // Lines and screenshots in the order they happened: a status line with its
    // screenshot, then the closing line of the wait.
    for (int i = 0; i < pass.lines.size(); ++i) {
        // Lines and shots pair by index; lines past the last shot, such as the closing one, get no
        // screenshot.
        log_.write(pass.lines[i]);
        if (i < pass.shots.size()) shoot(pass.shots[i]);
    }
    // Polls once a second until the pass reports that the wait is done.
    if (!pass.done) return after(1, [this] { planningPass(); });
    after(3, [this] {
        shoot(QStringLiteral("done"));
        editorChecks();
    });
}

namespace {
// The episode screens' models on screen. Views made from components hang in
// the item tree without being QObject children of the window, so the walk
// follows the items and looks at the objects each item holds.
void collectScreens(QQuickItem* item, QList<EpisodeScreenModel*>& screens) {
    if (!item) return;
    // Only objects owned directly by this item are taken, and a model met again through another
    // item is added only once.
    for (EpisodeScreenModel* screen : item->findChildren<EpisodeScreenModel*>(Qt::FindDirectChildrenOnly))
        if (!screens.contains(screen)) screens << screen;
    for (QQuickItem* child : item->childItems()) collectScreens(child, screens);
}

// The clip editors on screen: each episode screen's model owns the editor of its open clip.
QList<ClipEditorStack*> editorStacks() {
    QList<EpisodeScreenModel*> screens;
    // All windows are searched, not only the visible ones.
    for (QWindow* window : QGuiApplication::allWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) collectScreens(quick->contentItem(), screens);
    QList<ClipEditorStack*> stacks;
    for (EpisodeScreenModel* screen : screens)
        if (ClipEditorStack* stack = screen->editor(); stack && !stacks.contains(stack)) stacks << stack;
    return stacks;
}

ClipEditorStack* editorOf(const EpisodeController* controller) {
    for (ClipEditorStack* stack : editorStacks())
        if (&stack->controller() == controller && stack->session()) return stack;
    return nullptr;
}

LivePlayer* playerOf(const ClipSession* session) {
    for (ClipEditorStack* stack : editorStacks())
        if (session && stack->session() == session) return stack->player();
    return nullptr;
}
} // namespace

ClipSession* EpisodeRun::openSession() const {
    ClipEditorStack* stack = editorOf(controller_.data());
    return stack ? stack->session() : nullptr;
}

void EpisodeRun::editorChecks() {
    if (!controller_) return finish();
    const std::vector<Clip> ordered = controller_->orderedClips();
    testClips_ = editorTestClips(ordered);
    // An empty list of test clips is logged as fewer than three clips. Otherwise the second test
    // clip and the third clip of the order are remembered, and ordered[2] relies on a non-empty
    // list coming with at least three clips.
    if (testClips_.empty()) {
        log_.write(QStringLiteral("Playback: fewer than 3 clips"));
        return renderOnDemand();
    }
    log_.write(QStringLiteral("Clip styles before opening: ") + EditorCheckRules::clipStylesText(controller_->plan()));
    shortestID_ = QString::fromStdString(testClips_[1].id);
    thirdID_ = QString::fromStdString(ordered[2].id);
    openTestClip(0);
}

void EpisodeRun::openTestClip(std::size_t index) {
    // Past the last test clip: the run leaves for the library, logs whether the editor closed with
    // it, comes back to the episode and then renders.
    if (index >= testClips_.size()) {
        model_->setSelection(SidebarItem::library());
        after(1.5, [this] {
            log_.write(QStringLiteral("Left the episode: editor ") +
                       (openSession() ? QStringLiteral("still open") : QStringLiteral("closed")));
            shoot(QStringLiteral("library-after"));
            model_->setSelection(SidebarItem::episode(controller_->folder()));
            after(2, [this] {
                shoot(QStringLiteral("episode-again"));
                renderOnDemand();
            });
        });
        return;
    }
    const QString id = QString::fromStdString(testClips_[index].id);
    // Asks for the clip to be opened. 2.5 s later, a missing editor or one showing a different
    // clip skips to the next index.
    controller_->setRequestedClip(id);
    after(2.5, [this, index, id] {
        ClipSession* session = openSession();
        if (!session || QString::fromStdString(session->clipID()) != id) {
            log_.write(QStringLiteral("Editor didn't open ") + id);
            return openTestClip(index + 1);
        }
        // Read again each time it is called: the length after the open session's cuts, else the
        // clip's own duration, so the logged length follows any edits made in the meantime.
        const auto outputDuration = [this, index] {
            ClipSession* open = openSession();
            return open && open->cuts() ? open->cuts()->duration() : testClips_[index].duration();
        };
        log_.write(QStringLiteral("Opened ") + id + QStringLiteral(", ") + fixed1(outputDuration()) +
                   QStringLiteral(" s after cuts. Clip styles: ") + EditorCheckRules::clipStylesText(controller_->plan()));
        LivePlayer* player = playerOf(session);
        if (player) player->play();
        // The seconds of playback to watch for this clip, worked out from its id, the shortest
        // clip's id and its length after cuts.
        const double limit = playbackLimit(id, shortestID_, outputDuration());
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        // The poll holds a shared pointer to itself so that it can schedule itself again every 0.5
        // s.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, index, id, limit, started, poll, outputDuration] {
            ClipSession* open = openSession();
            LivePlayer* live = playerOf(open);
            const bool playing = live && live->playing();
            // The watch is over once the scaled limit has passed, or, for the shortest clip only,
            // as soon as its player is missing or not playing.
            const bool over = double(started->elapsed()) / 1000.0 >= limit * options_.timeScale ||
                              (id == shortestID_ && !playing);
            if (!over) return after(0.5, *poll);
            log_.write(QStringLiteral("Playback ") + id + QStringLiteral(": at ") + fixed1(open ? open->time() : 0) +
                       QStringLiteral(" of ") + fixed1(outputDuration()) + QStringLiteral(" s, playing ") + runBoolText(playing));
            *poll = nullptr; // breaks the cycle of the shared poll
            // The third clip goes on to the edits while still playing, with no pause or screenshot
            // here; EditorChecks takes its own editor screenshot at the end.
            if (id == thirdID_) return editClip(index, id);
            if (live) live->pause();
            shoot(QStringLiteral("editor-") + id);
            openTestClip(index + 1);
        };
        after(0.5, *poll);
    });
}

// The third clip of the order is edited while it plays; the edits end with its screenshot.
void EpisodeRun::editClip(std::size_t index, const QString& id) {
    // A guarded pointer makes the editor getter return none once the controller is gone, so
    // EditorChecks then logs that the editor closed and ends.
    QPointer<EpisodeController> controller = controller_;
    auto* checks = new EditorChecks([controller] { return editorOf(controller.data()); }, log_,
                                    [this](const QString& name) { shoot(name); }, {.timeScale = options_.timeScale}, this);
    checks->run(id, [this, checks, index] {
        // Deleted later because this callback runs inside the checks' own call. The next clip is
        // opened only while the run goes on.
        checks->deleteLater();
        if (model_ && !ended_) openTestClip(index + 1);
    });
}

void EpisodeRun::renderOnDemand() {
    if (!controller_) return finish();
    QStringList ids;
    const std::vector<Clip> ordered = controller_->orderedClips();
    // The first two clips of the order, with the edited third clip added below.
    for (std::size_t i = 0; i < ordered.size() && i < 2; ++i) ids << QString::fromStdString(ordered[i].id);
    // The edited clip too: its render must show the edits.
    if (!thirdID_.isEmpty() && !ids.contains(thirdID_)) ids << thirdID_;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Whichever reports first, the timeout or the render's answer, does the report. The flag keeps
    // the other one from logging, checking files or finishing a second time.
    auto reported = std::make_shared<bool>(false);
    const auto report = [this, ids, started, reported](bool ok) {
        if (*reported || ended_) return;
        *reported = true;
        log_.write(renderedLine(ids, double(started->elapsed()) / 1000.0, ok));
        checkFiles();
        finish();
    };
    // The render queue has no limit of its own; the run reports a render
    // still going after the limit as failed.
    after(options_.renderLimitSeconds / options_.timeScale, [report] { report(false); });
    QPointer<EpisodeRun> self(this);
    controller_->renderMissing(ids, {}, [self, report](bool ok) {
        if (self) report(ok);
    });
}

void EpisodeRun::checkFiles() {
    if (!controller_) return;
    const ProjectFolder folder(controller_->folder().toStdString());
    for (const Clip& clip : controller_->orderedClips()) {
        std::error_code error;
        // A missing render file sets the error and is logged with size 0.
        const auto size = std::filesystem::file_size(folder.renderFile(clip.id), error);
        log_.write(clipCheckLine(clip, error ? 0 : int64_t(size)));
        // What a render of the clip as it now stands must last.
        if (const auto& transcript = controller_->transcript())
            log_.write(QString::fromStdString(clip.id) + QStringLiteral(" lasts ") +
                       QString::number(
                           CutList::make(clip, clip.effectiveStyle(controller_->style()), *transcript).duration(), 'f', 2) +
                       QStringLiteral(" s after cuts"));
    }
    // Only issues of error severity are counted, for the plan and for copy.json alike.
    qsizetype errors = 0;
    for (const ValidationIssue& issue : controller_->validatePlan())
        if (issue.severity == ValidationIssue::Severity::error) ++errors;
    log_.write(QStringLiteral("clips.json errors: ") + QString::number(errors));
    QFile copy(QDir(controller_->folder()).filePath(QStringLiteral("copy.json")));
    // Without a readable copy.json, no copy line is written.
    if (!copy.open(QIODevice::ReadOnly)) return;
    const QByteArray data = copy.readAll();
    const auto& info = controller_->info();
    // The source duration is passed only when the episode info is there.
    const auto checked = CopyValidator::validate(std::string_view(data.constData(), std::size_t(data.size())),
                                                 &controller_->plan(),
                                                 info ? std::optional<double>(info->source.duration) : std::nullopt);
    qsizetype copyErrors = 0;
    for (const ValidationIssue& issue : checked.issues)
        if (issue.severity == ValidationIssue::Severity::error) ++copyErrors;
    log_.write(QStringLiteral("copy.json errors: ") + QString::number(copyErrors));
}

void EpisodeRun::finish() {
    // Runs only once: later calls return early, and the scheduled steps and callbacks check ended_
    // and stop.
    if (ended_) return;
    ended_ = true;
    log_.write(QStringLiteral("Finished"));
    emit finished();
}

} // namespace vantrel
