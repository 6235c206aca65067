#include "SessionPreview.h"

#include "CompositionKeys.h"

#include "Model/VantrelJSON.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"
#include "Project/ProjectFolder.h"
#include "Render/CensorSpans.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace vantrel {

// What a build is made from; copies, so a reload of the documents meanwhile changes nothing.
struct SessionPreview::Request {
    Clip clip;
    Style style; // the clip's effective style
    std::shared_ptr<const Transcript> transcript;
    std::shared_ptr<const VisualAnalysis> analysis;
    ProjectInfo info;
    std::filesystem::path folder;
    MediaRoots roots;
    Composer compose;
    // The scene on show; when the new one plays from the same composition it is swapped in.
    std::shared_ptr<const ClipScene> shown;
};

struct SessionPreview::Built {
    std::shared_ptr<const ClipScene> scene;
    std::shared_ptr<PreviewSceneBox> box; // none: the scene goes into the box on show
    std::optional<LivePreview::Item> item;
    std::filesystem::path source;
    std::vector<Transcript::Word> words;
    QString error;
};

SessionPreview::SessionPreview(const EpisodeDocuments& documents, MediaRoots roots, bool sound, QObject* parent,
                               Composer compose)
    : QObject(parent), documents_(documents), roots_(std::move(roots)), sound_(sound), compose_(std::move(compose)) {
    // Builds have threads of their own: a probe that hangs never holds up the stills, nor they a build.
    builds_.setMaxThreadCount(4);
    if (!compose_)
        compose_ = [](const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                      const std::filesystem::path& folder, std::vector<Transcript::Word> words,
                      const MediaRoots& roots) {
            return LivePreview::composition(source, std::move(box), folder, std::move(words), roots);
        };
}

SessionPreview::~SessionPreview() {
    onShown_ = nullptr;
    ++*buildRun_;
    ++*stillRun_;
    ++*filmRun_;
    waitForStills();
    delete player_;
}

std::shared_ptr<const VisualAnalysis> SessionPreview::analysis() {
    if (!analysisRead_) {
        analysisRead_ = true;
        analysis_.reset();
        try {
            analysis_ = std::make_shared<const VisualAnalysis>(
                VantrelJSON::read<VisualAnalysis>(ProjectFolder(documents_.folder()).analysisFile()));
        } catch (const std::exception&) {
            // Missing or unreadable: the centred plan.
        }
    }
    return analysis_;
}

void SessionPreview::show(const Clip& clip, const Style& episodeStyle) {
    const Transcript* transcript = documents_.transcript();
    const ProjectInfo* info = documents_.info();
    if (!transcript || !info) return;
    const Style style = clip.effectiveStyle(episodeStyle);
    // A save's reload asks again for what is being built: it goes on.
    if (building_ && building_->clip == clip && building_->style == style) return;
    // Whatever is being built is older than this.
    ++*buildRun_;
    building_.reset();
    const bool onShow = scene_ && box_ && player_ && !fromStart_;
    if (onShow) {
        // Only the look changed when the layout work is kept and the composition stays: the running player draws the new scene.
        std::shared_ptr<const ClipScene> restyled = scene_->restyled(clip, style, *transcript);
        if (restyled && sameComposition(*restyled, *scene_)) {
            swapScene(std::move(restyled));
            return;
        }
    }
    Request request{clip,  style,  nullptr,  analysis(), *info, documents_.folder(),
                    roots_, compose_, onShow ? scene_ : nullptr};
    if (player_) {
        // The old player plays on meanwhile; the documents may be reloaded, so the build keeps its own transcript.
        request.transcript = std::make_shared<const Transcript>(*transcript);
        startBuild(std::move(request));
        return;
    }
    // Nothing on show yet: the editor opens on a built preview.
    request.transcript = std::shared_ptr<const Transcript>(transcript, [](const Transcript*) {});
    land(make(request, [] { return false; }));
}

SessionPreview::Built SessionPreview::make(const Request& request, const std::function<bool()>& superseded) {
    Built built;
    built.scene = std::make_shared<const ClipScene>(request.clip, request.style, *request.transcript,
                                                    request.analysis.get(), request.info.source.width,
                                                    request.info.source.height, previewScale);
    if (request.shown && sameComposition(*built.scene, *request.shown)) return built;
    built.box = std::make_shared<PreviewSceneBox>(built.scene, true);
    if (superseded()) return built;
    try {
        built.source = ProjectFolder(request.folder).sourceFile(request.info);
        built.words = clipWords(request.clip, *request.transcript);
        built.item = request.compose(built.source, built.box, request.folder, built.words, request.roots);
    } catch (const std::exception& error) {
        built.error = QString::fromUtf8(error.what());
    }
    return built;
}

void SessionPreview::startBuild(Request request) {
    const int run = *buildRun_;
    auto current = buildRun_;
    building_ = Pending{request.clip, request.style};
    QPointer<SessionPreview> self(this);
    forgetFinishedRuns();
    stills_.append(QtConcurrent::run(&builds_, [request = std::move(request), run, current, self] {
        const auto superseded = [&] { return *current != run; };
        if (superseded()) return;
        Built built = make(request, superseded);
        if (superseded()) return;
        QMetaObject::invokeMethod(
            qApp,
            [self, run, current, built = std::move(built)]() mutable {
                // A newer show, or the preview gone: this build is never shown.
                if (!self || *current != run) return;
                self->building_.reset();
                self->land(std::move(built));
                if (self && self->onShown_) self->onShown_();
            },
            Qt::QueuedConnection);
    }));
}

void SessionPreview::land(Built built) {
    if (!built.box) {
        swapScene(std::move(built.scene));
        return;
    }
    if (!built.item) {
        error_ = built.error;
        // A player on show keeps playing its own scene; without one the timeline still follows the clip.
        if (!player_) {
            scene_ = std::move(built.scene);
            box_ = std::move(built.box);
            item_.reset();
        }
        emit playerChanged();
        return;
    }

    // The playhead's moment of the source, kept across the new build: where the old player stops.
    std::optional<double> moment;
    double was = 0;
    if (player_) player_->pause();
    if (scene_ && player_ && !fromStart_) {
        was = player_->position();
        moment = scene_->cuts().sourceTime(was);
    }
    fromStart_ = false;
    scene_ = std::move(built.scene);
    box_ = std::move(built.box);
    item_ = built.item;
    LivePlayer* previous = player_;
    player_ = new LivePlayer(std::move(*built.item), sound_, {}, this);
    error_.clear();
    const std::optional<double> at = moment ? scene_->cuts().outputTime(*moment) : std::nullopt;
    // A moment cut away: the same output time, within the new length.
    player_->seek(at.value_or(std::min(was, scene_->cuts().duration())));
    startFilmstrip(built.source, std::move(built.words));
    if (previous) {
        previous->pause();
        previous->deleteLater();
    }
    emit playerChanged();
}

void SessionPreview::swapScene(std::shared_ptr<const ClipScene> scene) {
    // A B-roll piece shown another way changes the filmstrip's stills too (they leave out only the overlays).
    const bool redraw = !samePicture(*scene, *scene_);
    scene_ = std::move(scene);
    box_->setScene(scene_);
    player_->refresh();
    const Transcript* transcript = documents_.transcript();
    const ProjectInfo* info = documents_.info();
    if (redraw && transcript && info)
        startFilmstrip(ProjectFolder(documents_.folder()).sourceFile(*info), clipWords(scene_->clip(), *transcript));
}

void SessionPreview::pause() {
    if (player_) player_->pause();
}

void SessionPreview::seek(double seconds) {
    if (player_) player_->seek(seconds);
}

double SessionPreview::currentTime() const { return player_ ? player_->position() : 0; }

const CutList* SessionPreview::cuts() const { return scene_ ? &scene_->cuts() : nullptr; }

const LayoutPlan* SessionPreview::layoutPlan() const { return scene_ ? &scene_->plan() : nullptr; }

} // namespace vantrel
