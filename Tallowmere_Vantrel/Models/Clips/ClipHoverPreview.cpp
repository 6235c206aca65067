/*
 * Runs a card's hover preview through a wait timer, a background build and a show timer. Turning
 * it on, or changing the clip while it is on, tears down and restarts the wait. When the wait
 * fires, build copies what the worker needs from the port and runs buildPreview on the thread
 * pool. The watcher's callback makes a muted, looping player only if generation_ still matches,
 * and the show timer then raises ready.
 */
#include "Clips/ClipHoverPreview.h"

#include "Analysis/VisualAnalysis.h"
#include "Clips/ClipsTabModel.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"
#include "Project/ProjectFolder.h"
#include "Render/CensorSpans.h"
#include "Render/ClipScene.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace vantrel {
namespace {

using Built = std::optional<LivePreview::Item>;

// Any exception while making the scene or composition yields none, so nothing is thrown out of the
// worker.
Built buildPreview(const Clip& clip, const Style& style, const Transcript& transcript, const ProjectInfo& info,
                   const std::filesystem::path& folder, const std::shared_ptr<const VisualAnalysis>& analysis) {
    try {
        // Without an analysis: the centred plan.
        auto scene = std::make_shared<const ClipScene>(clip, style, transcript, analysis.get(), info.source.width,
                                                       info.source.height, ClipHoverPreview::scale);
        auto box = std::make_shared<PreviewSceneBox>(scene, true);
        return LivePreview::composition(ProjectFolder(folder).sourceFile(info), box, folder, clipWords(clip, transcript));
    } catch (const std::exception&) {
        return std::nullopt; // no preview; the card keeps its still
    }
}

} // namespace

ClipHoverPreview::ClipHoverPreview(QObject* parent) : QObject(parent) {
    wait_.setSingleShot(true);
    wait_.setInterval(waitMs);
    connect(&wait_, &QTimer::timeout, this, &ClipHoverPreview::build);
    show_.setSingleShot(true);
    show_.setInterval(showMs);
    // Ready is raised once, and only while a player exists.
    connect(&show_, &QTimer::timeout, this, [this] {
        if (!player_ || ready_) return;
        ready_ = true;
        emit readyChanged();
    });
}

ClipHoverPreview::~ClipHoverPreview() { tearDown(); }

void ClipHoverPreview::setTab(ClipsTabModel* tab) {
    if (tab == tab_) return;
    tab_ = tab;
    emit tabChanged();
}

void ClipHoverPreview::setClipId(const QString& id) {
    if (id == clipId_) return;
    clipId_ = id;
    emit clipIdChanged();
    if (active_) {
        tearDown();
        wait_.start();
    }
}

void ClipHoverPreview::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged();
    tearDown();
    // Each new hover builds from scratch.
    if (active_) wait_.start();
}

void ClipHoverPreview::setBuilding(bool building) {
    if (building == building_) return;
    building_ = building;
    emit buildingChanged();
}

void ClipHoverPreview::build() {
    // Returns quietly when the hover ended, there is no tab or port, or the clip, transcript or
    // project info is missing. Building stays false, and nothing retries until the next activation
    // or clip change.
    if (!active_ || !tab_ || !tab_->port()) return;
    ClipsPort* port = tab_->port();
    const auto clip = port->plan().clip(clipId_.toStdString());
    const auto& transcript = port->transcript();
    const auto& info = port->info();
    if (!clip || !transcript || !info) return;

    // Captures the generation and copies the inputs by value, so the worker reads none of the
    // port's state.
    const quint64 generation = generation_;
    const Clip copy = *clip;
    const Style style = copy.effectiveStyle(port->style());
    const Transcript words = *transcript;
    const ProjectInfo project = *info;
    const std::filesystem::path folder = port->folder().toStdString();
    // The controller's parsed analysis: a hover must not parse analysis.json again.
    std::shared_ptr<const VisualAnalysis> analysis = port->analysis();
    setBuilding(true);
    auto* watcher = new QFutureWatcher<Built>(this);
    // The watcher is parented to this object and deletes itself once finished, whether or not its
    // result is used.
    connect(watcher, &QFutureWatcher<Built>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        Built item = watcher->result();
        if (generation != generation_) return; // the hover ended meanwhile
        setBuilding(false);
        if (!item) return;
        // The player is parented to this object; tearDown pauses it and schedules its deletion.
        player_ = new LivePlayer(std::move(*item), false, {}, this);
        player_->setMuted(true);
        player_->setLoop(true);
        player_->play();
        emit playerChanged();
        show_.start();
    });
    watcher->setFuture(QtConcurrent::run([copy, style, words, project, folder, analysis] {
        return buildPreview(copy, style, words, project, folder, analysis);
    }));
}

void ClipHoverPreview::tearDown() {
    // Bumping the generation first makes any build still in flight drop its result when its
    // watcher finishes.
    ++generation_;
    wait_.stop();
    show_.stop();
    setBuilding(false);
    if (ready_) {
        ready_ = false;
        emit readyChanged();
    }
    if (player_) {
        // player_ is cleared before playerChanged, so readers see none. deleteLater defers the
        // delete until control returns to the event loop.
        LivePlayer* player = player_;
        player_ = nullptr;
        player->pause();
        emit playerChanged();
        player->deleteLater();
    }
}

} // namespace vantrel
