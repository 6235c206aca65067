// The schedule tab's model over a real episode folder, with a fixed clock,
// London's calendar and fake services: placing clips by a drop, "Fill week"
// and the agent's plan, loading the accounts, the posting plan's columns, and
// the rounds of status questions while the tab is shown.

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"

#include "App/AppModel.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Project/ProjectFolder.h"
#include "Schedule/ScheduleTabModel.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <mutex>

using namespace vantrel;
using vantrel::test::qpath;
using State = ScheduledPost::State;
namespace fs = std::filesystem;

namespace {

// The same London calendar the tab gets through its effects, so postSummary prints the times the
// tab placed.
const ScheduleCalendar tabLondon{QTimeZone(QByteArray("Europe/London")), QLocale(QLocale::English, QLocale::UnitedKingdom)};

// Builds a London wall-clock time in 2025 from month, day, hour and minute.
QDateTime tabTime(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute), tabLondon.zone);
}

// Lists the accounts it is given (or fails), and answers status questions
// from a table; an id not in the table fails like a dropped connection.
class TabPublisher : public Publisher {
public:
    explicit TabPublisher(PublisherKind kind) : kind_(kind) {}
    PublisherKind kind() const override { return kind_; }
    // When failure is set, every account load throws with that text; otherwise it returns list as
    // set by the test.
    std::vector<PublisherAccount> accounts(std::stop_token) const override {
        if (failure) throw PublisherError(*failure);
        return list;
    }
    PublishResult publish(const PublishRequest&, std::stop_token) const override { return {}; }
    // Every asked id is recorded before answering, so askedIds counts failed attempts too. An id
    // missing from answers throws a plain runtime_error, not a PublisherError.
    PublishStatus status(const QString& postID, std::stop_token) const override {
        // The lock guards asked, which the test reads through askedIds while status calls may run
        // on another thread.
        std::lock_guard lock(mutex);
        asked << postID;
        if (!answers.contains(postID)) throw std::runtime_error("The network connection was lost.");
        return answers.at(postID);
    }
    QStringList askedIds() const {
        std::lock_guard lock(mutex);
        return asked;
    }

    PublisherKind kind_;
    // Returned as is, so an unhealthy entry reaches the tab, which has to leave it out itself.
    std::vector<PublisherAccount> list;
    std::optional<QString> failure;
    // Keyed by the service's post id; looked up only after the contains check.
    std::map<QString, PublishStatus> answers;
    mutable std::mutex mutex;
    // Mutable so the const status override can still record each question.
    mutable QStringList asked;
};

// Every clip spans 1 to 43 with hook "Hook of <id>"; only the score and the optional title vary.
Clip scheduledClip(const std::string& id, int score, std::optional<std::string> title = std::nullopt) {
    Clip clip;
    clip.id = id;
    clip.start = 1;
    clip.end = 43;
    clip.hook = "Hook of " + id;
    clip.title = std::move(title);
    clip.hookScore = score;
    return clip;
}

// One episode on disk, with its app model and controller, two fake services, a clock the test can
// move, and the tab wired to all of them.
struct ScheduleEpisode {
    test::ModelPlace place;
    fs::path folder;
    std::unique_ptr<AppModel> model;
    EpisodeController* controller = nullptr;
    std::map<PublisherKind, std::shared_ptr<TabPublisher>> services;
    // With the tab's weeks starting on Monday, the first shown week is 3 to 9 March, and Monday
    // and Tuesday are already past.
    QDateTime now = tabTime(3, 5, 10); // Wednesday 5 March 2025
    // Counts the ids handed out by effects.newId, giving POST-1, POST-2 and so on.
    int ids = 0;
    ScheduleTabModel tab;

    // By default there are five clips with falling scores, and only c01 has a title.
    explicit ScheduleEpisode(std::vector<Clip> clips = {scheduledClip("c01", 90, "First"), scheduledClip("c02", 80),
                                                        scheduledClip("c03", 70), scheduledClip("c04", 60),
                                                        scheduledClip("c05", 50)}) {
        // The episode's transcribe and plan steps are marked done.
        folder = test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        ClipPlan plan;
        plan.preset = "bold";
        plan.clips = std::move(clips);
        // The plan is written before the model is made, so the controller finds the clips when it
        // opens the folder.
        ProjectFolder(folder).save(plan);
        model = place.makeModel();
        controller = model->controller(qpath(folder));
        auto publora = std::make_shared<TabPublisher>(PublisherKind::publora);
        // The X account is unhealthy with a reason, so only the TikTok and YouTube accounts are
        // expected to load.
        publora->list = {{"pub|tiktok", Platform::tiktok, "Ana on TikTok", true, {}},
                         {"pub|youtube", Platform::youtube, "Ana's channel", true, {}},
                         {"pub|x", Platform::x, "Broken", false, QStringLiteral("Reconnect")}};
        services[PublisherKind::publora] = publora;
        // Postiz is known but lists no accounts and has no answers until a test adds them.
        services[PublisherKind::postiz] = std::make_shared<TabPublisher>(PublisherKind::postiz);
        ScheduleEffects effects;
        // The clock reads the member on each call, so a test can move now after construction.
        effects.now = [this] { return now; };
        effects.calendar = tabLondon;
        // A kind with no fake service, Upload-Post here, yields nullptr, and such posts are never
        // asked about.
        effects.publisher = [this](PublisherKind kind) -> std::shared_ptr<Publisher> {
            const auto found = services.find(kind);
            return found == services.end() ? nullptr : found->second;
        };
        effects.newId = [this] { return QStringLiteral("POST-%1").arg(++ids); };
        // A minute-long interval keeps status rounds out of every test that doesn't shorten it.
        effects.pollIntervalMs = 60000;
        tab.setEffects(effects);
        tab.setAppModelObject(model.get());
        tab.setControllerObject(controller);
    }
    TabPublisher& publora() { return *services[PublisherKind::publora]; }
    // Makes Publora the default and waits for the load to settle, either with accounts or with an
    // error.
    void connect() {
        model->setDefaultPublisher(PublisherKind::publora);
        tab.loadAccounts();
        ASSERT_TRUE(test::waitFor([&] { return !tab.accounts().empty() || tab.accountError(); }));
    }
    // Reads the schedule straight from disk, to check what the tab actually wrote.
    ScheduleFile stored() const { return VantrelJSON::read<ScheduleFile>(ProjectFolder(folder).scheduleFile()); }
    void store(const ScheduleFile& schedule) {
        // The controller is reloaded after writing, so the tab sees the hand-made file.
        VantrelJSON::write(schedule, ProjectFolder(folder).scheduleFile());
        controller->reload();
    }
    void storePlan(const PostingPlan& plan) {
        VantrelJSON::write(plan, ProjectFolder(folder).postingPlanFile());
        controller->reload();
    }
};

// The account is "<provider>|tiktok", so these hand-made posts never share an account with the
// fake's "pub|tiktok".
ScheduledPost sentPost(const std::string& clip, State state, const std::string& provider,
                       std::optional<std::string> providerId, const QDateTime& when) {
    ScheduledPost post;
    // The id joins clip, provider and service post id, or "none" when there is no id.
    post.id = clip + "-" + provider + "-" + providerId.value_or("none");
    post.clipId = clip;
    post.provider = provider;
    post.accountId = provider + "|tiktok";
    post.accountName = "Ana";
    post.platform = Platform::tiktok;
    post.at = toDate(when);
    post.caption = "Caption";
    post.state = state;
    post.providerPostId = std::move(providerId);
    return post;
}

// One line per post in file order, giving clip, account, state and London time such as "Tue 4 Mar
// 15:00".
std::vector<std::string> postSummary(const ScheduleFile& schedule) {
    std::vector<std::string> lines;
    for (const ScheduledPost& post : schedule.posts)
        lines.push_back(post.clipId + " " + post.accountId + " " + std::string(enumText(post.state)) + " " +
                        toDateTime(post.at, tabLondon.zone).toString(QStringLiteral("ddd d MMM HH:mm")).toStdString());
    return lines;
}

} // namespace

TEST(ScheduleTabModel, ConnectsLoadsHealthyAccountsAndTheirChips) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    EXPECT_FALSE(tab.connected());
    EXPECT_EQ(tab.publisherName(), "Publisher");
    // The week label follows the fixed Wednesday clock.
    EXPECT_EQ(tab.weekLabelText(), "3 Mar to 9 Mar");
    // Keys only for Publora and Postiz: those two are offered.
    ASSERT_EQ(tab.publisherMenuItems().size(), 2);
    EXPECT_EQ(tab.publisherMenuItems()[1].toMap()["name"], "Postiz");

    episode.connect();
    EXPECT_TRUE(tab.connected());
    EXPECT_EQ(tab.publisherName(), "Publora");
    ASSERT_EQ(tab.accounts().size(), 2u);
    EXPECT_EQ(tab.targetList(), (QStringList{"pub|tiktok", "pub|youtube"}));
    QVariantMap chip = tab.accountRows()[0].toMap();
    EXPECT_EQ(chip["symbol"], "music.note");
    // The tooltip puts the account name before the platform name, hence "Ana on TikTok on TikTok".
    EXPECT_EQ(chip["tooltip"], "New clips go to Ana on TikTok on TikTok. Click to leave it out.");

    tab.toggleTarget("pub|tiktok");
    chip = tab.accountRows()[0].toMap();
    EXPECT_FALSE(chip["on"].toBool());
    EXPECT_EQ(chip["tooltip"], "Click to post new clips to Ana on TikTok too.");
    tab.toggleTarget("pub|tiktok");
    // The three toggles run off, on, off, so only YouTube is left as a target.
    tab.toggleTarget("pub|tiktok");
    EXPECT_EQ(tab.targetList(), QStringList{"pub|youtube"});
    // Loading again turns every chip back on.
    tab.loadAccounts();
    ASSERT_TRUE(test::waitFor([&] { return tab.targetList().size() == 2; }));

    // A failed load keeps the accounts and says why.
    episode.publora().failure = QStringLiteral("Publora didn't accept the API key.");
    tab.loadAccounts();
    ASSERT_TRUE(test::waitFor([&] { return tab.accountError().has_value(); }));
    EXPECT_EQ(tab.accountErrorText(), "Publora didn't accept the API key.");
    // The two accounts from the earlier load are kept beside the error.
    EXPECT_EQ(tab.accounts().size(), 2u);

    // A default service without a key is not connected.
    episode.model->setDefaultPublisher(PublisherKind::uploadpost);
    EXPECT_FALSE(tab.connected());

    // Picking a service makes it the default and loads its accounts; an
    // empty list leaves no accounts and no error.
    tab.choosePublisher("postiz");
    EXPECT_EQ(episode.model->defaultPublisher(), PublisherKind::postiz);
    EXPECT_TRUE(tab.connected());
    ASSERT_TRUE(test::waitFor([&] { return tab.accounts().empty(); }));
    EXPECT_FALSE(tab.accountError());
    EXPECT_EQ(tab.publisherName(), "Postiz");
}

TEST(ScheduleTabModel, DropsPlaceDraftsAtTheCellsHourOnlyWithADefaultService) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    // Column 1 is Tuesday and 15 is the row hour.
    tab.dropTargeted(true, tab.cellKeyAt(1, 15));
    EXPECT_EQ(tab.dropCellText(), tab.cellKeyAt(1, 15));
    // No default service: nothing placed, the highlight goes, the drop counts.
    EXPECT_TRUE(tab.dropClips({"c02"}, 1, 15));
    EXPECT_TRUE(tab.dropCellText().isEmpty());
    EXPECT_TRUE(episode.controller->schedule().posts.empty());

    episode.connect();
    tab.toggleTarget("pub|youtube");
    // With YouTube toggled off, only the TikTok account gets a draft, and the unknown c99 is
    // skipped without stopping the drop.
    EXPECT_TRUE(tab.dropClips({"c02", "c99"}, 1, 15));
    EXPECT_EQ(postSummary(episode.stored()), (std::vector<std::string>{"c02 pub|tiktok draft Tue 4 Mar 15:00"}));
    EXPECT_EQ(tab.selectedText(), "c02");
    EXPECT_EQ(tab.unscheduledCount(), 4);
    const QVariantList events = tab.cellEvents(1, 15);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toMap()["time"], "15:00");
    // The draft falls into the "waiting" group, and its accessible name is the hook followed by
    // the state.
    EXPECT_EQ(events[0].toMap()["group"], "waiting");
    EXPECT_EQ(events[0].toMap()["accessibleName"], "Hook of c02, Draft");
    // An empty drop list reports false.
    EXPECT_FALSE(tab.dropClips({}, 1, 15));

    // Dropped again elsewhere: the scheduled post stays and leads, the draft moves.
    ScheduleFile schedule = episode.controller->schedule();
    // A scheduled post for c02 on Monday at 09:00 is put ahead of the draft, so it becomes c02's
    // first post.
    schedule.posts.insert(schedule.posts.begin(), sentPost("c02", State::scheduled, "publora", "p-1", tabTime(3, 3, 9)));
    episode.store(schedule);
    tab.dropClips({"c02"}, 3, 12);
    EXPECT_EQ(postSummary(episode.stored()),
              (std::vector<std::string>{"c02 publora|tiktok scheduled Mon 3 Mar 09:00",
                                        "c02 pub|tiktok draft Thu 6 Mar 12:00"}));
    // Since the slot takes its time from the first post, c02 shows in Monday's 9 row, and nothing
    // shows at Thursday 12 even though the draft moved there.
    EXPECT_EQ(tab.cellEvents(0, 9).size(), 1);
    EXPECT_TRUE(tab.cellEvents(3, 12).isEmpty());
}

TEST(ScheduleTabModel, FillWeekPutsTrayClipsOnFreeDaysFromToday) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    episode.connect();
    tab.toggleTarget("pub|youtube");
    // A clip already on Friday.
    tab.dropClips({"c05"}, 4, 18);
    tab.fillWeek();
    // The four tray clips take the free days from Wednesday at 09:00, skipping Friday, and their
    // drafts follow c05's in the file.
    EXPECT_EQ(postSummary(episode.stored()),
              (std::vector<std::string>{"c05 pub|tiktok draft Fri 7 Mar 18:00", "c01 pub|tiktok draft Wed 5 Mar 09:00",
                                        "c02 pub|tiktok draft Thu 6 Mar 09:00", "c03 pub|tiktok draft Sat 8 Mar 09:00",
                                        "c04 pub|tiktok draft Sun 9 Mar 09:00"}));
    EXPECT_EQ(tab.unscheduledCount(), 0);
    // With no clips left in the tray and no plan, there is no tray action.
    EXPECT_EQ(tab.trayAction(), "");

    // A past week places nothing.
    ScheduleEpisode past;
    past.connect();
    // The week before is 24 Feb to 2 Mar, wholly before Wednesday 5 March, so nothing is free.
    past.tab.shiftWeek(-1);
    past.tab.fillWeek();
    EXPECT_TRUE(past.controller->schedule().posts.empty());
}

TEST(ScheduleTabModel, AppliesTheAgentsPlanOncePerClipAndShowsItsWeek) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    episode.connect();
    ScheduleFile schedule;
    schedule.posts = {sentPost("c02", State::posted, "publora", "p-9", tabTime(3, 1, 9))};
    episode.store(schedule);

    PostingPlan plan;
    plan.startDate = "2025-03-17";
    // Day numbers count from the start date. The cases are c01 twice, c02 already posted, c03 with
    // a twelve-hour time, c04 with no platforms, and c77, which isn't a clip.
    plan.posts = {{"c01", 1, "18:00", {Platform::youtube}, std::nullopt},
                  {"c01", 3, "09:00", {Platform::tiktok}, std::nullopt},
                  {"c02", 0, "09:00", {Platform::tiktok}, std::nullopt},
                  {"c03", 2, "2:00 PM", {Platform::tiktok}, std::nullopt},
                  {"c04", 2, "7:05", {}, std::nullopt},
                  {"c77", 0, "09:00", {Platform::tiktok}, std::nullopt}};
    episode.storePlan(plan);
    EXPECT_EQ(tab.trayAction(), "usePlan");
    EXPECT_EQ(tab.trayActionText(), "Use Claude Code's plan");

    tab.applyPlan();
    // Only c01's first entry is placed: day 1 is Tuesday 18 March at 18:00, on the YouTube account
    // only. c02 keeps just its posted post.
    EXPECT_EQ(postSummary(episode.stored()),
              (std::vector<std::string>{"c02 publora|tiktok posted Sat 1 Mar 09:00",
                                        "c01 pub|youtube draft Tue 18 Mar 18:00"}));
    // An empty platform list reaches no account; a time the agent didn't
    // write as hours and minutes is not guessed.
    EXPECT_EQ(tab.messageText(), "The plan's time \"2:00 PM\" isn't like 18:30, so that clip stays in the tray.");
    EXPECT_EQ(tab.weekLabelText(), "17 Mar to 23 Mar");
    // c03, c04 and c05 stay in the tray.
    EXPECT_EQ(tab.unscheduledCount(), 3);

    // An unreadable start day does nothing.
    plan.startDate = "next Monday";
    episode.storePlan(plan);
    const ScheduleFile before = episode.stored();
    tab.applyPlan();
    // The file on disk is unchanged, which shows that nothing at all was written.
    EXPECT_EQ(episode.stored(), before);
}

TEST(ScheduleTabModel, PostingPlanColumnsAndThePlanButton) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    EXPECT_FALSE(tab.hasPlan());
    EXPECT_EQ(tab.planButtonText(), "Plan the week");

    PostingPlan plan;
    plan.startDate = "2025-03-10";
    // The largest day here is 9, so ten columns. c77 isn't a clip, c03's "2 PM" time is a problem,
    // and c04's day is -1.
    plan.posts = {{"c02", 0, "18:00", {Platform::tiktok, Platform::youtube}, std::string("Lead with the hook")},
                  {"c01", 2, "09:00", {Platform::instagram}, std::nullopt},
                  {"c03", 9, "2 PM", {Platform::tiktok}, std::nullopt},
                  {"c77", 2, "09:00", {Platform::tiktok}, std::nullopt},
                  {"c04", -1, "09:00", {Platform::tiktok}, std::nullopt}};
    episode.storePlan(plan);
    EXPECT_EQ(tab.planButtonText(), "Plan again");
    const QVariantList columns = tab.planColumns();
    // Ten columns run from day 0 through day 9.
    ASSERT_EQ(columns.size(), 10);
    const QVariantMap first = columns[0].toMap();
    EXPECT_EQ(first["weekday"], "Mon");
    EXPECT_EQ(first["dayNumber"], "10");
    const QVariantMap card = first["cards"].toList().value(0).toMap();
    EXPECT_EQ(card["title"], "Hook of c02");
    // The card line is the time, a middle dot, then the platforms' names joined by commas.
    EXPECT_EQ(card["line"], "18:00 · TikTok, YouTube Shorts");
    EXPECT_EQ(card["note"], "Lead with the hook");
    EXPECT_EQ(card["problem"], "");
    EXPECT_EQ(columns[2].toMap()["cards"].toList().size(), 1); // c77 isn't a clip
    EXPECT_EQ(columns[2].toMap()["cards"].toList()[0].toMap()["title"], "First");
    EXPECT_TRUE(columns[1].toMap()["cards"].toList().isEmpty());
    EXPECT_NE(columns[9].toMap()["cards"].toList()[0].toMap()["problem"], "");

    plan.posts = {{"c01", 3, "09:00", {}, std::nullopt}};
    episode.storePlan(plan);
    // A plan whose latest day is 3 still shows a full week of seven columns.
    EXPECT_EQ(tab.planColumns().size(), 7);

    ScheduleEpisode empty(std::vector<Clip>{});
    // With no clips, planning stops at a message.
    empty.tab.planWeek();
    EXPECT_EQ(empty.tab.messageText(), "Find clips first, then plan when to post them.");
}

TEST(ScheduleTabModel, WhileShownAsksEachPostsServiceAndRecordsTheAnswers) {
    ScheduleEpisode episode;
    ScheduleTabModel& tab = episode.tab;
    episode.model->setDefaultPublisher(PublisherKind::publora);
    ScheduleFile schedule;
    // c01 and c02 share p-1. c03 gets a pending answer and c04 a Postiz failure. c05's Upload-Post
    // post has no service, its draft is never asked about, and p-4 has no answer, so asking for it
    // throws.
    schedule.posts = {sentPost("c01", State::scheduled, "publora", "p-1", tabTime(3, 6, 9)),
                      sentPost("c02", State::scheduled, "publora", "p-1", tabTime(3, 6, 9)),
                      sentPost("c03", State::scheduled, "publora", "p-2", tabTime(3, 7, 9)),
                      sentPost("c04", State::scheduled, "postiz", "z-1", tabTime(3, 7, 9)),
                      sentPost("c05", State::scheduled, "uploadpost", "u-1", tabTime(3, 8, 9)),
                      sentPost("c05", State::draft, "publora", "p-3", tabTime(3, 8, 9)),
                      sentPost("c05", State::scheduled, "publora", "p-4", tabTime(3, 8, 9))};
    episode.store(schedule);
    episode.publora().answers = {{"p-1", PublishStatus::posted(QStringLiteral("https://video/1"))},
                                 {"p-2", PublishStatus::pending()}};
    episode.services[PublisherKind::postiz]->answers = {{"z-1", PublishStatus::failed("The channel was removed.")}};

    ScheduleEffects effects = episode.tab.effects();
    // A 30 ms interval lets several rounds run within the waits below.
    effects.pollIntervalMs = 30;
    tab.setEffects(effects);
    // Showing the tab starts the rounds of status questions.
    tab.setShown(true);
    // The first round: p-4 fails to answer, Upload-Post has no key.
    ASSERT_TRUE(test::waitFor([&] { return episode.stored().posts[0].state == State::posted; }));
    const ScheduleFile after = episode.stored();
    EXPECT_EQ(after.posts[1].state, State::posted);
    EXPECT_EQ(after.posts[1].postUrl, "https://video/1");
    // A pending answer leaves the post scheduled.
    EXPECT_EQ(after.posts[2].state, State::scheduled);
    EXPECT_EQ(after.posts[3].state, State::failed);
    EXPECT_EQ(after.posts[3].error, "The channel was removed.");
    EXPECT_EQ(after.posts[4].state, State::scheduled);
    // p-4's question threw, so its post stays scheduled.
    EXPECT_EQ(after.posts[6].state, State::scheduled);
    // The accounts are asked for beside the statuses, and may answer after them.
    EXPECT_TRUE(test::waitFor([&] { return tab.accounts().size() == 2u; })) << tab.accounts().size();

    // Later rounds ask only what is still scheduled, the failed id again.
    ASSERT_TRUE(test::waitFor([&] { return episode.publora().askedIds().count("p-4") >= 2; }));
    tab.setShown(false);
    QTest::qWait(50); // a question already out when the tab went may still land
    const QStringList asked = episode.publora().askedIds();
    // p-1 is asked only once, because both of its posts became posted in the first round. Postiz's
    // z-1 is asked once, because it became failed.
    EXPECT_EQ(asked.count("p-1"), 1);
    EXPECT_FALSE(asked.contains("p-3"));
    EXPECT_EQ(episode.services[PublisherKind::postiz]->askedIds(), QStringList{"z-1"});
    QTest::qWait(150);
    // After the tab is hidden, no further questions arrive.
    EXPECT_EQ(episode.publora().askedIds().size(), asked.size());
}

TEST(ScheduleTabModel, APendingAnswerStillRewritesTheFile) {
    ScheduleEpisode episode;
    ScheduleFile schedule;
    schedule.posts = {sentPost("c01", State::scheduled, "publora", "p-2", tabTime(3, 6, 9))};
    episode.store(schedule);
    episode.publora().answers = {{"p-2", PublishStatus::pending()}};
    const fs::path file = ProjectFolder(episode.folder).scheduleFile();
    // The schedule file is deleted, so its reappearance proves that a round whose only answer was
    // pending still writes the file.
    fs::remove(file);
    bool done = false;
    // Runs a single round and calls back when it is done.
    episode.tab.pollStatuses([&] { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(episode.stored().posts[0].state, State::scheduled);
}
