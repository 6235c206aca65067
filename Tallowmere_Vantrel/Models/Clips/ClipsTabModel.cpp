/*
 * Backs the clips tab. It reads the episode through a ClipsPort and works out the grid, card rows,
 * processing rows, banner and request-bar texts. Actions go back through the port. refresh is the
 * one path that rereads the port: it asks for every poster once, records each clip's shown layout,
 * sorts, filters, then rebuilds rows. refreshCards only rebuilds rows, for focus and preview
 * changes. Port, runner and clock signals all lead to refresh, and only the face on show has its
 * rows rebuilt.
 */
#include "Clips/ClipsTabModel.h"

#include "Agents/AgentRunner.h"
#include "Clips/ClipCardTexts.h"
#include "Clips/ControllerClipsPort.h"
#include "Clips/GridKeys.h"
#include "Clips/PausedBannerTexts.h"
#include "Clips/ProcessingRows.h"
#include "Model/ClipOrder.h"
#include "Pipeline/EpisodeController.h"
#include "Project/ProjectFolder.h"

#include <QLocale>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>

namespace vantrel {
namespace {

QVariantMap chipMap(const ClipCardTexts::Chip& chip) {
    return {{QStringLiteral("symbol"), chip.symbol}, {QStringLiteral("text"), chip.text}};
}

// Keys the grid does not handle give none, and keyPressed then reports them unhandled.
std::optional<GridKeys::Key> gridKey(int key) {
    switch (key) {
    case Qt::Key_Left: return GridKeys::Key::left;
    case Qt::Key_Right: return GridKeys::Key::right;
    case Qt::Key_Up: return GridKeys::Key::up;
    case Qt::Key_Down: return GridKeys::Key::down;
    case Qt::Key_Space: return GridKeys::Key::space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKeys::Key::enter;
    case Qt::Key_Backspace: return GridKeys::Key::backspace;
    case Qt::Key_Delete: return GridKeys::Key::forwardDelete;
    default: return std::nullopt;
    }
}

} // namespace

// Both the processing rows and the banner message read the time through clock_.
ClipsTabModel::ClipsTabModel(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTime(); }), cards_(new ClipCardRows(this)),
      processingCards_(new ClipCardRows(this)) {
    // The pause's "at <time>, about N from now" moves with the clock.
    clockTick_.setInterval(30 * 1000);
    connect(&clockTick_, &QTimer::timeout, this, [this] {
        // The tick refreshes only while paused; at other times it does nothing.
        if (port_ && port_->isPaused()) refresh();
    });
    clockTick_.start();
}

ClipsTabModel::~ClipsTabModel() = default;

void ClipsTabModel::setControllerObject(QObject* controller) {
    if (controller == controller_) return;
    controller_ = controller;
    // qobject_cast gives null for an object that is not an EpisodeController.
    setPort(ControllerClipsPort::of(qobject_cast<EpisodeController*>(controller)));
}

void ClipsTabModel::setPort(ClipsPort* port) {
    // Old connections are cut first, so a replaced port's signals stop reaching this model. This
    // runs even when the same port is set again.
    for (const auto& connection : portConnections_) disconnect(connection);
    portConnections_.clear();
    port_ = port;
    if (port_) {
        portConnections_ << connect(port_, &ClipsPort::changed, this, &ClipsTabModel::refresh)
                         << connect(port_, &ClipsPort::cardsChanged, this, &ClipsTabModel::refresh)
                         << connect(port_, &ClipsPort::agentChanged, this, [this] {
                                // The new runner's signals are watched before refresh reads its
                                // activity.
                                watchRunner();
                                emit portChanged();
                                refresh();
                            });
    }
    // Runs after the port is stored, so watchRunner reads the new port's agent; a null port just
    // clears the watch.
    watchRunner();
    emit portChanged();
    refresh();
}

void ClipsTabModel::watchRunner() {
    for (const auto& connection : runnerConnections_) disconnect(connection);
    runnerConnections_.clear();
    // The connections follow whichever runner the port reports now; the previous one's were cut
    // above.
    watchedRunner_ = port_ ? port_->agent() : nullptr;
    if (!watchedRunner_) return;
    runnerConnections_ << connect(watchedRunner_, &AgentRunner::isRunningChanged, this, &ClipsTabModel::refresh)
                       << connect(watchedRunner_, &AgentRunner::activityChanged, this, &ClipsTabModel::refresh);
}

// --- View state --------------------------------------------------------------

void ClipsTabModel::setSortName(const QString& name) {
    const auto sort = ClipGrid::sortFromName(name);
    // An unknown name, or the sort already in use, changes nothing.
    if (!sort || *sort == sort_) return;
    sort_ = *sort;
    emit sortChanged();
    refresh();
}

void ClipsTabModel::setFilterKey(const QString& key) {
    // An empty key means All, and an unknown key also comes out as no filter.
    std::optional<LayoutMode> filter = key.isEmpty() ? std::nullopt : ClipGrid::layoutFromKey(key);
    if (filter == filter_) return;
    filter_ = filter;
    emit filterChanged();
    refresh();
}

void ClipsTabModel::setAsk(const QString& ask) {
    if (ask == ask_) return;
    ask_ = ask;
    emit askChanged();
}

void ClipsTabModel::setAskModeName(const QString& name) {
    const auto mode = AskRules::modeFromName(name);
    if (!mode || *mode == askMode_) return;
    askMode_ = *mode;
    emit askModeChanged();
    emit changed();
}

void ClipsTabModel::setShowDetails(bool on) {
    if (on == showDetails_) return;
    showDetails_ = on;
    emit showDetailsChanged();
}

void ClipsTabModel::setFocusedClip(const QString& id) {
    // An empty id clears the focus. Only card rows are rebuilt, not the sorted or filtered lists.
    std::optional<QString> focused = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    if (focused == focused_) return;
    focused_ = std::move(focused);
    emit focusChanged();
    refreshCards();
}

void ClipsTabModel::setPreviewing(const QString& id) {
    std::optional<QString> previewing = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    if (previewing == previewing_) return;
    previewing_ = std::move(previewing);
    emit focusChanged();
    refreshCards();
}

void ClipsTabModel::setGridWidth(double width) {
    // Stored without a refresh, since no row depends on the width.
    if (width == gridWidth_) return;
    gridWidth_ = width;
    emit gridWidthChanged();
}

QString ClipsTabModel::confirmDeleteMessage() const {
    // Empty when no delete is pending. A clip that left the plan meanwhile gives an empty quoted
    // name.
    if (!confirmDelete_ || !port_) return {};
    const auto clip = port_->plan().clip(confirmDelete_->toStdString());
    const QString name = clip ? QString::fromStdString(clip->displayTitle()) : QString();
    return QStringLiteral("\u201C") + name +
           QStringLiteral("\u201D comes out of the plan. Its rendered file, if any, stays in the renders folder.");
}

// --- The episode ---------------------------------------------------------------

bool ClipsTabModel::processing() const {
    // A paused episode counts as processing, so the processing face stays on show while paused.
    return port_ && (port_->isTranscribing() || port_->isPlanning() || port_->isPaused());
}
bool ClipsTabModel::planning() const { return port_ && port_->isPlanning(); }
bool ClipsTabModel::paused() const { return port_ && port_->isPaused(); }
QString ClipsTabModel::problem() const { return port_ ? port_->problem().value_or(QString()) : QString(); }
bool ClipsTabModel::hasClips() const { return port_ && !port_->plan().clips.empty(); }
QString ClipsTabModel::agentName() const { return port_ ? displayName(port_->agentKind()) : QString(); }

int ClipsTabModel::skeletonCount() const {
    // No placeholders without a port or while paused. Otherwise it follows the plan's clip count:
    // 6 clips leave remainder 2 and give 2.
    if (!port_ || port_->isPaused()) return 0;
    return ClipGrid::skeletonCount(static_cast<int>(port_->plan().clips.size()));
}

QVariantList ClipsTabModel::filterOptions() const {
    QVariantList options;
    // No segments at all before the plan has clips.
    if (!hasClips()) return options;
    for (const auto& option : ClipGrid::filterOptions(shownLayouts_)) {
        // All's value is the empty key, which setFilterKey reads as no filter.
        const QString value = option.layout ? ClipGrid::layoutKey(*option.layout) : QString();
        options << QVariantMap{{QStringLiteral("value"), value},
                               {QStringLiteral("name"), option.name},
                               {QStringLiteral("count"), option.count},
                               {QStringLiteral("selected"), option.layout == filter_}};
    }
    return options;
}

QVariantList ClipsTabModel::sortOptions() const {
    QVariantList options;
    for (ClipGrid::Sort sort : ClipGrid::allSorts)
        options << QVariantMap{{QStringLiteral("value"), ClipGrid::sortName(sort)},
                               {QStringLiteral("title"), ClipGrid::sortLabel(sort)}};
    return options;
}

QString ClipsTabModel::emptyFilterText() const {
    // Only when a filter is set, the plan has clips and the filter left none visible.
    if (!filter_ || !visible_.empty() || !hasClips()) return {};
    return ClipGrid::emptyFilterText(*filter_);
}

QString ClipsTabModel::emptyText() const {
    return QStringLiteral("Ask ") + agentName() +
           QStringLiteral(" to find them, or drag across the timeline to make your own.");
}

QVariantList ClipsTabModel::workOutProcessingRows() const {
    QVariantList list;
    if (!port_) return list;
    ProcessingRows::Inputs in;
    const auto& info = port_->info();
    in.hasInfo = info.has_value();
    // The source size is only asked for once project info exists.
    in.sourceBytes = in.hasInfo ? port_->sourceBytes() : 0;
    if (info) in.targetCount = info->plan.targetCount;
    const auto& transcript = port_->transcript();
    in.hasTranscript = transcript.has_value();
    if (transcript) {
        in.speakers = static_cast<int>(transcript->speakers.size());
        in.words = static_cast<int>(transcript->words.size());
    }
    in.transcribePhase = port_->transcribePhase();
    in.transcribeProgress = port_->transcribeProgress();
    in.hasProblem = port_->problem().has_value();
    in.paused = port_->isPaused();
    // pausedUntil is filled only when both the outer and inner values are set.
    if (const auto until = port_->pausedUntil(); until && *until) in.pausedUntil = **until;
    in.now = clock_();
    in.planning = port_->isPlanning();
    in.clips = static_cast<int>(port_->plan().clips.size());
    // posterCount_ comes from the last refresh, which fills it before calling this.
    in.posters = posterCount_;
    in.agentName = agentName();
    in.lastActivity = lastActivity();
    // Progress becomes two keys because the map holds no empty optional; hasProgress tells whether
    // progress means anything.
    for (const auto& row : ProcessingRows::rows(in, QLocale()))
        list << QVariantMap{{QStringLiteral("state"), row.state},
                            {QStringLiteral("number"), row.number},
                            {QStringLiteral("title"), row.title},
                            {QStringLiteral("detail"), row.detail},
                            {QStringLiteral("hasProgress"), row.progress.has_value()},
                            {QStringLiteral("progress"), row.progress.value_or(0)},
                            {QStringLiteral("figure"), row.figure}};
    return list;
}

// --- The request bar and the running agent ------------------------------------------

QVariantList ClipsTabModel::askModes() const {
    QVariantList modes;
    for (AskRules::Mode mode : {AskRules::Mode::moments, AskRules::Mode::story})
        modes << QVariantMap{{QStringLiteral("value"), AskRules::modeName(mode)},
                             {QStringLiteral("label"), AskRules::modeLabel(mode)}};
    return modes;
}

QStringList ClipsTabModel::ideas() const {
    // Without a port the ideas are worked out from an empty list.
    return AskRules::ideas(askMode_, port_ ? port_->plan().ideas : std::vector<std::string>{});
}

QString ClipsTabModel::placeholder() const {
    return AskRules::placeholder(askMode_, port_ && !port_->plan().ideas.empty());
}

QString ClipsTabModel::storyText() const { return AskRules::storyExplanation(agentName()); }

AgentRunner* ClipsTabModel::agent() const { return port_ ? port_->agent() : nullptr; }

bool ClipsTabModel::agentRunning() const { return agent() && agent()->isRunning(); }

QString ClipsTabModel::workingTitle() const { return AskRules::workingTitle(agentName()); }

QString ClipsTabModel::workingLine() const { return AskRules::workingLine(lastActivity()); }

bool ClipsTabModel::hasActivity() const { return agent() && !agent()->activity().empty(); }

std::optional<QString> ClipsTabModel::lastActivity() const {
    // The latest activity entry's text; none when there is no runner or no activity yet.
    if (!agent() || agent()->activity().empty()) return std::nullopt;
    return agent()->activity().back().text;
}

// --- The paused banner -------------------------------------------------------------

QString ClipsTabModel::bannerTitle() const { return port_ ? PausedBanner::title(port_->agentKind()) : QString(); }

QString ClipsTabModel::bannerMessage() const {
    if (!port_) return {};
    return PausedBanner::message(port_->pausedUntil(), static_cast<int>(port_->plan().clips.size()), clock_(),
                                 QLocale());
}

QString ClipsTabModel::bannerAction() const {
    return port_ ? PausedBanner::action(port_->agentKind(), port_->agentStates()).label : QString();
}

// --- Actions ---------------------------------------------------------------------------

void ClipsTabModel::sendRequest() {
    if (!port_) return;
    if (agentRunning()) return; // the request waits in the field until the run ends
    const auto request = AskRules::request(askMode_, ask_);
    // AskRules::request gives none for text it will not send, and the field keeps its text then.
    if (!request) return;
    if (request->mode == AskRules::Mode::story)
        port_->requestStoryClip(request->text);
    else
        port_->requestChange(AskRules::momentsChange(request->text));
    // The field is cleared only after the request went to the port.
    setAsk(QString());
}

void ClipsTabModel::applyAskEnvironment() {
    if (!port_) return;
    // qgetenv gives a null array for an unset variable, which is passed as none; a set but empty
    // variable passes an empty string.
    const QByteArray variable = qgetenv("VANTREL_ASK");
    const auto mode = AskRules::modeFromEnvironment(
        port_->isSnapshot(), variable.isNull() ? std::nullopt : std::optional<QString>(QString::fromUtf8(variable)));
    if (mode) setAskModeName(AskRules::modeName(*mode));
}

void ClipsTabModel::stop() {
    if (port_) port_->stopAgent();
}

void ClipsTabModel::planClips() {
    if (port_) port_->planClips();
}

void ClipsTabModel::dismissProblem() {
    if (port_) port_->setProblem(std::nullopt);
}

void ClipsTabModel::bannerPressed() {
    if (!port_) return;
    const auto action = PausedBanner::action(port_->agentKind(), port_->agentStates());
    // The action either plans more clips with the agent it names or resumes the current one.
    if (action.switchTo)
        port_->planMoreClips(*action.switchTo);
    else
        port_->resumeAfterLimit();
}

void ClipsTabModel::pressCard(const QString& clipID) {
    // Focus moves before openRequested, so a handler sees the pressed card focused.
    setFocusedClip(clipID);
    emit openRequested(clipID);
}

void ClipsTabModel::askToDelete(const QString& clipID) {
    // A clip no longer in the plan is not offered for deletion.
    if (!port_ || !port_->plan().clip(clipID.toStdString())) return;
    confirmDelete_ = clipID;
    emit confirmDeleteChanged();
}

void ClipsTabModel::deleteConfirmed() {
    if (!confirmDelete_) return;
    const QString id = *confirmDelete_;
    // The pending id is cleared and announced before the delete. A failure arrives later as the
    // port's problem text.
    confirmDelete_.reset();
    emit confirmDeleteChanged();
    if (port_) port_->deleteClip(id);
    // Focus is dropped, since the focused card may be the deleted one.
    setFocusedClip(QString());
}

void ClipsTabModel::deleteCancelled() {
    if (!confirmDelete_) return;
    confirmDelete_.reset();
    emit confirmDeleteChanged();
}

std::vector<QString> ClipsTabModel::gridIds() const {
    std::vector<QString> ids;
    // While processing, keys walk ordered_ unsorted and unfiltered, as that face shows it;
    // otherwise they walk the sorted, filtered visible_.
    for (const Clip& clip : processing() ? ordered_ : visible_) ids.push_back(QString::fromStdString(clip.id));
    return ids;
}

bool ClipsTabModel::keyPressed(int key, int modifiers, bool typing) {
    const auto which = gridKey(key);
    if (!which || !port_) return false;
    const GridKeys::Press press{*which, (modifiers & Qt::ControlModifier) != 0, typing};
    const GridKeys::Focus focus{focused_, previewing_};
    // Tells GridKeys whether the focused id still names a plan clip.
    const bool inPlan = focused_ && port_->plan().clip(focused_->toStdString()).has_value();
    const auto outcome =
        GridKeys::press(press, gridIds(), processing() ? 4 : columnCount(), focus, inPlan);
    if (!outcome.handled) return false;
    // Focus and preview are taken over only when the outcome changed them, so an unchanged press
    // rebuilds no rows.
    if (outcome.focus != focus) {
        focused_ = outcome.focus.focused;
        previewing_ = outcome.focus.previewing;
        emit focusChanged();
        refreshCards();
    }
    if (outcome.open) emit openRequested(*outcome.open);
    if (outcome.confirmDelete) askToDelete(*outcome.confirmDelete);
    return true;
}

bool ClipsTabModel::isTextItem(QObject* item) const {
    // inherits matches by class name and includes subclasses of either text item.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// --- Working it out ------------------------------------------------------------------------

QVariantMap ClipsTabModel::cardRow(const Clip& clip, int number) {
    const QString id = QString::fromStdString(clip.id);
    ClipCardTexts::Facts facts;
    // Reads the poster held at the last refresh rather than asking the port again, so the card
    // agrees with the layouts counted then.
    if (const auto held = posters_.find(clip.id); held != posters_.end() && held->second) {
        const PosterCache::Poster& poster = *held->second;
        facts.posterLayouts = poster.layouts;
        facts.posterDuration = poster.duration;
    }
    facts.renderProgress = port_->renderProgress(id);
    facts.renderFailure = port_->renderFailure(id);
    facts.rendered = port_->isRendered(id);
    const auto card = ClipCardTexts::card(clip, number, facts);

    QString source;
    if (const auto& info = port_->info()) {
        try {
            source = QUrl::fromLocalFile(QString::fromStdString(ProjectFolder(port_->folder().toStdString())
                                                                    .sourceFile(*info)
                                                                    .string()))
                         .toString();
        } catch (const std::exception&) {
            // A source name that is not a plain file name: no still.
        }
    }
    const QImage poster = posterImages_.value(id);
    // hookScore -1 stands for none. posterKey is the image's cache key, so a new picture gives
    // ClipPosterImage a new key and a repaint. middle is the clip's midpoint: start 10 and end 40
    // give 25.
    return {{QStringLiteral("clipId"), id},
            {QStringLiteral("number"), number},
            {QStringLiteral("title"), card.title},
            {QStringLiteral("hookScore"), clip.hookScore ? *clip.hookScore : -1},
            {QStringLiteral("topChip"), card.topChip ? chipMap(*card.topChip) : QVariant()},
            {QStringLiteral("layoutChip"), chipMap(card.layout)},
            {QStringLiteral("duration"), card.duration},
            {QStringLiteral("centre"), card.centre},
            {QStringLiteral("centreText"), card.centreText},
            {QStringLiteral("rendered"), card.rendered},
            {QStringLiteral("spokenLabel"), card.spokenLabel},
            {QStringLiteral("hasPoster"), !poster.isNull()},
            {QStringLiteral("posterKey"), QString::number(poster.cacheKey())},
            {QStringLiteral("source"), source},
            {QStringLiteral("middle"), (clip.start + clip.end) / 2},
            {QStringLiteral("focused"), focused_ == id},
            {QStringLiteral("previewing"), previewing_ == id}};
}

void ClipsTabModel::refresh() {
    // Without a port every list is emptied and both row models are reset to empty.
    if (!port_) {
        ordered_.clear();
        visible_.clear();
        shownLayouts_.clear();
        posters_.clear();
        posterImages_.clear();
        processingRows_.clear();
        cards_->setRows({});
        processingCards_->setRows({});
        emit changed();
        return;
    }
    ordered_ = port_->orderedClips();
    const std::vector<Clip>& planClips = port_->plan().clips;

    // Every clip counts under the layout its card names.
    // The posters are asked for once per refresh; the cards read what was held then.
    shownLayouts_.clear();
    // The poster maps are rebuilt from scratch, so a clip gone from the plan loses its entry.
    posters_.clear();
    posterImages_.clear();
    posterCount_ = 0;
    std::map<std::string, LayoutMode> shown;
    for (const Clip& clip : planClips) {
        // Asking may queue a draw. The answer is stored per clip id even when none, so cardRow
        // finds what was held at this refresh.
        const auto& poster = posters_[clip.id] = port_->poster(clip);
        if (poster) ++posterCount_;
        if (poster && !poster->image.isNull()) posterImages_.insert(QString::fromStdString(clip.id), poster->image);
        const LayoutMode mode =
            ClipGrid::shownLayout(poster ? std::optional(poster->layouts) : std::nullopt, clip.layout);
        shown[clip.id] = mode;
        shownLayouts_.push_back(mode);
    }
    std::vector<ClipGrid::LaidOutClip> laidOut;
    // Sorting runs before filtering, so the filter keeps the chosen order.
    for (const Clip& clip : ClipGrid::sorted(sort_, ordered_, planClips)) laidOut.push_back({clip, shown[clip.id]});
    visible_ = ClipGrid::visible(laidOut, filter_);
    // Worked out after the loop because the processing rows read posterCount_.
    processingRows_ = workOutProcessingRows();
    refreshCards();
    emit changed();
}

void ClipsTabModel::refreshCards() {
    if (!port_) return;
    // Numbers follow the display order whatever the grid's order.
    std::map<std::string, int> numbers;
    // Numbers count from 1 in display order: the third clip of ordered_ is numbered 3 even when
    // the hook sort puts it first.
    for (std::size_t i = 0; i < ordered_.size(); ++i) numbers[ordered_[i].id] = static_cast<int>(i) + 1;
    auto rowsOf = [&](const std::vector<Clip>& clips) {
        QVariantList rows;
        for (const Clip& clip : clips) {
            const auto found = numbers.find(clip.id);
            // A clip missing from the display order gets number 1.
            rows << cardRow(clip, found == numbers.end() ? 1 : found->second);
        }
        return rows;
    };
    // Only the face on show keeps its cards current.
    if (processing()) {
        processingCards_->setRows(rowsOf(ordered_));
    } else {
        cards_->setRows(rowsOf(visible_));
    }
}

} // namespace vantrel
