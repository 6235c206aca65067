// The schedule's rules over hand-made posts: one slot per clip and its
// summary state, the hour rows and the row of a time, the cells of the grid
// and its drag highlight, the texts of a new post, placing a clip as drafts,
// the days "Fill week" takes, the unsent clips, and status answers.

#include "Schedule/ScheduleRules.h"
#include "Sending/SendRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using State = ScheduledPost::State;

namespace {

// Every test reads its times and days through this one calendar, so the days a test names are
// London days and London hours.
const ScheduleCalendar london{QTimeZone(QByteArray("Europe/London")), QLocale(QLocale::English, QLocale::UnitedKingdom)};

// Builds a wall-clock time on day d of March 2025 in London, with the minute defaulting to zero.
QDateTime marchTime(int d, int h, int m = 0) { return QDateTime(QDate(2025, 3, d), QTime(h, m), london.zone); }

// Builds a bare post for a clip with provider "publora". The account defaults to "acc-1", the
// platform to TikTok and the time to Tuesday 4 March at 09:00.
ScheduledPost post(const std::string& clip, State state, Platform platform = Platform::tiktok,
                   const std::string& account = "acc-1", QDateTime when = marchTime(4, 9)) {
    ScheduledPost p;
    // The id joins the clip, the account and the state's text. Two posts of one clip in the same
    // state keep distinct ids only if their accounts differ, which is why callers pass varied
    // accounts.
    p.id = clip + "-" + account + "-" + std::string(enumText(state));
    p.clipId = clip;
    p.provider = "publora";
    p.accountId = account;
    p.accountName = account;
    p.platform = platform;
    p.at = toDate(when);
    p.state = state;
    return p;
}

// The seven days shown, from the start of Monday 3 March; 7 days by 4 default hours gives the 28
// cell keys counted below.
std::vector<QDateTime> week() { return weekDays(london.startOfDay({2025, 3, 3}), london); }

// Only id, title and hook are set; the title may be absent, so the fallbacks in postTexts can be
// exercised.
Clip scheduleClip(const std::string& id, std::optional<std::string> title, const std::string& hook) {
    Clip c;
    c.id = id;
    c.title = std::move(title);
    c.hook = hook;
    return c;
}

} // namespace

// Taken together, the cases fix one precedence for a clip's summary state: failed over uploading
// over draft over scheduled over posted. Two posted posts stay posted, and a lone draft stays
// draft.
TEST(ScheduleRules, OneSlotPerClipWithItsSummaryState) {
    struct Case {
        std::vector<State> states;
        State expected;
    };
    const std::vector<Case> cases = {
        {{State::failed, State::scheduled}, State::failed},
        {{State::posted, State::posted}, State::posted},
        {{State::scheduled, State::posted}, State::scheduled},
        {{State::draft, State::uploading}, State::uploading},
        {{State::draft, State::scheduled}, State::draft},
        {{State::draft}, State::draft},
        {{State::uploading, State::failed, State::posted}, State::failed},
    };
    for (const Case& c : cases) {
        std::vector<ScheduledPost> posts;
        int n = 0;
        // Each post gets its own account, a0, a1 and so on, so the posts of one case never share
        // an id.
        for (const State state : c.states) posts.push_back(post("c01", state, Platform::tiktok, "a" + std::to_string(n++)));
        // The streamed count of states is the only label that tells the failing case apart.
        EXPECT_EQ(slotOf("c01", posts, london.zone).state, c.expected) << int(c.states.size());
    }

    // Dated by the first post in file order, platforms distinct in raw-value order.
    ScheduleFile schedule;
    // c02's first post in file order is on Thursday 18:00, while its later LinkedIn post is on
    // Monday. The expected 6 March date shows the slot takes the first post, not the earliest.
    // c01's two YouTube posts collapse into one platform entry.
    schedule.posts = {post("c02", State::draft, Platform::x, "a1", marchTime(6, 18)),
                      post("c01", State::draft, Platform::youtube, "a2", marchTime(5, 10)),
                      post("c02", State::draft, Platform::linkedin, "a3", marchTime(3, 9)),
                      post("c01", State::draft, Platform::tiktok, "a4", marchTime(7, 9)),
                      post("c01", State::draft, Platform::youtube, "a5", marchTime(7, 9))};
    const auto slotList = slotsOf(schedule, london.zone);
    ASSERT_EQ(slotList.size(), 2u);
    EXPECT_EQ(slotList[0].clipId, "c01");
    EXPECT_EQ(slotList[0].at, marchTime(5, 10));
    EXPECT_EQ(slotList[0].platforms, (std::vector<Platform>{Platform::tiktok, Platform::youtube}));
    EXPECT_EQ(slotList[1].at, marchTime(6, 18));
    EXPECT_EQ(slotList[1].platforms, (std::vector<Platform>{Platform::linkedin, Platform::x}));
}

TEST(ScheduleRules, HourRowsAndTheRowOfATime) {
    // Makes a draft slot for clip c01 with no platforms, so only its time matters to shownHours.
    const auto slotAt = [](const QDateTime& when) {
        return ScheduleSlot{"c01", when, {}, State::draft};
    };
    struct Case {
        const char* what;
        std::vector<ScheduleSlot> slotList;
        std::vector<int> hours;
    };
    // The rows are always 9, 12, 15 and 18, plus the hour of any slot inside the shown week. A
    // 10:15 slot on 12 March lies outside 3 to 9 March and adds nothing, and 09:40 lands on the
    // existing 9 row.
    const std::vector<Case> cases = {
        {"no posts", {}, {9, 12, 15, 18}},
        {"10:15 on the shown Wednesday", {slotAt(marchTime(5, 10, 15))}, {9, 10, 12, 15, 18}},
        {"the same in the next week", {slotAt(marchTime(12, 10, 15))}, {9, 12, 15, 18}},
        {"07:30 and 21:00 this week, 09:40 doubles a row",
         {slotAt(marchTime(3, 7, 30)), slotAt(marchTime(9, 21)), slotAt(marchTime(4, 9, 40))},
         {7, 9, 12, 15, 18, 21}},
    };
    for (const Case& c : cases) EXPECT_EQ(shownHours(c.slotList, week(), london), c.hours) << c.what;

    const std::vector<int> rows{9, 10, 12, 15, 18};
    // rowHour gives the last row at or before the time's hour: 13:40 goes to 12, 12:00 to 12 and
    // 23:59 to 18. A time before the first row, such as 07:00, goes to the first row. It ignores
    // the week, since 12 March still maps.
    const std::vector<std::pair<QDateTime, int>> times = {
        {marchTime(5, 10, 15), 10}, {marchTime(5, 13, 40), 12}, {marchTime(12, 7, 0), 9}, {marchTime(5, 23, 59), 18}, {marchTime(5, 12, 0), 12}};
    for (const auto& [when, row] : times) EXPECT_EQ(rowHour(when, rows, london), row) << when.toString().toStdString();
}

TEST(ScheduleRules, CellsHoldTheirDaysSlotsEarliestFirstAndTheHighlightFollowsTheDrag) {
    // On Tuesday, c02 at 09:05 is earlier than c01 at 09:30. c03 at 13:00 belongs to the 12 row,
    // and c04 is on Wednesday, so the Tuesday 9 cell holds c02 then c01.
    const std::vector<ScheduleSlot> slotList = {
        {"c01", marchTime(4, 9, 30), {}, State::draft},
        {"c02", marchTime(4, 9, 5), {}, State::scheduled},
        {"c03", marchTime(4, 13, 0), {}, State::draft},
        {"c04", marchTime(5, 9, 5), {}, State::draft},
    };
    const std::vector<int> hours{9, 12, 15, 18};
    // Collects the clip ids of one cell in the order cellSlots returns them.
    const auto ids = [&](const QDateTime& day, int hour) {
        std::vector<std::string> found;
        for (const ScheduleSlot& slot : cellSlots(slotList, day, hour, hours, london)) found.push_back(slot.clipId);
        return found;
    };
    const QDateTime tuesday = london.startOfDay({2025, 3, 4});
    EXPECT_EQ(ids(tuesday, 9), (std::vector<std::string>{"c02", "c01"}));
    EXPECT_EQ(ids(tuesday, 12), (std::vector<std::string>{"c03"}));
    // No slot on Tuesday falls between 15:00 and the 18 row, so that cell is empty.
    EXPECT_TRUE(ids(tuesday, 15).empty());

    // Keys differ for every day and hour of a week.
    QSet<QString> keys;
    for (const QDateTime& day : week())
        for (const int hour : hours) keys.insert(cellKey(day, hour));
    EXPECT_EQ(keys.size(), 28);
    // The key text is a value for the day's start, then a dash, then the row's hour.
    EXPECT_EQ(cellKey(tuesday, 9), "1741046400.0-9");

    struct Step {
        bool entered;
        QString key;
        std::optional<QString> after;
    };
    // Straight from one cell into the next, the leave notice coming late.
    const std::vector<Step> steps = {{true, "a", "a"}, {true, "b", "b"}, {false, "a", "b"}, {false, "b", std::nullopt}};
    std::optional<QString> cell;
    for (const Step& step : steps) {
        // dropCellAfter takes the current highlight, whether the pointer entered or left, and that
        // cell's key, and returns the new highlight.
        cell = dropCellAfter(cell, step.entered, step.key);
        EXPECT_EQ(cell, step.after) << step.key.toStdString();
    }
    // Drop times are the row's hour as two digits followed by ":00".
    EXPECT_EQ(dropTime(9), "09:00");
    EXPECT_EQ(dropTime(15), "15:00");
}

TEST(ScheduleRules, TextsOfANewPost) {
    ClipPlan plan;
    // c02 has no title, so its hook stands in for the title when there is no copy.
    plan.clips = {scheduleClip("c01", "Why we stopped", "We turned off the tablet"), scheduleClip("c02", std::nullopt, "Screens off")};
    CopyFile copy;
    ClipCopy clipCopy;
    clipCopy.id = "c01";
    PlatformPost tiktok;
    tiktok.platform = Platform::tiktok;
    tiktok.caption = "Hi";
    // Hashtags get a leading # only when they lack one, so "a" becomes "#a" and "#b" stays; they
    // follow the caption after a blank line.
    tiktok.hashtags = {"a", "#b"};
    PlatformPost youtube;
    youtube.platform = Platform::youtube;
    youtube.title = "Copy title";
    youtube.caption = "Long";
    clipCopy.posts = {tiktok, youtube};
    copy.clips = {clipCopy};

    struct Case {
        std::optional<CopyFile> copy;
        std::string clip;
        Platform platform;
        PostText expected;
    };
    // When copy exists for the clip and platform, it is used as written, and TikTok gets no title
    // because its copy has none. Instagram, having no copy, falls back to the hook with no title.
    // With no copy file, YouTube takes the clip's title or else its hook. An unknown clip gives no
    // title and an empty caption.
    const std::vector<Case> cases = {
        {copy, "c01", Platform::tiktok, {std::nullopt, "Hi\n\n#a #b"}},
        {copy, "c01", Platform::youtube, {"Copy title", "Long"}},
        {copy, "c01", Platform::instagram, {std::nullopt, "We turned off the tablet"}},
        {std::nullopt, "c01", Platform::youtube, {"Why we stopped", "We turned off the tablet"}},
        {std::nullopt, "c02", Platform::youtube, {"Screens off", "Screens off"}},
        {std::nullopt, "c09", Platform::youtube, {std::nullopt, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(postTexts(c.copy, plan, c.clip, c.platform), c.expected)
            << c.clip << " " << enumText(c.platform);
}

TEST(ScheduleRules, PlacingReplacesTheClipsDraftsWithOnePerChosenAccount) {
    ClipPlan plan;
    plan.clips = {scheduleClip("c01", "Title", "Hook"), scheduleClip("c02", std::nullopt, "Other")};
    // Both accounts are healthy: one TikTok, one YouTube.
    const std::vector<PublisherAccount> accounts = {{"tt", Platform::tiktok, "Tik", true, {}},
                                                    {"yt", Platform::youtube, "Tube", true, {}}};
    struct Case {
        const char* what;
        QSet<QString> targets;
        std::optional<std::vector<Platform>> platforms;
        std::vector<std::string> accounts;
    };
    // An empty target set means every account. Targets and platforms both narrow the choice, and
    // an account must pass both, so tt as the only target with YouTube as the only platform leaves
    // nothing.
    const std::vector<Case> cases = {
        {"every account", {}, std::nullopt, {"tt", "yt"}},
        {"only the second as target", {"yt"}, std::nullopt, {"yt"}},
        {"youtube only", {}, std::vector<Platform>{Platform::youtube}, {"yt"}},
        {"no account on the platform", {}, std::vector<Platform>{Platform::linkedin}, {}},
        {"targets and platforms both", {"tt"}, std::vector<Platform>{Platform::youtube}, {}},
    };
    ScheduleFile schedule;
    schedule.version = 3;
    // The inputs for c01 are a scheduled post and a draft on account "old", plus a draft of c02.
    // Placing c01 removes only its draft and appends the new drafts after the posts that stay.
    schedule.posts = {post("c01", State::scheduled, Platform::tiktok, "old", marchTime(3, 9)),
                      post("c01", State::draft, Platform::tiktok, "old", marchTime(3, 9)),
                      post("c02", State::draft, Platform::tiktok, "tt", marchTime(6, 9))};
    for (const Case& c : cases) {
        // The counter is made afresh for each case, so every case's new posts are numbered ID-1,
        // ID-2 and so on, in account order.
        int ids = 0;
        const PlaceContext context{PublisherKind::postiz, accounts, c.targets, london,
                                   [&] { return QStringLiteral("ID-%1").arg(++ids); }};
        // Tuesday's start plus "15:00" gives Tuesday at 15:00. With no copy file, the caption is
        // the hook and only YouTube gets the clip's title.
        const auto next = placed(schedule, plan, std::nullopt, context, "c01", london.startOfDay({2025, 3, 4}),
                                 "15:00", c.platforms);
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(next->version, 3);
        // The scheduled post and the other clip's draft stay, in order; the old draft goes.
        ASSERT_EQ(next->posts.size(), 2 + c.accounts.size()) << c.what;
        EXPECT_EQ(next->posts[0], schedule.posts[0]);
        EXPECT_EQ(next->posts[1], schedule.posts[2]);
        for (std::size_t i = 0; i < c.accounts.size(); ++i) {
            const ScheduledPost& made = next->posts[2 + i];
            EXPECT_EQ(made.accountId, c.accounts[i]) << c.what;
            EXPECT_EQ(made.id, "ID-" + std::to_string(i + 1));
            EXPECT_EQ(made.provider, "postiz");
            EXPECT_EQ(made.state, State::draft);
            EXPECT_EQ(made.at, toDate(marchTime(4, 15)));
            EXPECT_EQ(made.caption, "Hook");
            EXPECT_EQ(made.title, made.platform == Platform::youtube ? std::optional<std::string>("Title")
                                                                     : std::nullopt);
            // A fresh draft carries no service post id, media id, error or post link.
            EXPECT_FALSE(made.providerPostId || made.mediaId || made.error || made.postUrl);
        }
    }
    const PlaceContext context{PublisherKind::publora, accounts, {}, london, [] { return QStringLiteral("x"); }};
    // For a clip not in the plan, placed returns no schedule at all rather than an unchanged one.
    EXPECT_FALSE(placed(schedule, plan, std::nullopt, context, "c77", marchTime(4, 0), "09:00", std::nullopt));
}

TEST(ScheduleRules, FillWeekTakesFreeDaysFromTodayInTrayOrder) {
    const std::vector<Clip> tray = {scheduleClip("c05", {}, "a"), scheduleClip("c03", {}, "b"), scheduleClip("c01", {}, "c"),
                                    scheduleClip("c02", {}, "d"), scheduleClip("c04", {}, "e")};
    // Turns each placement into "clip@weekday" so whole results compare in one line.
    const auto dayNames = [](const std::vector<std::pair<std::string, QDateTime>>& placements) {
        std::vector<std::string> names;
        for (const auto& [id, day] : placements)
            names.push_back(id + "@" + day.toString(QStringLiteral("ddd")).toStdString());
        return names;
    };
    // Wednesday, a clip on Friday: Wednesday, Thursday, Saturday, Sunday.
    const std::vector<ScheduleSlot> friday = {{"c09", marchTime(7, 9), {}, State::draft}};
    // Today is Wednesday, so Monday and Tuesday are gone and c09 holds Friday. That leaves four
    // days, which take the first four tray clips in tray order, leaving c04 unplaced.
    EXPECT_EQ(dayNames(fillWeekPlacements(tray, freeDays(week(), {2025, 3, 5}, friday, london))),
              (std::vector<std::string>{"c05@Wed", "c03@Thu", "c01@Sat", "c02@Sun"}));
    // A week wholly past places nothing.
    EXPECT_TRUE(freeDays(week(), {2025, 3, 10}, {}, london).empty());
    // Fewer clips than days: one day each.
    EXPECT_EQ(fillWeekPlacements({tray[0]}, freeDays(week(), {2025, 3, 1}, {}, london)).size(), 1u);

    // A clip's day is that of its first post in the file: Thursday, not Tuesday.
    ScheduleFile schedule;
    // c09's first post is on Thursday, and its later Tuesday post frees nothing and blocks
    // nothing.
    schedule.posts = {post("c09", State::draft, Platform::tiktok, "a", marchTime(6, 9)),
                      post("c09", State::draft, Platform::tiktok, "b", marchTime(4, 9))};
    const auto free = freeDays(week(), {2025, 3, 3}, slotsOf(schedule, london.zone), london);
    std::vector<QString> names;
    for (const QDateTime& day : free) names.push_back(day.toString(QStringLiteral("ddd")));
    EXPECT_EQ(names, (std::vector<QString>{"Mon", "Tue", "Wed", "Fri", "Sat", "Sun"}));

    // The tray leaves out every clip with any post, whatever its state.
    ScheduleFile placedSome;
    // Both posts use the default Tuesday time; only their clip ids matter to unscheduledClips.
    placedSome.posts = {post("c03", State::posted), post("c02", State::failed)};
    std::vector<std::string> left;
    for (const Clip& c : unscheduledClips(tray, placedSome)) left.push_back(c.id);
    // The tray's own order survives the filtering.
    EXPECT_EQ(left, (std::vector<std::string>{"c05", "c01", "c04"}));
}

TEST(ScheduleRules, UnsentClipsAndTheAccountsTheirPostsGoTo) {
    struct Case {
        const char* what;
        std::vector<ScheduledPost> posts;
        QStringList clips;
        int accounts;
    };
    // Clips count as pending when they have a draft or a failed post. accountCount then counts the
    // distinct accounts of every post of those clips, including the scheduled one on b. Ids sort
    // as plain text, so "c10" comes before "c9".
    const std::vector<Case> cases = {
        {"two clips on one account",
         {post("c02", State::draft, Platform::tiktok, "a"), post("c01", State::draft, Platform::tiktok, "a")},
         {"c01", "c02"},
         1},
        {"failed on one account, scheduled on another",
         {post("c01", State::failed, Platform::tiktok, "a"), post("c01", State::scheduled, Platform::x, "b")},
         {"c01"},
         2},
        {"only sent posts", {post("c01", State::scheduled), post("c02", State::posted), post("c03", State::uploading)}, {}, 0},
        {"plain text order", {post("c9", State::draft, Platform::tiktok, "a"), post("c10", State::failed, Platform::tiktok, "b")},
         {"c10", "c9"},
         2},
    };
    for (const Case& c : cases) {
        ScheduleFile schedule;
        schedule.posts = c.posts;
        EXPECT_EQ(SendRules::pendingClipIds(schedule), c.clips) << c.what;
        EXPECT_EQ(SendRules::accountCount(schedule, SendRules::pendingClipIds(schedule)), c.accounts) << c.what;
    }
}

TEST(ScheduleRules, StatusQuestionsGoToTheServiceEachPostNames) {
    ScheduleFile schedule;
    // Builds a TikTok post on an account named from clip and service, with the given service and
    // service post id.
    auto sent = [](const std::string& clip, State state, const std::string& provider,
                   std::optional<std::string> id) {
        ScheduledPost p = post(clip, state, Platform::tiktok, clip + provider);
        p.provider = provider;
        p.providerPostId = std::move(id);
        return p;
    };
    schedule.posts = {sent("c01", State::scheduled, "publora", "p-1"), sent("c02", State::scheduled, "publora", "p-1"),
                      sent("c03", State::scheduled, "postiz", "z-1"), sent("c04", State::scheduled, "publora", {}),
                      sent("c05", State::draft, "publora", "p-2"),     sent("c06", State::posted, "publora", "p-3"),
                      sent("c07", State::failed, "publora", "p-4"),    sent("c08", State::uploading, "publora", "p-5"),
                      sent("c09", State::scheduled, "elsewhere", "e-1")};
    // Only scheduled posts with a service post id are asked about, grouped by known service. The
    // shared p-1 is asked once. The post without an id, the drafts, posted, failed and uploading
    // posts, and the unknown "elsewhere" service are all left out.
    const auto queries = statusQueries(schedule);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries.at(PublisherKind::publora), QStringList{"p-1"});
    EXPECT_EQ(queries.at(PublisherKind::postiz), QStringList{"z-1"});

    // One answer covers every post of that service with the id.
    ScheduleFile answered = schedule;
    // applyStatus returns true when it changes a post; here both c01 and c02 become posted with
    // the link.
    EXPECT_TRUE(applyStatus(answered, PublisherKind::publora, "p-1", PublishStatus::posted(QStringLiteral("https://x/1"))));
    EXPECT_EQ(answered.posts[0].state, State::posted);
    EXPECT_EQ(answered.posts[1].state, State::posted);
    EXPECT_EQ(answered.posts[1].postUrl, "https://x/1");
    // The same id at another service is another post.
    EXPECT_FALSE(applyStatus(answered, PublisherKind::postiz, "p-1", PublishStatus::failed("No")));
    EXPECT_TRUE(applyStatus(answered, PublisherKind::postiz, "z-1", PublishStatus::failed("Token expired")));
    EXPECT_EQ(answered.posts[2].state, State::failed);
    EXPECT_EQ(answered.posts[2].error, "Token expired");
    // Pending and waiting answers leave the schedule equal to the original and return false.
    for (const PublishStatus& quiet : {PublishStatus::pending(), PublishStatus::waiting()}) {
        ScheduleFile unchanged = schedule;
        EXPECT_FALSE(applyStatus(unchanged, PublisherKind::publora, "p-1", quiet));
        EXPECT_EQ(unchanged, schedule);
    }
    // A post without a link is posted with none.
    ScheduleFile noLink = schedule;
    // A posted answer with no link still marks the post posted and leaves postUrl empty.
    applyStatus(noLink, PublisherKind::publora, "p-1", PublishStatus::posted(std::nullopt));
    EXPECT_EQ(noLink.posts[0].state, State::posted);
    EXPECT_FALSE(noLink.posts[0].postUrl);
}
