// Which clips a send takes, the request it builds, how the answer lands in the
// posts, and the send bar's words.

#include "SendingFixtures.h"
#include "Sending/SendRules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Builds an account whose id equals the accountId that post() gives, so requestAccounts can pair
// listed accounts with posts; its name is the id with "@" in front.
PublisherAccount sendAccount(const QString& id, Platform platform) { return {id, platform, "@" + id, true, std::nullopt}; }

} // namespace

// A clip is pending when any of its posts is a draft or failed. Here that is c9 (draft), c10
// (failed, plus a draft) and c5 (failed beside a scheduled one), while c2, c3 and c4 hold only
// scheduled, posted or uploading posts.
TEST(SendRules, PendingClipsHaveADraftOrFailedPostAndSortAsText) {
    ScheduleFile schedule;
    schedule.posts = {post("1", "c9", "a", Platform::tiktok),
                      post("2", "c10", "a", Platform::tiktok, State::failed),
                      post("3", "c10", "b", Platform::x),
                      post("4", "c2", "a", Platform::tiktok, State::scheduled),
                      post("5", "c3", "a", Platform::tiktok, State::posted),
                      post("6", "c4", "a", Platform::tiktok, State::uploading),
                      post("7", "c5", "a", Platform::tiktok, State::scheduled),
                      post("8", "c5", "b", Platform::x, State::failed)};
    // The ids sort as text, not as numbers: "c10" comes before "c5" because '1' < '5', and "c5"
    // before "c9".
    EXPECT_EQ(SendRules::pendingClipIds(schedule), (QStringList{"c10", "c5", "c9"}));
    EXPECT_TRUE(SendRules::pendingClipIds(ScheduleFile{}).isEmpty());

    // Accounts of pending clips count in any state: c5 has a scheduled and a failed one.
    EXPECT_EQ(SendRules::accountCount(schedule, {"c5"}), 2);
    // Accounts count once however many clips they cover: "a" and "b" appear in all three clips,
    // giving 2, not 5.
    EXPECT_EQ(SendRules::accountCount(schedule, {"c10", "c5", "c9"}), 2);
    // No clips means no accounts, even though the schedule has posts.
    EXPECT_EQ(SendRules::accountCount(schedule, {}), 0);
}

// A cut-off upload may have reached the service: it stays uploading (not
// pending, so never sent again unasked) and says where to look.
TEST(SendRules, AnUploadCutOffStaysUnknownAndSaysWhichServiceToCheck) {
    ScheduleFile schedule;
    schedule.posts = {post("cut", "c1", "a", Platform::tiktok, State::uploading),
                      post("taken", "c1", "b", Platform::x, State::uploading),
                      post("draft", "c2", "a", Platform::tiktok),
                      post("done", "c2", "b", Platform::x, State::scheduled),
                      post("elsewhere", "c3", "a", Platform::tiktok, State::uploading)};
    // An uploading post with a provider post id already has its answer from the service, so the
    // mark leaves it alone.
    schedule.posts[1].providerPostId = "job-9";
    schedule.posts[4].provider = "somewhere";
    const ScheduleFile before = schedule;

    // The call returns true because it changed at least one post; the state stays uploading and
    // only the error is set.
    EXPECT_TRUE(SendRules::markUnknownUploads(schedule));
    EXPECT_EQ(schedule.posts[0].state, State::uploading);
    EXPECT_EQ(schedule.posts[0].error, "Upload state unknown: check Upload-Post before sending again.");
    EXPECT_EQ(schedule.posts[4].error, "Upload state unknown: check the service before sending again.");
    // Posts 1 to 3 (one with a provider id, a draft, a scheduled one) are compared whole, so any
    // stray change to them fails here.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(schedule.posts[i], before.posts[i]) << i;
    // c1 and c3 keep only uploading posts and drop out of pending; only c2, with its draft, is
    // left.
    EXPECT_EQ(SendRules::pendingClipIds(schedule), (QStringList{"c2"}));
    // A second pass finds the errors already set and reports no change, so reopening an episode
    // doesn't rewrite the file.
    EXPECT_FALSE(SendRules::markUnknownUploads(schedule));
}

// "again" repeats amy's TikTok account, and "gone" names an account that isn't listed.
TEST(SendRules, TheRequestNamesEachListedAccountOnceAndTheLaterTextsOfAPlatform) {
    auto first = post("1", "c1", "amy", Platform::tiktok);
    auto second = post("2", "c1", "bob", Platform::tiktok);
    auto gone = post("3", "c1", "old", Platform::x);
    auto again = post("4", "c1", "amy", Platform::tiktok);
    auto youtube = post("5", "c1", "yt", Platform::youtube);
    youtube.title = "A title";
    second.caption = "later words";
    const std::vector<PublisherAccount> listed{sendAccount("yt", Platform::youtube), sendAccount("bob", Platform::tiktok),
                                               sendAccount("amy", Platform::tiktok)};

    // The result follows the order in which the posts first name each account (amy, bob, yt), not
    // the listed order. amy appears once, and "old" is dropped because no listed account has that
    // id.
    const auto accounts = SendRules::requestAccounts({first, second, gone, again, youtube}, listed);
    EXPECT_EQ(accounts, (std::vector<PublisherAccount>{listed[2], listed[1], listed[0]}));

    // Texts are keyed by platform, so the two TikTok posts give one entry and the later one's
    // caption wins. The unlisted X post still adds its own text.
    const auto texts = SendRules::requestTexts({first, second, gone, youtube});
    EXPECT_EQ(texts.size(), 3u);
    // post() sets no title, so TikTok's text has none.
    EXPECT_EQ(texts.at(Platform::tiktok), (PostText{std::nullopt, "later words"}));
    EXPECT_EQ(texts.at(Platform::youtube), (PostText{"A title", "caption of 5"}));
    EXPECT_EQ(texts.at(Platform::x).caption, "caption of 3");

    // If no post's account is listed, no accounts are returned.
    EXPECT_TRUE(SendRules::requestAccounts({gone}, listed).empty());
}

// The limit is strict: exactly 120 seconds ahead is refused and 121 is allowed, and past or
// present times are refused too.
TEST(SendRules, APostMustBeMoreThanTwoMinutesAhead) {
    const Date now = minutesAhead(0);
    const struct {
        std::chrono::seconds ahead;
        bool allowed;
    } cases[] = {{std::chrono::seconds(-60), false}, {std::chrono::seconds(0), false},
                 {std::chrono::seconds(120), false}, {std::chrono::seconds(121), true},
                 {std::chrono::hours(24), true}};
    for (const auto& [ahead, allowed] : cases)
        EXPECT_EQ(SendRules::isFarEnoughAhead(now + ahead, now), allowed) << ahead.count();
}

// Each case feeds one publish result for the sent posts a and b. Post a always gets amy's receipt,
// so only b's outcome changes between cases.
TEST(SendRules, TheAnswerLandsInEachSentPost) {
    ScheduleFile base;
    base.posts = {post("a", "c1", "amy", Platform::tiktok, State::uploading),
                  post("b", "c1", "bob", Platform::x, State::uploading),
                  post("kept", "c1", "cat", Platform::youtube, State::scheduled)};
    // Stale ids on b check that recordResult replaces or clears them rather than keeping them.
    base.posts[1].providerPostId = "stale";
    base.posts[1].mediaId = "stale-media";
    // "kept" is not in the sent list, so recordResult must not touch it even though it shares the
    // clip.
    const std::vector<std::string> sent{"a", "b"};

    const struct {
        const char* name;
        PublishResult result;
        QString service;
        State bState;
        std::optional<std::string> bError;
    } cases[] = {
        {"amy only", {{{"amy", "p-1", "m-1"}, {"zed", "p-9", std::nullopt}}, std::nullopt, false}, "Upload-Post",
         State::failed, "Upload-Post didn't schedule this account."},
        {"no service any more", {{{"amy", "p-1", "m-1"}}, std::nullopt, false}, SendRules::serviceName(std::nullopt),
         State::failed, "The publisher didn't schedule this account."},
        {"stopped part-way", {{{"amy", "p-1", "m-1"}}, "Upload-Post couldn't be reached.", false}, "Upload-Post",
         State::failed, "Upload-Post couldn't be reached."},
        {"both", {{{"bob", "p-2", std::nullopt}, {"amy", "p-1", "m-1"}}, std::nullopt, false}, "Publora",
         State::scheduled, std::nullopt},
        // The answer to the request that makes bob's post was lost: the
        // service may hold it, so it is neither failed nor sent again.
        {"answer lost", {{{"amy", "p-1", "m-1"}}, "The connection to Postiz closed.", false, true}, "Postiz",
         State::uploading, "Upload state unknown: check Postiz before sending again."},
    };
    for (const auto& each : cases) {
        ScheduleFile schedule = base;
        SendRules::recordResult(schedule, sent, each.result, each.service);
        const auto& a = schedule.posts[0];
        const auto& b = schedule.posts[1];
        EXPECT_EQ(a.state, State::scheduled) << each.name;
        EXPECT_EQ(a.providerPostId, "p-1") << each.name;
        EXPECT_EQ(a.mediaId, "m-1") << each.name;
        EXPECT_EQ(a.error, std::nullopt) << each.name;
        EXPECT_EQ(b.state, each.bState) << each.name;
        EXPECT_EQ(b.error, each.bError) << each.name;
        // A receipt without a media id clears the old one; a failed post keeps no ids.
        EXPECT_EQ(b.mediaId, std::nullopt) << each.name;
        // Only a scheduled b keeps a provider id (its new receipt's p-2); a failed or unknown b
        // loses the stale one.
        EXPECT_EQ(b.providerPostId, b.state == State::scheduled ? std::optional<std::string>("p-2") : std::nullopt)
            << each.name;
        EXPECT_EQ(schedule.posts[2], base.posts[2]) << each.name;
        // The caption never changes.
        EXPECT_EQ(b.caption, base.posts[1].caption) << each.name;
    }
}

// The send bar names the first post in trouble: failed, or left unknown by a
// send that ended; a post on its way (no error) is no trouble.
TEST(SendRules, TheBarsProblemIsTheFirstFailedOrUnknownPost) {
    // The provider id that post() gives scheduled posts is removed, so each case differs only in
    // state and error.
    auto with = [](State state, std::optional<std::string> error) {
        ScheduledPost made = post("p", "c1", "amy", Platform::tiktok, state);
        made.providerPostId.reset();
        made.error = std::move(error);
        return made;
    };
    // firstProblem scans the posts in order and returns the first error of a failed post or an
    // uploading post. An uploading post without an error is not a problem, and a scheduled post's
    // error is ignored.
    const struct {
        const char* name;
        std::vector<ScheduledPost> posts;
        std::optional<QString> problem;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"drafts and a post on its way", {with(State::draft, std::nullopt), with(State::uploading, std::nullopt)},
         std::nullopt},
        {"failed", {with(State::draft, std::nullopt), with(State::failed, "Postiz rejected this key.")},
         "Postiz rejected this key."},
        {"unknown first", {with(State::uploading, "Upload state unknown."), with(State::failed, "later")},
         "Upload state unknown."},
        {"scheduled keeps no error", {with(State::scheduled, "old")}, std::nullopt},
    };
    for (const auto& each : cases) {
        ScheduleFile schedule;
        schedule.posts = each.posts;
        EXPECT_EQ(SendRules::firstProblem(schedule), each.problem) << each.name;
    }
}

// While a send runs its clips stop being pending one by one; the button
// still counts them rather than falling to 0.
TEST(SendRules, TheButtonCountsTheClipsOfARunningSend) {
    // With no send running, the button shows the pending count (the third argument) as it is.
    EXPECT_EQ(SendRules::buttonCount(false, 0, 3), 3);
    EXPECT_EQ(SendRules::buttonCount(false, 2, 0), 0);
    // While sending, the button shows the larger of the running send's clip count and the pending
    // count: (2,0) gives 2, (2,3) gives 3, (0,1) gives 1.
    EXPECT_EQ(SendRules::buttonCount(true, 2, 0), 2);
    EXPECT_EQ(SendRules::buttonCount(true, 2, 3), 3);
    EXPECT_EQ(SendRules::buttonCount(true, 0, 1), 1);
}

TEST(SendRules, TheBarsWords) {
    // Only exactly 1 takes the singular. Zero and any larger count read as plurals.
    EXPECT_EQ(SendRules::statusLine(0, 0, "Europe/Berlin"), "0 clips on 0 accounts · times in Europe/Berlin");
    EXPECT_EQ(SendRules::statusLine(1, 1, "UTC"), "1 clip on 1 account · times in UTC");
    EXPECT_EQ(SendRules::statusLine(3, 12, "UTC"), "3 clips on 12 accounts · times in UTC");
    EXPECT_EQ(SendRules::buttonText(0), "Schedule 0 clips");
    EXPECT_EQ(SendRules::buttonText(1), "Schedule 1 clip");
    EXPECT_EQ(SendRules::buttonText(1200), "Schedule 1200 clips");
    // Rendering progress shows the index plus one, capped at the total: (0,1) gives 1, (1,1) gives
    // 2 capped to 1, (1,3) gives 2.
    EXPECT_EQ(SendRules::renderingProgress(0, 1), "Rendering clip 1 of 1…");
    EXPECT_EQ(SendRules::renderingProgress(1, 1), "Rendering clip 1 of 1…");
    EXPECT_EQ(SendRules::renderingProgress(1, 3), "Rendering clip 2 of 3…");
    // Uploading progress prints the number as given, with no plus one.
    EXPECT_EQ(SendRules::uploadingProgress(2, 3), "Uploading clip 2 of 3…");
}

// The same posts sent again keep their retry key; any change the service
// would see makes a new one.
TEST(SendRules, TheRetryKeyStaysForTheSamePostsAndChangesWithAnyEdit) {
    const std::vector<ScheduledPost> posts{post("1", "c1", "amy", Platform::tiktok), post("2", "c1", "bob", Platform::x)};
    // The key is worked out from the posts alone, so two calls on the same posts agree.
    const QString key = SendRules::retryKey(posts);
    EXPECT_EQ(SendRules::retryKey(posts), key);
    auto failedBefore = posts;
    failedBefore[0].state = State::failed;
    failedBefore[0].error = "Publora couldn't do that (error 500).";
    // State and error are left out of the key, so a failed post resent unchanged reuses its key.
    EXPECT_EQ(SendRules::retryKey(failedBefore), key);

    // Each edit touches a field the service would receive. Setting the title to an empty string
    // counts as a change from no title.
    const std::vector<std::pair<const char*, std::function<void(ScheduledPost&)>>> edits{
        {"caption", [](ScheduledPost& p) { p.caption += "!"; }},
        {"title", [](ScheduledPost& p) { p.title = ""; }},
        {"time", [](ScheduledPost& p) { p.at += std::chrono::minutes(1); }},
        {"account", [](ScheduledPost& p) { p.accountId = "ann"; }},
        {"post", [](ScheduledPost& p) { p.id = "3"; }}};
    for (const auto& [what, edit] : edits) {
        auto edited = posts;
        // The edits hit the second post, so every post of the list, not only the first, feeds the
        // key.
        edit(edited[1]);
        EXPECT_NE(SendRules::retryKey(edited), key) << what;
    }
    // Sending only part of the posts also gives a new key.
    EXPECT_NE(SendRules::retryKey({posts[0]}), key);
}
