/*
 * Backs the Schedule tab: it turns the episode controller's schedule, clip plan and posting plan
 * into rows, cells and columns for the views, and writes placements back through the controller's
 * saveSchedule. Publishers come from the injected effects or, without an override, from the app
 * model's defaults and the session keyring. Showing the tab starts a watch that loads the default
 * service's accounts and runs status rounds on a single-shot timer, each in the background. Each
 * watch has a number and its own stop source, so hiding, quitting or swapping models ends work in
 * flight and drops late answers. Every state change goes through touch(), which bumps the revision
 * and emits changed.
 */
#include "Schedule/ScheduleTabModel.h"

#include "App/AgentKind.h"
#include "App/AppModel.h"
#include "Kit/TimeLabels.h"
#include "Pipeline/AgentPrompts.h"
#include "Pipeline/EpisodeController.h"
#include "Publishing/PublisherFactory.h"
#include "Sending/ScheduleSender.h"
#include "Sending/SendRules.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace vantrel {

namespace {

// Reads the std::string as UTF-8; used wherever model text reaches the views.
QString scheduleTabText(const std::string& text) { return QString::fromStdString(text); }

// The spoken state for accessible names: a post still uploading reads as "Draft", the same as a
// draft, and a value outside the enum gives an empty string.
QString stateWord(ScheduledPost::State state) {
    switch (state) {
    case ScheduledPost::State::scheduled: return QStringLiteral("Scheduled");
    case ScheduledPost::State::posted: return QStringLiteral("Posted");
    case ScheduledPost::State::failed: return QStringLiteral("Failed");
    case ScheduledPost::State::draft:
    case ScheduledPost::State::uploading: return QStringLiteral("Draft");
    }
    return {};
}

// The colour group of an event: scheduled and posted both count as "done", while draft and
// uploading both count as "waiting".
QString stateGroup(ScheduledPost::State state) {
    switch (state) {
    case ScheduledPost::State::scheduled:
    case ScheduledPost::State::posted: return QStringLiteral("done");
    case ScheduledPost::State::failed: return QStringLiteral("failed");
    case ScheduledPost::State::draft:
    case ScheduledPost::State::uploading: return QStringLiteral("waiting");
    }
    return {};
}

// A PublisherError carries its own message for the user; any other exception falls back to what().
QString errorText(const std::exception& error) {
    if (const auto* service = dynamic_cast<const PublisherError*>(&error)) return service->message();
    return QString::fromUtf8(error.what());
}

} // namespace

// Single-shot so the next round is armed only once the previous one has finished, and rounds never
// overlap.
ScheduleTabModel::ScheduleTabModel(QObject* parent) : QObject(parent) {
    pollTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { pollStatuses(); });
    // Keys arrive from the keyring after the tab is built: it connects then.
    connect(PublisherFactory::sessionKeys().get(), &SessionKeyStore::keyChanged, this, [this](const QString& account) {
        // With an injected publisher the keyring plays no part, so key changes are ignored.
        if (effects_.publisher) return;
        refresh();
        const auto kind = defaultKind();
        // Accounts are reloaded only when the arriving key belongs to the default service and the
        // tab is on screen.
        if (shown_ && kind && rawValue(*kind) == account) loadAccounts();
    });
    // An empty set of effects still gets the default clock and id maker, a week start and a first
    // refresh.
    setEffects({});
    // Questions to the services end at quit rather than hold the process.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            // Bumping the watch makes any pending status answers fail their watch check, so they
            // are dropped.
            ++watch_;
            stop_.request_stop();
            pollTimer_.stop();
        });
}

// Background jobs hold tokens from this source, so they can stop early once the model is gone.
ScheduleTabModel::~ScheduleTabModel() { stop_.request_stop(); }

void ScheduleTabModel::setEffects(ScheduleEffects effects) {
    // Fills only the missing hooks: an injected clock or id maker is kept.
    if (!effects.now) effects.now = [] { return QDateTime::currentDateTime(); };
    if (!effects.newId) effects.newId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    effects_ = std::move(effects);
    // The shown week is reset to the one holding the new clock's now.
    weekStart_ = initialWeekStart(effects_.now(), effects_.calendar);
    refresh();
}

AppModel* ScheduleTabModel::appModel() const { return app_; }

EpisodeController* ScheduleTabModel::controller() const { return controller_; }

QObject* ScheduleTabModel::appModelObject() const { return app_; }

void ScheduleTabModel::setAppModelObject(QObject* model) {
    // Anything other than an AppModel becomes null, which unhooks the tab.
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    // The old model's signal must not keep calling refresh once it is replaced.
    disconnect(publisherChanged_);
    app_ = app;
    if (app_)
        publisherChanged_ = connect(app_, &AppModel::defaultPublisherChanged, this, &ScheduleTabModel::refresh);
    emit appModelChanged();
    // The views may show the tab before they hand it its models.
    if (shown_)
        restartWatch();
    else
        refresh();
}

QObject* ScheduleTabModel::controllerObject() const { return controller_; }

// Same pattern as the app model: a repeated object is a no-op, and a swap drops all three old
// connections before making new ones.
void ScheduleTabModel::setControllerObject(QObject* object) {
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(controllerChanged_);
    disconnect(agentChanged_);
    disconnect(senderChanged_);
    controller_ = controller;
    // The sender is looked up from the controller, so it follows the controller rather than the
    // tab.
    sender_ = controller_ ? ScheduleSender::of(controller_) : nullptr;
    if (controller_) {
        controllerChanged_ = connect(controller_, &EpisodeController::changed, this, &ScheduleTabModel::touch);
        if (controller_->agent())
            agentChanged_ = connect(controller_->agent(), &AgentRunner::isRunningChanged, this, &ScheduleTabModel::touch);
    }
    if (sender_) {
        senderChanged_ = connect(sender_, &ScheduleSender::changed, this, &ScheduleTabModel::followSender);
        // Copies the sender's current state right away instead of waiting for its next change.
        followSender();
    }
    emit controllerChanged();
    // restartWatch refreshes on its own, so the plain touch is needed only while hidden.
    if (shown_)
        restartWatch();
    else
        touch();
}

std::shared_ptr<Publisher> ScheduleTabModel::publisherFor(PublisherKind kind) const {
    // The override wins for every kind, even before any app model is set.
    if (effects_.publisher) return effects_.publisher(kind);
    if (!app_) return nullptr;
    // Never waits for the keyring: a key not read yet counts as none until it arrives.
    return PublisherFactory::knownPublisher(kind, app_->defaults());
}

std::optional<PublisherKind> ScheduleTabModel::defaultKind() const {
    return app_ ? app_->defaultPublisher() : std::nullopt;
}

// Recomputes whether the default service has a publisher, and the switch menu, which lists
// publora, uploadpost and postiz in that order but only those that currently yield a publisher.
void ScheduleTabModel::refresh() {
    const auto kind = defaultKind();
    connected_ = kind && publisherFor(*kind) != nullptr;
    menuItems_.clear();
    for (const PublisherKind candidate : {PublisherKind::publora, PublisherKind::uploadpost, PublisherKind::postiz})
        if (publisherFor(candidate))
            menuItems_.append(QVariantMap{{"kind", rawValue(candidate)}, {"name", displayName(candidate)}});
    touch();
}

// --- Showing and the watch -----------------------------------------------------

void ScheduleTabModel::setShown(bool shown) {
    // Both showing and hiding restart the watch; hiding ends it without starting a new one.
    if (shown == shown_) return;
    shown_ = shown;
    restartWatch();
    emit shownChanged();
}

void ScheduleTabModel::restartWatch() {
    // Stops the old watch first: the new number outdates answers in flight and the stop request
    // reaches their workers.
    ++watch_;
    stop_.request_stop();
    pollTimer_.stop();
    if (!shown_) return;
    // A stop source stays stopped once requested, so a fresh one is needed before the loads below
    // take their tokens.
    stop_ = std::stop_source();
    refresh();
    loadAccounts();
    pollStatuses();
}

void ScheduleTabModel::armPoll() {
    // A negative interval is treated as zero; a hidden tab arms nothing, and the watch stops
    // there.
    if (shown_) pollTimer_.start(std::max(0, effects_.pollIntervalMs));
}

// Does nothing without a default service or a publisher for it; the list arrives through a watcher
// owned by the model.
void ScheduleTabModel::loadAccounts() {
    const auto kind = defaultKind();
    if (!kind) return;
    std::shared_ptr<Publisher> publisher = publisherFor(*kind);
    if (!publisher) return;
    struct Loaded {
        std::vector<PublisherAccount> accounts;
        std::optional<QString> error;
    };
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Loaded loaded = watcher->result();
        // On failure the previous accounts and targets stay and only the error is set.
        if (loaded.error) {
            accountError_ = loaded.error;
        } else {
            // On success every healthy account becomes a target again, so toggles made before this
            // load are replaced.
            accounts_.clear();
            targets_.clear();
            accountsLoaded_ = true;
            for (const PublisherAccount& account : loaded.accounts)
                if (account.healthy) {
                    accounts_.push_back(account);
                    targets_.insert(account.id);
                }
            accountError_.reset();
        }
        touch();
    });
    // The worker gets copies of the publisher pointer and the token, so both live as long as it
    // runs.
    const std::stop_token stop = stop_.get_token();
    watcher->setFuture(QtConcurrent::run([publisher, stop]() -> Loaded {
        try {
            return {publisher->accounts(stop), std::nullopt};
        } catch (const std::exception& error) {
            return {{}, errorText(error)};
        }
    }));
}

void ScheduleTabModel::pollStatuses(std::function<void()> done) {
    // Remembered so answers that come back under a later watch can be told apart.
    const int watch = watch_;
    struct Job {
        PublisherKind kind;
        std::shared_ptr<Publisher> publisher;
        QStringList ids;
    };
    std::vector<Job> jobs;
    if (controller_)
        for (const auto& [kind, ids] : statusQueries(controller_->schedule()))
            if (auto publisher = publisherFor(kind)) jobs.push_back({kind, std::move(publisher), ids});
    if (jobs.empty()) {
        // With nothing to ask, `done` runs at once and the next round is armed.
        if (done) done();
        armPoll();
        return;
    }
    auto* watcher = new QFutureWatcher<std::vector<StatusAnswer>>(this);
    connect(watcher, &QFutureWatcher<std::vector<StatusAnswer>>::finished, this, [this, watcher, watch, done] {
        watcher->deleteLater();
        // A stale round neither applies its answers nor calls `done` nor rearms: the newer watch
        // runs its own rounds.
        if (watch != watch_) return;
        applyAnswers(watcher->result());
        if (done) done();
        armPoll();
    });
    const std::stop_token stop = stop_.get_token();
    watcher->setFuture(QtConcurrent::run([jobs, stop]() {
        std::vector<StatusAnswer> answers;
        for (const Job& job : jobs)
            for (const QString& id : job.ids) {
                // Returns the answers gathered so far, so a stop mid-round still yields a partial
                // list.
                if (stop.stop_requested()) return answers;
                try {
                    answers.push_back({job.kind, id, job.publisher->status(id, stop)});
                } catch (const std::exception&) {
                    // Asked again in the next round.
                }
            }
        return answers;
    }));
}

void ScheduleTabModel::applyAnswers(const std::vector<StatusAnswer>& answers) {
    // With no answers the schedule is not saved at all.
    if (!controller_ || answers.empty()) return;
    // The schedule as it is now: edits made while the questions were out stay.
    ScheduleFile schedule = controller_->schedule();
    // All answers are applied to one copy, and the result is saved once.
    for (const StatusAnswer& answer : answers) applyStatus(schedule, answer.kind, answer.postId, answer.status);
    controller_->saveSchedule(schedule);
}

// --- State ------------------------------------------------------------------------

void ScheduleTabModel::setSelected(std::optional<QString> clipId) {
    // An empty id from the views means no selection, so "" and nullopt compare equal here.
    if (clipId && clipId->isEmpty()) clipId.reset();
    if (clipId == selected_) return;
    selected_ = std::move(clipId);
    touch();
}

void ScheduleTabModel::setSelectedText(const QString& clipId) { setSelected(clipId); }

void ScheduleTabModel::setPlatformTab(Platform platform) {
    if (platform == platformTab_) return;
    platformTab_ = platform;
    touch();
}

QString ScheduleTabModel::platformTabText() const { return scheduleTabText(std::string(enumText(platformTab_))); }

void ScheduleTabModel::setPlatformTabText(const QString& raw) {
    // Text matching no platform leaves the tab as it was.
    for (const auto& [platform, text] : EnumText<Platform>::cases)
        if (raw.toStdString() == text) setPlatformTab(platform);
}

void ScheduleTabModel::setSending(bool sending) {
    if (sending == sending_) return;
    sending_ = sending;
    touch();
}

void ScheduleTabModel::setSendProgress(const QString& progress) {
    if (progress == sendProgress_) return;
    sendProgress_ = progress;
    touch();
}

void ScheduleTabModel::setMessage(std::optional<QString> message) {
    // An empty message is the same as none, so the views can clear the toast with "".
    if (message && message->isEmpty()) message.reset();
    if (message == message_) return;
    message_ = std::move(message);
    touch();
}

void ScheduleTabModel::setMessageText(const QString& message) { setMessage(message); }

void ScheduleTabModel::followSender() {
    if (!sender_) return;
    // The clip count has no setter of its own, so it is compared and touched here.
    if (sendClipCount_ != sender_->sendClipCount()) {
        sendClipCount_ = sender_->sendClipCount();
        touch();
    }
    setSending(sender_->sending());
    setSendProgress(sender_->sendProgress());
    if (const std::optional<QString> notice = sender_->message()) {
        // Taken once: the toast clears the tab's copy after its time.
        sender_->setMessage(std::nullopt);
        setMessage(notice);
    }
}

void ScheduleTabModel::scheduleTapped() {
    // Before the tab's list has come, the send asks the service itself.
    if (sender_) sender_->scheduleTapped(accountsLoaded_ ? ScheduleSender::Accounts(accounts_) : std::nullopt);
}

QVariantList ScheduleTabModel::accountRows() const {
    QVariantList rows;
    for (const PublisherAccount& account : accounts_) {
        const bool on = targets_.contains(account.id);
        // The tooltip tells what a click will do: for example, a target account named Main on
        // TikTok reads "New clips go to Main on …. Click to leave it out.".
        const QString tooltip = on ? QStringLiteral("New clips go to ") + account.name + QStringLiteral(" on ") +
                                         scheduleTabText(std::string(displayName(account.platform))) +
                                         QStringLiteral(". Click to leave it out.")
                                   : QStringLiteral("Click to post new clips to ") + account.name +
                                         QStringLiteral(" too.");
        rows.append(QVariantMap{{"id", account.id},
                                {"name", account.name},
                                {"platform", scheduleTabText(std::string(enumText(account.platform)))},
                                {"symbol", symbolName(account.platform)},
                                {"on", on},
                                {"tooltip", tooltip}});
    }
    return rows;
}

QStringList ScheduleTabModel::targetList() const {
    // Sorted because QSet iteration order isn't stable, which keeps the list the same between
    // reads.
    QStringList list(targets_.begin(), targets_.end());
    list.sort();
    return list;
}

// --- Derived --------------------------------------------------------------------

std::vector<QDateTime> ScheduleTabModel::days() const { return weekDays(weekStart_, effects_.calendar); }

std::vector<ScheduleSlot> ScheduleTabModel::scheduleSlots() const {
    // The slots are read in the calendar's zone; without a controller there are none.
    return controller_ ? slotsOf(controller_->schedule(), effects_.calendar.zone) : std::vector<ScheduleSlot>{};
}

std::vector<int> ScheduleTabModel::hours() const { return shownHours(scheduleSlots(), days(), effects_.calendar); }

int ScheduleTabModel::rowHourOf(const QDateTime& at) const { return rowHour(at, hours(), effects_.calendar); }

PostText ScheduleTabModel::postText(const std::string& clipId, Platform platform) const {
    if (!controller_) return {};
    return postTexts(controller_->copy(), controller_->plan(), clipId, platform);
}

std::vector<Clip> ScheduleTabModel::unscheduled() const {
    if (!controller_) return {};
    return unscheduledClips(controller_->orderedClips(), controller_->schedule());
}

QString ScheduleTabModel::weekLabelText() const { return weekLabel(days(), effects_.calendar); }

// The index is the dayIndex that cellEvents, cellKeyAt and dropClips take; today is judged by the
// injected clock in the calendar's day.
QVariantList ScheduleTabModel::dayRows() const {
    QVariantList rows;
    const QDate today = effects_.calendar.dayOf(effects_.now());
    const ScheduleCalendar& calendar = effects_.calendar;
    int index = 0;
    for (const QDateTime& day : days()) {
        const QDate date = calendar.dayOf(day);
        rows.append(QVariantMap{{"index", index++},
                                {"weekday", weekdayLabel(day, calendar)},
                                {"dayNumber", calendar.locale.toString(date, QStringLiteral("d"))},
                                {"today", date == today}});
    }
    return rows;
}

QVariantList ScheduleTabModel::hourRows() const {
    QVariantList rows;
    for (const int hour : hours()) rows.append(hour);
    return rows;
}

QVariantList ScheduleTabModel::trayRows() const {
    QVariantList rows;
    for (const Clip& clip : unscheduled()) {
        QString detail = durationLabel(clip.duration());
        // A clip with a hook score of 8 gets "Hook 8 · " put before its duration label.
        if (clip.hookScore) detail = QStringLiteral("Hook %1 · ").arg(*clip.hookScore) + detail;
        rows.append(QVariantMap{{"clipId", scheduleTabText(clip.id)}, {"title", scheduleTabText(clip.displayTitle())}, {"detail", detail}});
    }
    return rows;
}

QString ScheduleTabModel::trayAction() const {
    // An empty tray shows no button; an existing plan offers "usePlan" even while the agent runs,
    // otherwise planning or suggest depends on the planner skill.
    if (unscheduled().empty()) return {};
    if (controller_ && controller_->postingPlan()) return QStringLiteral("usePlan");
    return planning() ? QStringLiteral("planning") : QStringLiteral("suggest");
}

QString ScheduleTabModel::trayActionText() const {
    const QString action = trayAction();
    // The text follows the action; an empty action gives empty text.
    if (action == QLatin1String("usePlan")) return QStringLiteral("Use ") + agentName() + QStringLiteral("'s plan");
    if (action == QLatin1String("planning")) return QStringLiteral("Planning");
    if (action == QLatin1String("suggest")) return QStringLiteral("Suggest a plan");
    return {};
}

QStringList ScheduleTabModel::sendClipIds() const {
    return controller_ ? SendRules::pendingClipIds(controller_->schedule()) : QStringList{};
}

int ScheduleTabModel::sendAccounts() const {
    return controller_ ? SendRules::accountCount(controller_->schedule(), sendClipIds()) : 0;
}

int ScheduleTabModel::sendButtonCount() const {
    // The rule takes both the sender's clip count and the count pending now, together with whether
    // a send is running.
    return SendRules::buttonCount(sending_, sendClipCount_, int(sendClipIds().size()));
}

QString ScheduleTabModel::sendError() const {
    return controller_ ? SendRules::firstProblem(controller_->schedule()).value_or(QString()) : QString();
}

QString ScheduleTabModel::timeZoneId() const { return QString::fromUtf8(effects_.calendar.zone.id()); }

QString ScheduleTabModel::publisherName() const {
    const auto kind = defaultKind();
    return kind ? displayName(*kind) : QStringLiteral("Publisher");
}

QString ScheduleTabModel::agentName() const {
    return controller_ ? displayName(controller_->agentKind()) : displayName(AgentKind::claude);
}

bool ScheduleTabModel::agentRunning() const { return controller_ && controller_->agent() && controller_->agent()->isRunning(); }

bool ScheduleTabModel::planning() const {
    // Only the posting-planner skill counts; another running skill is not planning.
    if (!agentRunning()) return false;
    const auto& current = controller_->agent()->current();
    return current && scheduleTabText(current->skill) == AgentPrompts::postingPlanner;
}

bool ScheduleTabModel::hasPlan() const { return controller_ && controller_->postingPlan().has_value(); }

bool ScheduleTabModel::hasPlanPosts() const { return hasPlan() && !controller_->postingPlan()->posts.empty(); }

QString ScheduleTabModel::planButtonText() const {
    return hasPlan() ? QStringLiteral("Plan again") : QStringLiteral("Plan the week");
}

QVariantList ScheduleTabModel::planColumns() const {
    QVariantList columns;
    if (!hasPlan()) return columns;
    const PostingPlan& plan = *controller_->postingPlan();
    const ScheduleCalendar& calendar = effects_.calendar;
    // Columns start at the plan's start, or today when it has none; a day whose date can't be
    // added falls back to the start date.
    const QDateTime start = planStart(plan, calendar).value_or(effects_.now());
    for (int i = 0; i < planColumnCount(plan); ++i) {
        const QDateTime day = calendar.addDays(start, i).value_or(start);
        QVariantList cards;
        for (const PostingPlan::Post& post : plan.posts) {
            // A post with a day index beyond the column count never gets a card.
            if (post.day != i) continue;
            const auto clip = controller_->plan().clip(post.clip);
            // A post whose clip the plan doesn't hold is left out.
            if (!clip) continue;
            QStringList names;
            for (const Platform platform : post.platforms) names << scheduleTabText(std::string(displayName(platform)));
            const QString time = scheduleTabText(post.time);
            cards.append(QVariantMap{
                {"clipId", scheduleTabText(post.clip)},
                {"title", scheduleTabText(clip->displayTitle())},
                {"line", time + QStringLiteral(" · ") + names.join(QStringLiteral(", "))},
                {"note", post.note ? scheduleTabText(*post.note) : QString()},
                {"problem", isPlanTime(time) ? QString()
                                             : QStringLiteral("This time isn't written like 18:30, so the plan "
                                                              "won't place this post.")}});
        }
        columns.append(QVariantMap{{"weekday", weekdayLabel(day, calendar)},
                                   {"dayNumber", calendar.locale.toString(calendar.dayOf(day), QStringLiteral("d"))},
                                   {"cards", cards}});
    }
    return columns;
}

// The last argument is ignored; an out-of-range day gives an empty list.
QVariantList ScheduleTabModel::cellEvents(int dayIndex, int hour, int) const {
    QVariantList events;
    const std::vector<QDateTime> shownDays = days();
    if (dayIndex < 0 || dayIndex >= int(shownDays.size())) return events;
    const ScheduleCalendar& calendar = effects_.calendar;
    for (const ScheduleSlot& slot : cellSlots(scheduleSlots(), shownDays[std::size_t(dayIndex)], hour, hours(), calendar)) {
        // When the plan has no such clip the title falls back to the clip id, but the accessible
        // name begins with an empty title.
        const auto clip = controller_ ? controller_->plan().clip(slot.clipId) : std::nullopt;
        const QString title = clip ? scheduleTabText(clip->displayTitle()) : scheduleTabText(slot.clipId);
        QStringList symbols;
        for (const Platform platform : slot.platforms) symbols << symbolName(platform);
        // Failed, draft and uploading slots get no word; an unknown slot overrides both word and
        // group.
        const QString word = slot.state == ScheduledPost::State::posted      ? QStringLiteral("Posted")
                             : slot.state == ScheduledPost::State::scheduled ? QStringLiteral("Scheduled")
                                                                             : QString();
        events.append(QVariantMap{
            {"clipId", scheduleTabText(slot.clipId)},
            {"title", title},
            {"time", eventTimeLabel(slot.at, calendar)},
            {"state", scheduleTabText(std::string(enumText(slot.state)))},
            {"group", slot.unknown ? QStringLiteral("unknown") : stateGroup(slot.state)},
            {"word", slot.unknown ? QStringLiteral("Unknown") : word},
            {"symbols", symbols},
            {"accessibleName", (clip ? scheduleTabText(clip->displayTitle()) : QString()) + QStringLiteral(", ") +
                                   (slot.unknown ? QStringLiteral("Upload state unknown") : stateWord(slot.state))},
            {"selected", selected_ && *selected_ == scheduleTabText(slot.clipId)}});
    }
    return events;
}

QStringList ScheduleTabModel::cellClipIds(int dayIndex, int hour, int) const {
    QStringList ids;
    // Derived from cellEvents, so the ids come in the same order as the events.
    for (const QVariant& event : cellEvents(dayIndex, hour)) ids << event.toMap().value(QStringLiteral("clipId")).toString();
    return ids;
}

QVariantMap ScheduleTabModel::cellEvent(int dayIndex, int hour, const QString& clipId, int) const {
    for (const QVariant& event : cellEvents(dayIndex, hour)) {
        QVariantMap map = event.toMap();
        // Returns the first event with that clip id.
        if (map.value(QStringLiteral("clipId")).toString() == clipId) return map;
    }
    return {};
}

QString ScheduleTabModel::cellKeyAt(int dayIndex, int hour, int) const {
    const std::vector<QDateTime> shownDays = days();
    if (dayIndex < 0 || dayIndex >= int(shownDays.size())) return {};
    // Out-of-range days give an empty key rather than a key for another day.
    return cellKey(shownDays[std::size_t(dayIndex)], hour);
}

// --- Actions ------------------------------------------------------------------------

void ScheduleTabModel::shiftWeek(int weeks) {
    const QDateTime next = shiftedWeek(weekStart_, weeks, effects_.calendar);
    // A shift that lands on the same week, such as zero weeks, changes nothing and emits nothing.
    if (next == weekStart_) return;
    weekStart_ = next;
    touch();
}

void ScheduleTabModel::toggleTarget(const QString& accountId) {
    // remove() reports whether the id was there; when it wasn't, it is added, so one call flips
    // the account.
    if (!targets_.remove(accountId)) targets_.insert(accountId);
    touch();
}

void ScheduleTabModel::place(const std::string& clipId, const QDateTime& day, const QString& time,
                             const std::optional<std::vector<Platform>>& platforms) {
    const auto kind = defaultKind();
    if (!kind || !controller_) return;
    // The context carries the loaded accounts and chosen targets, which decide which drafts the
    // placement makes.
    const PlaceContext context{*kind, accounts_, targets_, effects_.calendar, effects_.newId};
    const auto next = placed(controller_->schedule(), controller_->plan(), controller_->copy(), context, clipId, day,
                             time, platforms);
    // When the rules refuse the placement nothing is saved and the selection stays.
    if (!next) return;
    controller_->saveSchedule(*next);
    setSelected(scheduleTabText(clipId));
}

void ScheduleTabModel::placeClip(const QString& clipId, const QDateTime& day, const QString& time,
                                 const QStringList& platforms) {
    std::optional<std::vector<Platform>> chosen;
    // An empty list means any platform; a non-empty list yields a set even if none of its texts
    // match a platform, since unknown texts are skipped.
    if (!platforms.isEmpty()) {
        chosen.emplace();
        for (const QString& raw : platforms)
            for (const auto& [platform, text] : EnumText<Platform>::cases)
                if (raw.toStdString() == text) chosen->push_back(platform);
    }
    place(clipId.toStdString(), day, time, chosen);
}

void ScheduleTabModel::fillWeek() {
    const QDate today = effects_.calendar.dayOf(effects_.now());
    // The free days are worked out once, before any clip is placed.
    const auto free = freeDays(days(), today, scheduleSlots(), effects_.calendar);
    for (const auto& [clipId, day] : fillWeekPlacements(unscheduled(), free))
        place(clipId, day, QStringLiteral("09:00"), std::nullopt);
}

void ScheduleTabModel::applyPlan() {
    if (!controller_ || !controller_->postingPlan()) return;
    // A copy of the plan, so the loop reads the same posts while each place() saves a new
    // schedule.
    const PostingPlan plan = *controller_->postingPlan();
    const auto start = planStart(plan, effects_.calendar);
    if (!start) return;
    QStringList unreadable;
    for (const PostingPlan::Post& post : plan.posts) {
        // The tray is read again for each post: once one post of a clip places it, later posts of
        // that clip are skipped.
        const auto tray = unscheduled();
        if (std::none_of(tray.begin(), tray.end(), [&](const Clip& clip) { return clip.id == post.clip; })) continue;
        // The agent writes these times; one that isn't hours and minutes is
        // not guessed at.
        if (!isPlanTime(scheduleTabText(post.time))) {
            unreadable << scheduleTabText(post.time);
            continue;
        }
        // A post's day counts from the plan's start, so day 2 of a plan starting Monday lands on
        // Wednesday.
        const QDateTime day = effects_.calendar.addDays(*start, post.day).value_or(*start);
        place(post.clip, day, scheduleTabText(post.time), post.platforms);
    }
    // Afterwards the calendar moves to the week of the plan's start so the placed clips can be
    // seen.
    const QDateTime week = effects_.calendar.startOfWeek(*start);
    if (week.isValid() && week != weekStart_) {
        weekStart_ = week;
        touch();
    }
    if (!unreadable.isEmpty())
        setMessage(QStringLiteral("The plan's time \"%1\" isn't like 18:30, so that clip stays in the tray.")
                       .arg(unreadable.first()));
}

void ScheduleTabModel::suggestPlan() {
    if (!controller_ || agentRunning()) return;
    std::vector<Platform> platforms;
    // Each platform of the loaded accounts is listed once; before any accounts load the list is
    // empty.
    for (const PublisherAccount& account : accounts_)
        if (std::find(platforms.begin(), platforms.end(), account.platform) == platforms.end())
            platforms.push_back(account.platform);
    // Sorted so the same accounts always give the planner the same order.
    std::sort(platforms.begin(), platforms.end(), platformRawValueOrder);
    controller_->planPosting(effects_.calendar.dayOf(weekStart_), platforms);
}

void ScheduleTabModel::planWeek() {
    if (!controller_) return;
    // Each refusal leaves a toast and starts nothing.
    if (controller_->plan().clips.empty()) {
        setMessage(QStringLiteral("Find clips first, then plan when to post them."));
        return;
    }
    if (agentRunning()) {
        setMessage(agentName() + QStringLiteral(" is busy. Try again when it's done."));
        return;
    }
    setMessage(std::nullopt);
    // Unlike suggestPlan, this always asks for these three platforms, whatever accounts are
    // connected.
    controller_->planPosting(effects_.calendar.dayOf(weekStart_),
                             {Platform::tiktok, Platform::instagram, Platform::youtube});
}

bool ScheduleTabModel::dropClips(const QStringList& clipIds, int dayIndex, int hour) {
    const std::vector<QDateTime> shownDays = days();
    // An out-of-range day places nothing, yet the highlight still clears and a non-empty list
    // still returns true.
    if (dayIndex >= 0 && dayIndex < int(shownDays.size()))
        for (const QString& clipId : clipIds)
            place(clipId.toStdString(), shownDays[std::size_t(dayIndex)], dropTime(hour), std::nullopt);
    if (dropCell_) {
        dropCell_.reset();
        touch();
    }
    return !clipIds.isEmpty();
}

void ScheduleTabModel::dropTargeted(bool entered, const QString& key) {
    // The rule decides the new highlighted cell from the old one, the enter or leave, and the key.
    const auto next = dropCellAfter(dropCell_, entered, key);
    if (next == dropCell_) return;
    dropCell_ = next;
    touch();
}

void ScheduleTabModel::choosePublisher(const QString& kindRaw) {
    // Unknown text or no app model leaves the service as it was.
    const auto kind = publisherKindFromRaw(kindRaw);
    if (!kind || !app_) return;
    app_->setDefaultPublisher(*kind);
    // Refreshes and loads accounts right away, even while hidden, so the new service's accounts
    // are ready.
    refresh();
    loadAccounts();
}

void ScheduleTabModel::openIntegrations() {
    if (app_) app_->setSelection(SidebarItem{SidebarItem::Kind::integrations, {}});
}

void ScheduleTabModel::openSlot(const QString& clipId) {
    // Selected before the signal, so the slot editor already sees this clip as selected.
    setSelected(clipId);
    emit slotEditorRequested(clipId);
}

} // namespace vantrel
