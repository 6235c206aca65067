// The episode screen's rules: which layout shows, where the hand clip maker
// starts, the tabs' counts, the details line and what a title edit stores.

#include "Episode/EpisodeScreenRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::EpisodeScreen;

// The layout is chosen by rank: set-up outranks the clip maker, and the clip maker outranks the
// editor. The editor needs all three of an open clip, the clips tab and that clip being in the
// plan. Any other mix falls back to the episode layout, as the fourth to sixth rows show.
TEST(EpisodeScreenRules, TheLayoutIsChosenInItsOrder) {
    const std::optional<QString> none, open = QStringLiteral("c01");
    struct Case {
        bool awaiting, making;
        std::optional<QString> openClip;
        Tab tab;
        bool inPlan;
        Layout expected;
    } cases[] = {
        {true, true, open, Tab::clips, true, Layout::setup},         // set-up hides everything
        {false, true, open, Tab::clips, true, Layout::making},       // then the clip maker
        {false, false, open, Tab::clips, true, Layout::editor},      // an open clip of the plan
        {false, false, open, Tab::writing, true, Layout::episode},   // only on the clips tab
        {false, false, open, Tab::clips, false, Layout::episode},    // a clip the plan lacks
        {false, false, none, Tab::clips, false, Layout::episode},
        {true, false, none, Tab::schedule, false, Layout::setup},
    };
    // The failure message streams every input of the row, so a failing case can be told apart from
    // the others.
    for (const Case& c : cases)
        EXPECT_EQ(chooseLayout(c.awaiting, c.making, c.openClip, c.tab, c.inPlan), c.expected)
            << c.awaiting << c.making << c.openClip.has_value() << int(c.tab) << c.inPlan;
}

// With no span, the clip maker starts at 0 and runs for the video's length capped at 30 s: 20 s
// gives 0–20 and 7200 s gives 0–30. An unknown length counts as 60 s. A given span is clamped to 0
// and the length: {-5, 5000} on 600 s becomes 0–600, and {50, 90} on an unknown length becomes
// 50–60.
TEST(EpisodeScreenRules, TheHandClipMakerStartsInsideTheVideo) {
    struct Case {
        std::optional<TimeSpan> span;
        std::optional<double> duration;
        TimeSpan expected;
    } cases[] = {
        {std::nullopt, 20.0, {0, 20}},              // a short video whole
        {std::nullopt, 7200.0, {0, 30}},            // a long one: its first 30 s
        {std::nullopt, 30.0, {0, 30}},
        {std::nullopt, std::nullopt, {0, 30}},      // unknown: 60 s assumed
        {TimeSpan{-5, 5000}, 600.0, {0, 600}},      // clamped at both ends
        {TimeSpan{12, 40}, 600.0, {12, 40}},
        {TimeSpan{50, 90}, std::nullopt, {50, 60}},
    };
    // Start and end are checked one at a time, so a failure names the end that is wrong.
    for (const Case& c : cases) {
        const TimeSpan span = makingSpan(c.span, c.duration);
        EXPECT_EQ(span.start, c.expected.start);
        EXPECT_EQ(span.end, c.expected.end);
    }
}

// The tabs come in the order Clips, Style, Writing, Schedule. Clips counts the plan's clips,
// Writing counts every post across the copy's clips, and Schedule counts only the posts in the
// scheduled state. Style never carries a count.
TEST(EpisodeScreenRules, TabsCountClipsAllPostsAndScheduledPosts) {
    ClipPlan plan;
    CopyFile copy;
    ScheduleFile schedule;
    auto counts = [&](const std::optional<CopyFile>& withCopy) {
        std::vector<std::optional<int>> result;
        for (const TabEntry& entry : tabs(plan, withCopy, schedule)) result.push_back(entry.count);
        return result;
    };
    using Counts = std::vector<std::optional<int>>;
    // With an empty plan, no copy and an empty schedule, each count is none rather than 0, so an
    // empty tab shows no badge.
    EXPECT_EQ(counts(std::nullopt), (Counts{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

    // The plan holds three clips, and the copy covers only two of them, each with three posts, so
    // Writing counts 2 × 3 = 6.
    plan.clips.resize(3);
    for (int clip = 0; clip < 2; ++clip) {
        ClipCopy posts;
        posts.posts.resize(3); // three platforms each
        copy.clips.push_back(posts);
    }
    // Of these four posts, only the two scheduled ones count; the posted one and the draft do not,
    // giving 2.
    for (auto state : {ScheduledPost::State::scheduled, ScheduledPost::State::posted, ScheduledPost::State::scheduled,
                       ScheduledPost::State::draft}) {
        ScheduledPost post;
        post.state = state;
        schedule.posts.push_back(post);
    }
    EXPECT_EQ(counts(copy), (Counts{3, std::nullopt, 6, 2}));
    // A copy without posts shows no count.
    EXPECT_EQ(counts(CopyFile{}), (Counts{3, std::nullopt, std::nullopt, 2}));

    const auto entries = tabs(plan, copy, schedule);
    std::vector<QString> titles;
    for (const auto& entry : entries) titles.push_back(entry.title);
    EXPECT_EQ(titles, (std::vector<QString>{"Clips", "Style", "Writing", "Schedule"}));
}

// The header and the "Imported …" phrase are joined by " · ". An empty header leaves the phrase on
// its own, and an unknown creation time leaves the header on its own.
TEST(EpisodeScreenRules, TheDetailsLineAddsWhenTheEpisodeWasImported) {
    // A fixed "now" keeps the relative phrases ("yesterday", "3 days ago", "2 hours ago") the same
    // on every run.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    struct Case {
        QString header;
        std::optional<QDateTime> created;
        QString expected;
    } cases[] = {
        {"Show · Episode 4 · 1:02:05 · Ana and Ben", now.addDays(-1),
         "Show · Episode 4 · 1:02:05 · Ana and Ben · Imported yesterday"},
        {"0:03", now.addDays(-3), "0:03 · Imported 3 days ago"},
        {"", now.addSecs(-7200), "Imported 2 hours ago"},
        {"0:03", std::nullopt, "0:03"}, // project.json not read
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(detailsLine(c.header, c.created, now), c.expected);
}

// The typed text is trimmed of spaces and tabs at both ends. Text that is then blank or equal to
// the current title gives none, meaning nothing is stored. Newlines are kept, even at the start.
TEST(EpisodeScreenRules, ATitleEditStoresTrimmedNewTextOnly) {
    struct Case {
        QString typed;
        QString current;
        std::optional<QString> stored;
    } cases[] = {
        {"Pilot", "Pilot", std::nullopt},                 // unchanged
        {"  \tBetter title\t ", "Pilot", "Better title"}, // spaces and tabs go
        {"   ", "Pilot", std::nullopt},                   // blank is refused
        {"", "Pilot", std::nullopt},
        {" Pilot ", "Pilot", std::nullopt},               // the same once trimmed
        {"Two\nlines", "Pilot", "Two\nlines"},            // only spaces and tabs are trimmed
        {"\nNew ", "Pilot", "\nNew"},
    };
    for (const Case& c : cases) EXPECT_EQ(titleToStore(c.typed, c.current), c.stored) << c.typed.toStdString();
}

// Export shows only when there is at least one clip. Schedule clips needs clips and hides on the
// schedule tab itself.
TEST(EpisodeScreenRules, ExportShowsWithClipsAndScheduleClipsOffTheScheduleTab) {
    EXPECT_FALSE(showsExport(0));
    EXPECT_TRUE(showsExport(1));
    EXPECT_FALSE(showsScheduleClips(0, Tab::clips));
    EXPECT_TRUE(showsScheduleClips(2, Tab::writing));
    EXPECT_FALSE(showsScheduleClips(2, Tab::schedule));
}
