// The slot editor's changes to one clip's posts, what it shows of them, and
// the texts a newly ticked account starts with.

#include "SendingFixtures.h"
#include "Sending/SlotEditorRules.h"
#include "Schedule/ScheduleRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;
namespace Rules = vantrel::SlotEditorRules;

namespace {

// Tests the SlotEditorRules functions against small ScheduleFile values built from the fixtures'
// post helper, where scheduleOf only wraps the list of posts. Each edit is aimed at one clip id,
// and the test then reads the posts' fields to show which posts changed. Drafts and failed posts
// take an edit, and a failed post that is edited becomes a draft. Scheduled and posted posts keep
// their time, accounts and texts, and an edit the slot refuses returns false. The read helpers are
// checked on the same schedules, and the last test covers postTexts, the starting title and
// caption of a newly ticked account.
ScheduleFile scheduleOf(std::vector<ScheduledPost> posts) {
    ScheduleFile schedule;
    schedule.posts = std::move(posts);
    return schedule;
}

} // namespace

TEST(SlotEditorRules, AllDraftPostsTakeEveryChange) {
    ScheduleFile schedule = scheduleOf({post("1", "c1", "amy", Platform::tiktok), post("2", "c1", "yt", Platform::youtube),
                                        post("o", "c2", "amy", Platform::tiktok)});
    // With every c1 post still a draft, the slot counts as editable.
    EXPECT_TRUE(Rules::isEditable(Rules::postsOf(schedule, "c1")));

    EXPECT_TRUE(Rules::setTime(schedule, "c1", minutesAhead(300)));
    EXPECT_EQ(schedule.posts[0].at, minutesAhead(300));
    EXPECT_EQ(schedule.posts[1].at, minutesAhead(300));
    // The c2 post keeps the fixture's time, minutesAhead(60), so setTime moved only clip c1's
    // posts.
    EXPECT_EQ(schedule.posts[2].at, minutesAhead(60));

    const PublisherAccount bob{"bob", Platform::x, "@bob", true, std::nullopt};
    // The new post takes the slot's current time, 300 minutes ahead from the setTime above, the
    // account's display name, the given provider and id, and draft state.
    EXPECT_TRUE(Rules::addAccount(schedule, "c1", bob, "publora", {std::nullopt, "hook"}, "NEW-ID"));
    // A second add of the same account to the same clip is refused even with a fresh id, and no
    // post is added.
    EXPECT_FALSE(Rules::addAccount(schedule, "c1", bob, "publora", {std::nullopt, "hook"}, "OTHER")); // already there
    // back() is bob's post because the refused duplicate appended nothing.
    const ScheduledPost& added = schedule.posts.back();
    EXPECT_EQ(added.id, "NEW-ID");
    EXPECT_EQ(added.accountName, "@bob");
    EXPECT_EQ(added.platform, Platform::x);
    EXPECT_EQ(added.at, minutesAhead(300));
    EXPECT_EQ(added.provider, "publora");
    EXPECT_EQ(added.state, State::draft);

    EXPECT_TRUE(Rules::removeAccount(schedule, "c1", "bob"));
    // Three starting posts plus bob's made four, and removing bob's leaves three.
    EXPECT_EQ(schedule.posts.size(), 3u);
    EXPECT_TRUE(Rules::removeFromSchedule(schedule, "c1"));
    // removeFromSchedule dropped both c1 drafts, so only the c2 post is left.
    EXPECT_EQ(schedule.posts.size(), 1u);
    EXPECT_EQ(schedule.posts[0].clipId, "c2");
}

TEST(SlotEditorRules, PostsAtTheServiceKeepTheirTimeAccountsAndTexts) {
    const ScheduleFile start = scheduleOf({post("s", "c1", "amy", Platform::tiktok, State::scheduled),
                                           post("d", "c1", "bob", Platform::tiktok),
                                           post("y", "c1", "yt", Platform::youtube, State::posted)});
    ScheduleFile schedule = start;
    // The slot is locked because one post is scheduled and one is posted, even though the middle
    // post is a draft.
    EXPECT_FALSE(Rules::isEditable(Rules::postsOf(schedule, "c1")));
    EXPECT_FALSE(Rules::setTime(schedule, "c1", minutesAhead(500)));
    // A new account is refused as well, so no post with id "ID" appears.
    EXPECT_FALSE(Rules::addAccount(schedule, "c1", {"cat", Platform::x, "@cat", true, std::nullopt}, "", {}, "ID"));
    EXPECT_FALSE(Rules::removeAccount(schedule, "c1", "bob"));
    EXPECT_FALSE(Rules::setTitle(schedule, "c1", "New title")); // the only YouTube post is posted
    EXPECT_EQ(schedule, start);

    // A caption edit reaches the draft beside the scheduled post only.
    EXPECT_TRUE(Rules::setCaption(schedule, "c1", Platform::tiktok, "new words"));
    // The scheduled post keeps its fixture caption.
    EXPECT_EQ(schedule.posts[0].caption, "caption of s");
    EXPECT_EQ(schedule.posts[1].caption, "new words");
    const auto posts = Rules::postsOf(schedule, "c1");
    // takesText is true for tiktok through the draft d, and false for youtube, whose only post y
    // is posted.
    EXPECT_TRUE(Rules::takesText(posts, Platform::tiktok));
    EXPECT_FALSE(Rules::takesText(posts, Platform::youtube));
    // The tab shows the draft's new caption, and for youtube it shows the posted post's own
    // caption.
    EXPECT_EQ(Rules::shownCaption(posts, Platform::tiktok), "new words");
    EXPECT_EQ(Rules::shownCaption(posts, Platform::youtube), "caption of y");

    // Removing the slot leaves what the service holds.
    EXPECT_TRUE(Rules::removeFromSchedule(schedule, "c1"));
    // Only the draft d goes, so s and y remain and three posts become two.
    EXPECT_EQ(schedule.posts.size(), 2u);
}

TEST(SlotEditorRules, AnEditTurnsOnlyTheEditedFailedPostsIntoDrafts) {
    ScheduleFile schedule = scheduleOf({post("t", "c1", "amy", Platform::tiktok, State::failed),
                                        post("x", "c1", "bob", Platform::x, State::failed)});
    // Only the tiktok post is edited, so it becomes a draft with its error cleared, while the x
    // post stays failed.
    EXPECT_TRUE(Rules::setCaption(schedule, "c1", Platform::tiktok, "fixed"));
    EXPECT_EQ(schedule.posts[0].state, State::draft);
    EXPECT_EQ(schedule.posts[0].error, std::nullopt);
    EXPECT_EQ(schedule.posts[1].state, State::failed);
    // The error of the post that is still failed is the one shown.
    EXPECT_EQ(Rules::firstError(Rules::postsOf(schedule, "c1")), "earlier failure of x");

    // A new time is an edit of every post.
    EXPECT_TRUE(Rules::setTime(schedule, "c1", minutesAhead(60)));
    // setTime edits every post, so x becomes a draft as well and no error is left to show.
    EXPECT_EQ(schedule.posts[1].state, State::draft);
    EXPECT_EQ(Rules::firstError(Rules::postsOf(schedule, "c1")), std::nullopt);
}

TEST(SlotEditorRules, AnEmptiedTitleIsStoredEmptyInEveryEditableYouTubePost) {
    ScheduleFile schedule = scheduleOf({post("1", "c1", "yt", Platform::youtube), post("2", "c1", "yt2", Platform::youtube),
                                        post("3", "c1", "amy", Platform::tiktok)});
    schedule.posts[0].title = "Old";
    // The emptied title is stored as an empty string and is not reset to nullopt.
    EXPECT_TRUE(Rules::setTitle(schedule, "c1", ""));
    EXPECT_EQ(schedule.posts[0].title, "");
    EXPECT_EQ(schedule.posts[1].title, "");
    // The tiktok post gets no title, because only youtube posts take one.
    EXPECT_EQ(schedule.posts[2].title, std::nullopt);
}

TEST(SlotEditorRules, PlatformsAreListedByRawValueAndTheTabFallsBackToTheFirst) {
    const auto posts = Rules::postsOf(scheduleOf({post("1", "c1", "b", Platform::x), post("2", "c1", "a", Platform::linkedin),
                                                  post("3", "c1", "c", Platform::x)}),
                                      "c1");
    // The duplicate x is listed once, and linkedin comes before x even though the x post is first
    // in the list.
    EXPECT_EQ(Rules::platformsOf(posts), (std::vector<Platform>{Platform::linkedin, Platform::x}));
    // A wanted tab that none of the posts use falls back to the first listed platform.
    EXPECT_EQ(Rules::currentPlatform(posts, Platform::tiktok), Platform::linkedin);
    EXPECT_EQ(Rules::currentPlatform(posts, Platform::x), Platform::x);
    // With no posts there is no tab at all.
    EXPECT_EQ(Rules::currentPlatform({}, Platform::x), std::nullopt);
    // The expected order is the platform names in alphabetical order.
    EXPECT_EQ(sortedPlatforms({Platform::youtube, Platform::x, Platform::tiktok, Platform::threads,
                                          Platform::linkedin, Platform::instagram, Platform::facebook}),
              (std::vector<Platform>{Platform::facebook, Platform::instagram, Platform::linkedin, Platform::threads,
                                     Platform::tiktok, Platform::x, Platform::youtube}));
}

TEST(SlotNewPostTexts, ANewPostTakesTheCopysTextsElseTheClips) {
    ClipPlan plan;
    Clip titled;
    titled.id = "c1";
    titled.hook = "The hook";
    titled.title = "The title";
    // untitled copies titled, so c2 differs from c1 only in its id and its missing title.
    Clip untitled = titled;
    untitled.id = "c2";
    untitled.title.reset();
    plan.clips = {titled, untitled};
    CopyFile copy;
    ClipCopy clipCopy;
    // The copy file has entries only for clip c1, one for linkedin and one for youtube.
    clipCopy.id = "c1";
    clipCopy.posts = {PlatformPost{Platform::linkedin, std::nullopt, "Hi", {"a", "#b"}},
                      PlatformPost{Platform::youtube, "Copy title", "Watch", {}}};
    copy.clips = {clipCopy};

    // Each case gives the clip, the platform, whether the copy file is passed, and the expected
    // title and caption. Traced: instagram has no copy entry, so it falls back to the clip, with
    // no title and the hook as caption. youtube without copy takes the clip's title, or the hook
    // when the clip has no title. linkedin joins "Hi", a blank line and the tags, turning "a" into
    // "#a" and leaving "#b" alone. An unknown clip gives no title and an empty caption.
    const struct {
        const char* clip;
        Platform platform;
        bool withCopy;
        PostText texts;
    } cases[] = {
        {"c1", Platform::instagram, true, {std::nullopt, "The hook"}},
        {"c1", Platform::youtube, false, {"The title", "The hook"}},
        {"c2", Platform::youtube, false, {"The hook", "The hook"}},
        {"c1", Platform::linkedin, true, {std::nullopt, "Hi\n\n#a #b"}},
        {"c1", Platform::youtube, true, {"Copy title", "Watch"}},
        {"gone", Platform::youtube, true, {std::nullopt, ""}},
    };
    // The streamed clip and platform name show which table row failed.
    for (const auto& each : cases)
        EXPECT_EQ(postTexts(each.withCopy ? std::optional(copy) : std::nullopt, plan, each.clip, each.platform),
                  each.texts)
            << each.clip << " " << enumText(each.platform);
}
