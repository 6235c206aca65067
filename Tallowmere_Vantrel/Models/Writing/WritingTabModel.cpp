/*
 * A QObject view model for the writing tab, bound to an EpisodeController through setController.
 * It keeps a CopyDraft of the episode's copy file and exposes the current page, platform and clip,
 * plus values derived from the draft, for the views. Controller changes arrive in
 * controllerChangedSomething, which lets the draft follow the controller's copy. Edits go through
 * edit and applyDraft, which pass the changed copy to the draft together with the stored copy and
 * turn the outcome into saveProblem_. Writer runs and rewrites go through the controller's
 * runAgent, and beforeRewrite_ holds the draft from just before a rewrite for undo.
 */
#include "Writing/WritingTabModel.h"

#include "App/AgentKind.h"
#include "App/AppModel.h"
#include "Kit/TimeLabels.h"
#include "Model/TextRules.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/EpisodeController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>

namespace vantrel {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

QStringList texts(const std::vector<std::string>& values) {
    QStringList out;
    for (const std::string& value : values) out << text(value);
    return out;
}

qint64 characters(const std::string& value) { return qint64(characterCount(value)); }

} // namespace

WritingTabModel::WritingTabModel(QObject* parent) : QObject(parent) {
    // Clears the board first, then sets the text; when the application returns no clipboard,
    // nothing is copied.
    clipboard_ = [](const QString& copied) {
        if (QClipboard* board = QGuiApplication::clipboard()) {
            board->clear();
            board->setText(copied);
        }
    };
    // The timer is tied to owner, so a pending callback is dropped if the owner is destroyed
    // first.
    after_ = [](int ms, QObject* owner, std::function<void()> fire) { QTimer::singleShot(ms, owner, std::move(fire)); };
}

QObject* WritingTabModel::controllerObject() const { return controller_; }
EpisodeController* WritingTabModel::controller() const { return controller_; }

void WritingTabModel::setController(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    // Setting the same controller again changes nothing. An object that is not an
    // EpisodeController is treated as null.
    if (controller == controller_) return;
    // Both old connections are dropped before switching, so the previous controller's signals stop
    // reaching this model.
    disconnect(changedConnection_);
    disconnect(runningConnection_);
    controller_ = controller;
    // The draft is rebuilt for the new project's copy file, or for an empty file without a
    // controller. lastSeen_ is then primed so the first change signal compares against the current
    // copy.
    draft_ = CopyDraft(controller ? CopyDraft::fileAt(controller->project().copyFile()) : CopyDraft::File{});
    lastSeen_.reset();
    if (controller) {
        lastSeen_ = controller->copy();
        lastRunning_ = controller->agent()->isRunning();
        changedConnection_ = connect(controller, &EpisodeController::changed, this,
                                     &WritingTabModel::controllerChangedSomething);
        runningConnection_ = connect(controller->agent(), &AgentRunner::isRunningChanged, this,
                                     &WritingTabModel::controllerChangedSomething);
    }
    emit controllerChanged();
    emit episodeChanged();
    emit draftChanged();
    emit stateChanged();
}

void WritingTabModel::shown() {
    if (!controller_) return;
    // show lets the draft pick up the controller's current copy; the views hear about it only when
    // a change is reported.
    if (draft_.show(controller_->copy())) emit draftChanged();
    AppModel* app = controller_->app();
    // In a snapshot app, setting the environment variable VANTREL_WRITING to thumbnail opens the
    // thumbnail page.
    if (app && app->isSnapshot() && qgetenv("VANTREL_WRITING") == "thumbnail") setItem(QStringLiteral("thumbnail"));
}

void WritingTabModel::controllerChangedSomething() {
    if (!controller_) return;
    // Both the controller's changed signal and the agent's running signal land here, so the
    // running flag is compared with the last one seen.
    const bool running = controller_->agent()->isRunning();
    const bool runningChanged = running != lastRunning_;
    lastRunning_ = running;
    // The draft follows only when the copy differs from the last one seen, and it is told whether
    // the agent runs. A copy the draft follows clears any save problem.
    if (controller_->copy() != lastSeen_) {
        lastSeen_ = controller_->copy();
        if (draft_.follow(lastSeen_, running)) {
            saveProblem_.clear();
            emit draftChanged();
        }
    }
    emit episodeChanged();
    if (runningChanged) emit stateChanged();
    // The clip header follows the plan.
    emit stateChanged();
}

// --- The tab's state -------------------------------------------------------------

void WritingTabModel::setItem(const QString& key) {
    const auto item = WritingRules::itemFromKey(key);
    // An unknown key or the current page is ignored, and no signals fire.
    if (!item || *item == item_) return;
    item_ = *item;
    emit stateChanged();
    emit draftChanged(); // the navigation rows mark the page
}

bool WritingTabModel::hasCopy() const { return controller_ && controller_->copy().has_value(); }

void WritingTabModel::setAsk(const QString& ask) {
    if (ask == ask_) return;
    ask_ = ask;
    emit stateChanged();
}

// Undo stays unavailable while the agent runs, even when a snapshot is held.
bool WritingTabModel::canUndo() const { return beforeRewrite_.has_value() && !working(); }

QVariantList WritingTabModel::navRows() const {
    QVariantList rows;
    for (WritingRules::Item item : WritingRules::items) {
        // Each row holds the key, title, icon, count (empty when itemCount gives none) and whether
        // it is the current page.
        const auto count = WritingRules::itemCount(item, draft());
        rows << QVariantMap{{"key", WritingRules::itemKey(item)},
                            {"title", WritingRules::itemTitle(item)},
                            {"icon", WritingRules::itemIcon(item)},
                            {"count", count ? QString::number(*count) : QString()},
                            {"selected", item == item_}};
    }
    return rows;
}

QString WritingTabModel::agentName() const {
    return controller_ ? displayName(controller_->agentKind()) : QString();
}

bool WritingTabModel::working() const { return controller_ && controller_->agent()->isRunning(); }

bool WritingTabModel::writerWriting() const {
    if (!working()) return false;
    const auto& current = controller_->agent()->current();
    // Only a run whose current skill is the writer's counts; other agent work leaves this false.
    return current && text(current->skill) == AgentPrompts::writer;
}

// --- The posts page ----------------------------------------------------------------

bool WritingTabModel::hasClips() const { return controller_ && !controller_->plan().clips.empty(); }

std::optional<Clip> WritingTabModel::shownClip() const {
    if (!controller_) return std::nullopt;
    const std::vector<Clip> clips = controller_->orderedClips();
    // clipIndex_ itself is never clamped here. A stored 5 with three clips shows the third, and
    // the sixth again once there are six.
    const int index = WritingRules::shownClip(clipIndex_, int(clips.size()));
    if (index < 0) return std::nullopt;
    return clips[std::size_t(index)];
}

QString WritingTabModel::clipId() const {
    const auto clip = shownClip();
    return clip ? text(clip->id) : QString();
}

QString WritingTabModel::clipHeading() const {
    const auto clip = shownClip();
    if (!clip) return {};
    // The number comes from the controller by clip id, not from the clip's position in the ordered
    // list.
    return QStringLiteral("Clip %1 \u00B7 ").arg(controller_->number(text(clip->id))) + text(clip->displayTitle());
}

QString WritingTabModel::clipDetails() const {
    const auto clip = shownClip();
    if (!clip) return {};
    QStringList parts;
    // The hook part appears only when the clip has a hook score; the duration part always appears.
    if (clip->hookScore) parts << QStringLiteral("Hook %1").arg(*clip->hookScore);
    parts << durationLabel(clip->duration());
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString WritingTabModel::platformKey() const { return text(std::string(enumText(platform_))); }

void WritingTabModel::setPlatformKey(const QString& key) {
    // A key that names none of the post platforms is ignored without a signal.
    if (key == platformKey()) return;
    for (Platform platform : WritingRules::postPlatforms) {
        if (text(std::string(enumText(platform))) != key) continue;
        platform_ = platform;
        emit stateChanged();
        emit draftChanged();
        return;
    }
}

QVariantList WritingTabModel::platformOptions() const {
    QVariantList options;
    for (Platform platform : WritingRules::postPlatforms)
        options << QVariantMap{{"value", text(std::string(enumText(platform)))},
                               {"label", WritingRules::postTabLabel(platform)}};
    return options;
}

QVariantMap WritingTabModel::platformIcons() const {
    QVariantMap icons;
    for (Platform platform : WritingRules::postPlatforms)
        icons.insert(text(std::string(enumText(platform))), WritingRules::postTabIcon(platform));
    return icons;
}

PlatformPost* WritingTabModel::shownPost(CopyFile& copy) const {
    const auto clip = shownClip();
    if (!clip) return nullptr;
    for (ClipCopy& entry : copy.clips) {
        // Matches the shown clip by id. The returned post points into copy, so callers keep that
        // copy alive while they use it.
        if (entry.id != clip->id) continue;
        for (PlatformPost& post : entry.posts)
            if (post.platform == platform_) return &post;
        return nullptr; // only the first entry of a clip counts
    }
    return nullptr;
}

bool WritingTabModel::hasPost() const {
    // shownPost needs a mutable CopyFile, so a local one is filled from the draft.
    CopyFile copy = draft();
    return shownPost(copy) != nullptr;
}

QString WritingTabModel::emptyPostText() const {
    return QStringLiteral("No ") + viewText(displayName(platform_)) +
           QStringLiteral(" post for this clip yet. Ask ") + agentName() + QStringLiteral(" to write one below.");
}

QVariantMap WritingTabModel::post() const {
    CopyFile copy = draft();
    const PlatformPost* shown = shownPost(copy);
    if (!shown) return {};
    const PlatformPost& post = *shown;
    // hasTitle follows whether the platform has a title limit; otherwise titleLimit reports 0.
    const auto titleLimit = vantrel::titleLimit(post.platform);
    const auto line = WritingRules::hashtagLimitLine(post.platform, int(post.hashtags.size()));
    // captionCount measures fullText, not the caption alone. linkNote is true when the caption
    // contains the literal text [LINK].
    return QVariantMap{
        {"hasTitle", titleLimit.has_value()},
        {"title", text(post.title.value_or(std::string()))},
        {"titleCount", characters(post.title.value_or(std::string()))},
        {"titleLimit", titleLimit.value_or(0)},
        {"captionLabel", post.platform == Platform::youtube ? QStringLiteral("Description") : QStringLiteral("Caption")},
        {"caption", text(post.caption)},
        {"captionCount", characters(post.fullText())},
        {"captionLimit", captionLimit(post.platform)},
        {"hashtags", texts(post.hashtags)},
        {"hashtagCount", int(post.hashtags.size())},
        {"maxHashtags", maxHashtags(post.platform)},
        {"hashtagLine", line.value_or(QString())},
        {"linkNote", post.caption.find("[LINK]") != std::string::npos},
    };
}

void WritingTabModel::previousClip() {
    if (!controller_) return;
    // Steps from the stored index, not the shown one. The result replaces clipIndex_, and with no
    // clips the index stays as it is.
    clipIndex_ = WritingRules::previousClip(clipIndex_, int(controller_->orderedClips().size()));
    emit stateChanged();
    emit draftChanged();
}

void WritingTabModel::nextClip() {
    if (!controller_) return;
    clipIndex_ = WritingRules::nextClip(clipIndex_, int(controller_->orderedClips().size()));
    emit stateChanged();
    emit draftChanged();
}

// --- Edits ---------------------------------------------------------------------------

void WritingTabModel::edit(const std::function<void(CopyFile&)>& change) {
    CopyFile edited = draft();
    change(edited);
    // The change runs on a copy of the draft; if the result equals the draft, nothing is written
    // and no signals fire.
    if (edited == draft()) return;
    applyDraft(std::move(edited));
}

std::optional<CopyFile> WritingTabModel::storedCopy() const {
    // When the controller reports a problem with the copy document, no stored copy is passed to
    // the draft.
    if (!controller_ || controller_->documentProblem(EpisodeController::Document::copy)) return std::nullopt;
    return controller_->copy();
}

QString WritingTabModel::copyProblem() const {
    if (!controller_) return {};
    return controller_->documentProblem(EpisodeController::Document::copy).value_or(QString());
}

CopyDraft::Outcome WritingTabModel::applyDraft(CopyFile edited) {
    // draft_.edit weighs the edit against the stored copy and reports saved, adopted (the agent's
    // version is shown), failed with a problem text, or nothing.
    const auto result = draft_.edit(std::move(edited), storedCopy());
    switch (result.outcome) {
    case CopyDraft::Outcome::saved:
        saveProblem_.clear();
        // The controller reads back what was written, so its copy is the draft.
        if (controller_) controller_->reloadChanged();
        break;
    case CopyDraft::Outcome::adopted:
        saveProblem_ = QStringLiteral("%1 changed the copy meanwhile; its version is shown.").arg(agentName());
        break;
    case CopyDraft::Outcome::failed:
        saveProblem_ = QStringLiteral("Couldn't save copy.json: ") + QString::fromStdString(result.problem);
        break;
    case CopyDraft::Outcome::nothing: break;
    }
    // Both signals fire for every outcome, including nothing.
    emit draftChanged();
    emit stateChanged();
    return result.outcome;
}

void WritingTabModel::setPostTitle(const QString& title) {
    edit([&](CopyFile& copy) {
        // Edits target the post for the shown clip and platform. Without such a post the copy is
        // unchanged, so edit writes nothing.
        if (PlatformPost* post = shownPost(copy)) post->title = title.toStdString();
    });
}

void WritingTabModel::setPostCaption(const QString& caption) {
    edit([&](CopyFile& copy) {
        if (PlatformPost* post = shownPost(copy)) post->caption = caption.toStdString();
    });
}

void WritingTabModel::commitHashtag(const QString& typed) {
    edit([&](CopyFile& copy) {
        if (PlatformPost* post = shownPost(copy)) post->hashtags = WritingRules::committedHashtags(post->hashtags, typed);
    });
}

void WritingTabModel::removeHashtag(const QString& tag) {
    edit([&](CopyFile& copy) {
        if (PlatformPost* post = shownPost(copy))
            post->hashtags = WritingRules::withoutHashtag(post->hashtags, tag.toStdString());
    });
}

namespace {
// Rejects negative indexes before the size_t cast, where -1 would become a huge value.
template <class T>
bool inRange(const std::vector<T>& list, int index) {
    return index >= 0 && std::size_t(index) < list.size();
}
} // namespace

void WritingTabModel::setTitle(int index, const QString& title) {
    edit([&](CopyFile& copy) {
        if (inRange(copy.episode.titles, index)) copy.episode.titles[std::size_t(index)] = title.toStdString();
    });
}

void WritingTabModel::setDescription(const QString& value) {
    edit([&](CopyFile& copy) { copy.episode.description = value.toStdString(); });
}

void WritingTabModel::setShowNotes(const QString& value) {
    edit([&](CopyFile& copy) { copy.episode.showNotes = value.toStdString(); });
}

void WritingTabModel::setChapterTitle(int index, const QString& title) {
    edit([&](CopyFile& copy) {
        if (inRange(copy.episode.chapters, index)) copy.episode.chapters[std::size_t(index)].title = title.toStdString();
    });
}

void WritingTabModel::setNewsletterSubject(const QString& value) {
    edit([&](CopyFile& copy) { copy.episode.newsletterSubject = value.toStdString(); });
}

void WritingTabModel::setNewsletter(const QString& value) {
    edit([&](CopyFile& copy) { copy.episode.newsletter = value.toStdString(); });
}

void WritingTabModel::setThreadPost(int index, const QString& value) {
    edit([&](CopyFile& copy) {
        if (inRange(copy.episode.thread, index)) copy.episode.thread[std::size_t(index)] = value.toStdString();
    });
}

// --- The episode pages' values ----------------------------------------------------------

QStringList WritingTabModel::titles() const { return texts(draft().episode.titles); }
QString WritingTabModel::description() const { return text(draft().episode.description); }

QString WritingTabModel::descriptionNote() const {
    // The label shows the description's characterCount against 5000.
    return WritingRules::countLabel(characters(draft().episode.description), 5000, QLocale());
}

QString WritingTabModel::showNotes() const { return text(draft().episode.showNotes); }

QVariantList WritingTabModel::chapters() const {
    QVariantList rows;
    for (const Chapter& chapter : draft().episode.chapters)
        rows << QVariantMap{{"label", durationLabel(chapter.start)}, {"title", text(chapter.title)}};
    return rows;
}

QString WritingTabModel::chaptersIssue() const {
    std::optional<double> duration;
    // Without episode info, the validator gets no duration.
    if (controller_ && controller_->info()) duration = controller_->info()->source.duration;
    return WritingRules::chaptersIssue(draft(), duration).value_or(QString());
}

QString WritingTabModel::newsletterSubject() const { return text(draft().episode.newsletterSubject); }
QString WritingTabModel::newsletter() const { return text(draft().episode.newsletter); }

QString WritingTabModel::newsletterNote() const {
    return QString::number(WritingRules::wordCount(newsletter())) + QStringLiteral(" words");
}

QStringList WritingTabModel::thread() const { return texts(draft().episode.thread); }

QStringList WritingTabModel::suggestions() const {
    return WritingRules::thumbnailSuggestions(draft().episode,
                                              controller_ ? controller_->orderedClips() : std::vector<Clip>{});
}

// --- Copy buttons ------------------------------------------------------------------------

QString WritingTabModel::pageCopyText() const {
    const EpisodeCopy& episode = draft().episode;
    // Titles and thumbnail fall to the default and copy an empty text; single titles are copied by
    // copyTitle.
    switch (item_) {
    case WritingRules::Item::posts: {
        CopyFile copy = draft();
        const PlatformPost* post = shownPost(copy);
        return post ? WritingRules::postCopyText(*post) : QString();
    }
    case WritingRules::Item::description: return text(episode.description);
    case WritingRules::Item::showNotes: return text(episode.showNotes);
    case WritingRules::Item::chapters: return WritingRules::chaptersText(episode.chapters);
    case WritingRules::Item::newsletter: return WritingRules::newsletterCopyText(episode);
    case WritingRules::Item::thread: return WritingRules::threadCopyText(episode);
    default: return {};
    }
}

void WritingTabModel::copyAll() { copyToClipboard(pageCopyText(), QStringLiteral("all")); }

void WritingTabModel::copyTitle(int index) {
    const auto& titles = draft().episode.titles;
    if (!inRange(titles, index)) return;
    copyToClipboard(text(titles[std::size_t(index)]), QStringLiteral("title") + QString::number(index));
}

void WritingTabModel::copyToClipboard(const QString& copiedText, const QString& key) {
    if (clipboard_) clipboard_(copiedText);
    copied_ = key;
    emit stateChanged();
    // Clears copied_ after 1.5 s only if no later copy replaced the key, so a quick second copy
    // keeps its mark for its full time.
    after_(1500, this, [this, key] {
        if (copied_ != key) return;
        copied_.clear();
        emit stateChanged();
    });
}

// --- Writer runs ---------------------------------------------------------------------------

void WritingTabModel::startWriter() {
    if (!controller_) return;
    // A refusal is shown through writeMessage_, and nothing runs.
    if (const auto refusal = WritingRules::writerRefusal(hasClips(), working(), agentName())) {
        writeMessage_ = *refusal;
        emit stateChanged();
        return;
    }
    controller_->runAgent(AgentPrompts::writer, WritingRules::writerPrompt(), Step::write);
}

void WritingTabModel::sendRewrite() {
    if (!controller_) return;
    const auto prompt =
        WritingRules::rewritePrompt(WritingRules::rewriteTarget(item_, platform_, clipId()), ask_);
    // Blank words send nothing and keep both the ask text and any earlier undo snapshot.
    if (!prompt) return;
    // The snapshot is taken before the run starts, so undo restores the draft as it was before the
    // agent's rewrite.
    beforeRewrite_ = draft();
    controller_->runAgent(AgentPrompts::writer, *prompt, Step::write);
    ask_.clear();
    emit stateChanged();
}

void WritingTabModel::undoRewrite() {
    if (!beforeRewrite_) return;
    // Kept until it is on disk: a copy adopted from the file instead, or a
    // failed write, leaves "Undo rewrite" standing.
    const CopyDraft::Outcome outcome = applyDraft(*beforeRewrite_);
    if (outcome != CopyDraft::Outcome::saved && outcome != CopyDraft::Outcome::nothing) return;
    beforeRewrite_.reset();
    emit stateChanged();
}

void WritingTabModel::stopAgent() {
    // Stopping goes to the controller's agent; the running-state change comes back through
    // controllerChangedSomething.
    if (controller_) controller_->agent()->stop();
}

} // namespace vantrel
