/*
 * Turns one clip's posts in the controller's schedule into the panel's properties, and turns each
 * edit into a saved schedule. Nothing is cached: every getter recomputes from posts(), which
 * copies the clip's posts out of the controller's current schedule. Edits go through change(),
 * which copies the schedule, lets a SlotEditorRules function edit the copy, and saves only when
 * that function reports a change. The controller's changed signal is forwarded as this model's
 * changed, so a save makes QML read every property again.
 */
#include "Sending/SlotEditorModel.h"

#include "App/AppModel.h"
#include "Kit/TimeLabels.h"
#include "Model/TextRules.h"
#include "Pipeline/EpisodeController.h"
#include "Sending/SlotEditorRules.h"
#include "Schedule/ScheduleRules.h"

#include <QUuid>

namespace vantrel {
namespace {

// The duration_cast truncates anything finer than a millisecond, so a Date that goes through toQt
// and then fromQt keeps only whole milliseconds.
QDateTime toQt(Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

Date fromQt(const QDateTime& date) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::milliseconds(date.toMSecsSinceEpoch())));
}

// The platform's raw text, the form QML passes back and enumFromText parses again.
QString raw(Platform platform) { return QString::fromUtf8(enumText(platform)); }
QString shownName(Platform platform) { return QString::fromUtf8(displayName(platform)); }

} // namespace

// The default id maker gives an upper-case UUID without braces; tests can swap it through
// setIdMaker.
SlotEditorModel::SlotEditorModel(QObject* parent)
    : QObject(parent), newId_([] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }) {}

SlotEditorModel::~SlotEditorModel() = default;

QObject* SlotEditorModel::controllerObject() const { return controller_.data(); }
EpisodeController* SlotEditorModel::controller() const { return controller_.data(); }

// qobject_cast yields null for anything that is not an EpisodeController, so such an object clears
// the controller. The old connection is dropped first, so a previous controller's changes no
// longer reach this model. changed is emitted even when the new value is null.
void SlotEditorModel::setController(QObject* controller) {
    auto* episode = qobject_cast<EpisodeController*>(controller);
    if (episode == controller_) return;
    disconnect(controllerChanged_);
    controller_ = episode;
    if (episode) controllerChanged_ = connect(episode, &EpisodeController::changed, this, &SlotEditorModel::changed);
    emit changed();
}

void SlotEditorModel::setClipId(const QString& clipId) {
    if (clipId == clipId_) return;
    clipId_ = clipId;
    emit changed();
}

QVariantList SlotEditorModel::accountList() const {
    QVariantList list;
    for (const auto& account : accounts_)
        list.append(QVariantMap{{"id", account.id}, {"platform", raw(account.platform)}, {"name", account.name}});
    return list;
}

// Entries whose platform text doesn't parse are skipped, so the list can come out shorter than the
// list QML handed in.
void SlotEditorModel::setAccountList(const QVariantList& accounts) {
    std::vector<PublisherAccount> list;
    for (const QVariant& entry : accounts) {
        const QVariantMap map = entry.toMap();
        const auto platform = enumFromText<Platform>(map.value("platform").toString().toStdString());
        if (!platform) continue;
        list.push_back({map.value("id").toString(), *platform, map.value("name").toString(), true, std::nullopt});
    }
    setAccounts(std::move(list));
}

// An equal list emits nothing.
void SlotEditorModel::setAccounts(std::vector<PublisherAccount> accounts) {
    if (accounts == accounts_) return;
    accounts_ = std::move(accounts);
    emit changed();
}

QString SlotEditorModel::platformTab() const { return raw(platformTab_); }

// Unknown text or the tab already set is ignored, and the current tab stays.
void SlotEditorModel::setPlatformTab(const QString& rawValue) {
    const auto platform = enumFromText<Platform>(rawValue.toStdString());
    if (!platform || *platform == platformTab_) return;
    platformTab_ = *platform;
    emit changed();
}

// Empty when there is no controller or the plan has no such clip, even if the schedule still holds
// posts for that id. In that case hasPosts is false and change() does nothing.
std::vector<ScheduledPost> SlotEditorModel::posts() const {
    if (!controller_ || !controller_->plan().clip(clipId_.toStdString())) return {};
    return SlotEditorRules::postsOf(controller_->schedule(), clipId_.toStdString());
}

// The stored tab when the clip has a post on that platform, else the first of the clip's sorted
// platforms. Empty only when the clip has no posts.
std::optional<Platform> SlotEditorModel::shownPlatform() const {
    return SlotEditorRules::currentPlatform(posts(), platformTab_);
}

QString SlotEditorModel::heading() const {
    if (!controller_) return {};
    const auto clip = controller_->plan().clip(clipId_.toStdString());
    return clip ? QString::fromStdString(clip->displayTitle()) : QString();
}

// For example "Clip 3 · <duration label> · Rendered"; the number comes from the controller, not
// from the file order.
QString SlotEditorModel::details() const {
    if (!controller_) return {};
    const auto clip = controller_->plan().clip(clipId_.toStdString());
    if (!clip) return {};
    const QString separator = QStringLiteral(" · ");
    return QStringLiteral("Clip ") + QString::number(controller_->number(clipId_)) + separator +
           durationLabel(clip->duration()) + separator +
           (controller_->isRendered(clipId_) ? QStringLiteral("Rendered") : QStringLiteral("Renders when you schedule"));
}

bool SlotEditorModel::editable() const { return SlotEditorRules::isEditable(posts()); }

// The first post's time stands for the whole clip, because setTime moves every post of the clip
// and addAccount copies this time into a new post.
QDateTime SlotEditorModel::at() const {
    const auto list = posts();
    return list.empty() ? QDateTime() : toQt(list.front().at);
}

// Lists every known account, not only those with posts. An account is checked when any post of the
// clip names it, whatever that post's state.
QVariantList SlotEditorModel::accountRows() const {
    const auto list = posts();
    QVariantList rows;
    for (const auto& account : accounts_)
        rows.append(QVariantMap{{"id", account.id},
                                {"name", account.name},
                                {"symbol", symbolName(account.platform)},
                                {"platformName", shownName(account.platform)},
                                {"checked", SlotEditorRules::hasAccount(list, account.id)}});
    return rows;
}

QVariantList SlotEditorModel::platformOptions() const {
    QVariantList options;
    for (const Platform platform : SlotEditorRules::platformsOf(posts()))
        options.append(QVariantMap{{"value", raw(platform)}, {"label", shownName(platform)}});
    return options;
}

QString SlotEditorModel::currentPlatform() const {
    const auto platform = shownPlatform();
    return platform ? raw(*platform) : QString();
}

// Only YouTube posts carry a title.
bool SlotEditorModel::showsTitle() const { return shownPlatform() == Platform::youtube; }

// Always reads the YouTube post, whichever tab is shown; showsTitle decides whether it is visible.
QString SlotEditorModel::titleText() const {
    return SlotEditorRules::shownTitle(posts(), Platform::youtube).value_or(QString());
}

bool SlotEditorModel::titleEditable() const { return SlotEditorRules::takesText(posts(), Platform::youtube); }

QString SlotEditorModel::captionText() const {
    const auto platform = shownPlatform();
    return platform ? SlotEditorRules::shownCaption(posts(), *platform) : QString();
}

bool SlotEditorModel::captionEditable() const {
    const auto platform = shownPlatform();
    return platform && SlotEditorRules::takesText(posts(), *platform);
}

// Counted by characterCount over the caption's UTF-8 bytes, so the count follows that function's
// rule, not QString's length.
int SlotEditorModel::captionCount() const { return int(characterCount(captionText().toStdString())); }

// 0 when the clip has no posts and so no platform is shown.
int SlotEditorModel::captionLimit() const {
    const auto platform = shownPlatform();
    return platform ? vantrel::captionLimit(*platform) : 0;
}

QString SlotEditorModel::error() const { return SlotEditorRules::firstError(posts()).value_or(QString()); }

// An invalid day gives an invalid result, which setSlotTime then ignores. A valid day with an hour
// or minute out of range falls back to midnight of that day.
QDateTime SlotEditorModel::localDateTime(const QDate& day, int hour, int minute) {
    const QTime wanted(hour, minute);
    if (!day.isValid() || !wanted.isValid()) return QDateTime(day, QTime(0, 0));
    // Skipped local times (a clock change) move forward a minute at a time.
    for (int step = 0; step <= 24 * 60; ++step) {
        const QTime time = wanted.addSecs(step * 60);
        // addSecs wraps around at midnight, so a time smaller than the one asked for means the day
        // has run out; the day's midnight is returned then.
        if (step > 0 && time < wanted) break; // past midnight
        // A skipped wall time is caught by comparing the date and time back, not only by isValid.
        // For example, with the clock jumping from 02:00 to 03:00, asking for 02:30 tries 02:30,
        // 02:31 and so on up to 02:59, and returns 03:00, the first time that reads back
        // unchanged.
        const QDateTime candidate(day, time, Qt::LocalTime);
        if (candidate.isValid() && candidate.date() == day && candidate.time() == time) return candidate;
    }
    return QDateTime(day, QTime(0, 0));
}

// Needs a controller and at least one post of the clip. When the edit reports no change, nothing
// is saved.
void SlotEditorModel::change(const std::function<bool(ScheduleFile&)>& edit) {
    if (!controller_ || posts().empty()) return;
    ScheduleFile schedule = controller_->schedule();
    if (!edit(schedule)) return;
    // A failed write still leaves the change in the controller (and on screen).
    controller_->saveSchedule(schedule);
}

void SlotEditorModel::setSlotTime(const QDate& day, int hour, int minute) {
    const QDateTime when = localDateTime(day, hour, minute);
    if (!when.isValid()) return;
    change([&](ScheduleFile& schedule) { return SlotEditorRules::setTime(schedule, clipId_.toStdString(), fromQt(when)); });
}

// A QDate built from impossible parts is invalid, so such a pick changes nothing.
void SlotEditorModel::pickSlotTime(int year, int month, int day, int hour, int minute) {
    setSlotTime(QDate(year, month, day), hour, minute);
}

// Turning an account off removes its posts for the clip. Turning one on needs it in accounts_; an
// unknown id is ignored. The new post takes that platform's texts from the copy and the plan, and
// the raw value of the app's default publisher as provider, empty when there is none.
void SlotEditorModel::setAccount(const QString& accountId, bool on) {
    const std::string clip = clipId_.toStdString();
    if (!on) {
        change([&](ScheduleFile& schedule) { return SlotEditorRules::removeAccount(schedule, clip, accountId); });
        return;
    }
    const auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                      [&](const PublisherAccount& a) { return a.id == accountId; });
    if (account == accounts_.end() || !controller_) return;
    const PostText texts = postTexts(controller_->copy(), controller_->plan(), clip, account->platform);
    const auto service = controller_->app() ? controller_->app()->defaultPublisher() : std::nullopt;
    const QString provider = service ? rawValue(*service) : QString();
    change([&](ScheduleFile& schedule) {
        // newId_ runs only if change() gets as far as calling the edit, so no id is made for an
        // edit that is refused.
        return SlotEditorRules::addAccount(schedule, clip, *account, provider, texts, newId_());
    });
}

// platformTab_ is not set here; the owner stores the choice and writes it back through
// platformTab. Unknown text emits nothing.
void SlotEditorModel::choosePlatform(const QString& rawValue) {
    if (enumFromText<Platform>(rawValue.toStdString())) emit platformTabChosen(rawValue);
}

void SlotEditorModel::setTitle(const QString& text) {
    change([&](ScheduleFile& schedule) { return SlotEditorRules::setTitle(schedule, clipId_.toStdString(), text); });
}

// The caption goes to the posts of the platform now shown, which may differ from the stored tab
// when the clip has no post on that tab.
void SlotEditorModel::setCaption(const QString& text) {
    const auto platform = shownPlatform();
    if (!platform) return;
    change([&](ScheduleFile& schedule) {
        return SlotEditorRules::setCaption(schedule, clipId_.toStdString(), *platform, text);
    });
}

// Only draft and failed posts go, so a clip with scheduled or posted posts stays on the schedule
// with those.
void SlotEditorModel::removeFromSchedule() {
    change([&](ScheduleFile& schedule) { return SlotEditorRules::removeFromSchedule(schedule, clipId_.toStdString()); });
}

} // namespace vantrel
