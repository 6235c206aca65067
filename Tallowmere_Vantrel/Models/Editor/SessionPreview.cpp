#include "SessionPreview.h"

#include "Model/VantrelJSON.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"
#include "Project/ProjectFolder.h"
#include "Render/CensorSpans.h"

#include <algorithm>

namespace vantrel {

SessionPreview::SessionPreview(const EpisodeDocuments& documents, MediaRoots roots, bool sound, QObject* parent)
    : QObject(parent), documents_(documents), roots_(std::move(roots)), sound_(sound) {}

SessionPreview::~SessionPreview() {
    ++*stillRun_;
    ++*filmRun_;
    waitForStills();
    delete player_;
}

const VisualAnalysis* SessionPreview::analysis() {
    if (!analysis_) {
        analysis_.emplace();
        try {
            analysis_->emplace(VantrelJSON::read<VisualAnalysis>(ProjectFolder(documents_.folder()).analysisFile()));
        } catch (const std::exception&) {
            // Missing or unreadable: the centred plan.
        }
    }
    return *analysis_ ? &**analysis_ : nullptr;
}

void SessionPreview::show(const Clip& clip, const Style& episodeStyle) {
    const Transcript* transcript = documents_.transcript();
    const ProjectInfo* info = documents_.info();
    if (!transcript || !info) return;
    const Style style = clip.effectiveStyle(episodeStyle);
    if (scene_ && box_ && player_) {
        // Only the look changed when the kept spans and the inserts stay: the running player draws the new scene.
        std::shared_ptr<const ClipScene> restyled = scene_->restyled(clip, style, *transcript);
        if (restyled && restyled->cuts() == scene_->cuts() && restyled->broll() == scene_->broll()) {
            scene_ = std::move(restyled);
            box_->setScene(scene_);
            player_->refresh();
            return;
        }
    }
    build(clip, style, *transcript, *info);
}

void SessionPreview::build(const Clip& clip, const Style& style, const Transcript& transcript,
                           const ProjectInfo& info) {
    // The playhead's moment of the source, kept across the new build.
    std::optional<double> moment;
    double was = 0;
    if (scene_ && player_) {
        was = player_->position();
        moment = scene_->cuts().sourceTime(was);
    }

    scene_ = std::make_shared<const ClipScene>(clip, style, transcript, analysis(), info.source.width,
                                               info.source.height, previewScale);
    box_ = std::make_shared<PreviewSceneBox>(scene_, true);
    LivePlayer* previous = player_;
    player_ = nullptr;
    item_.reset();
    error_.clear();
    try {
        const std::filesystem::path folder = documents_.folder();
        const std::filesystem::path source = ProjectFolder(folder).sourceFile(info);
        LivePreview::Item item = LivePreview::composition(source, box_, folder, clipWords(clip, transcript), roots_);
        item_ = item;
        player_ = new LivePlayer(std::move(item), sound_, {}, this);
        const std::optional<double> at = moment ? scene_->cuts().outputTime(*moment) : std::nullopt;
        // A moment cut away: the same output time, within the new length.
        player_->seek(at.value_or(std::min(was, scene_->cuts().duration())));
        startFilmstrip(source, clipWords(clip, transcript));
    } catch (const std::exception& error) {
        error_ = QString::fromUtf8(error.what());
    }
    if (previous) {
        previous->pause();
        previous->deleteLater();
    }
    emit playerChanged();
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
