// What cards and list rows say: status tones, titles, detail lines, progress
// and relative dates.

#include "Library/EpisodeCardTexts.h"
#include "Library/RelativeDate.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A fixed noon-UTC clock used as "now" by every date check below, so the expected texts such as
// "yesterday" do not depend on when the suite runs.
const QDateTime cardNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

// A list row that is still transcribing and was updated exactly one day before cardNow, with no
// clip, scheduled or posted counts set; from this the row's detail reads "No clips yet · Not
// scheduled · yesterday".
EpisodeSummary summary() {
    EpisodeSummary row;
    row.url = "/episodes/Talk";
    row.title = "Row title";
    row.status = EpisodeStatus::Transcribing;
    row.updatedAt = cardNow.addDays(-1);
    return row;
}

// A live episode in the planning phase with the given clip count and target; passing hasInfo as
// false leaves infoTitle unset, as if the project info had not loaded yet, while folderName is
// always "Talk".
LiveEpisode planning(int clips, std::optional<int> target, bool hasInfo = true) {
    LiveEpisode live;
    live.status = EpisodeStatus::Planning;
    live.isPlanning = true;
    live.planClipCount = clips;
    live.targetCount = target;
    if (hasInfo) live.infoTitle = "Live title";
    live.folderName = "Talk";
    return live;
}

} // namespace

TEST(EpisodeCardRules, StatusTones) {
    using S = EpisodeStatus;
    // Each status appears once with the tone it must map to, so adding a status without a row here
    // leaves it unchecked.
    const std::vector<std::pair<S, Tone>> table{
        {S::NotStarted, Tone::Neutral}, {S::Transcribing, Tone::Working}, {S::Planning, Tone::Working},
        {S::Rendering, Tone::Working},  {S::Ready, Tone::Ready},          {S::Scheduled, Tone::Scheduled},
        {S::Posted, Tone::Scheduled},   {S::Exported, Tone::Neutral},     {S::Paused, Tone::Limit},
        {S::Attention, Tone::Error},    {S::Idle, Tone::Neutral},
    };
    // caseName is streamed into the failure so a wrong tone names the status it came from.
    for (const auto& [status, tone] : table) EXPECT_EQ(statusTone(status), tone) << caseName(status).toStdString();
}

// With std::nullopt as the live side, the row alone decides the status, the title, the detail and
// the lack of a progress bar.
TEST(EpisodeCardRules, WithoutAControllerTheRowSpeaks) {
    const EpisodeSummary row = summary();
    // Transcribing in the row, but not opened in this run: no live detail, no bar.
    EXPECT_EQ(effectiveStatus(row, std::nullopt), EpisodeStatus::Transcribing);
    EXPECT_EQ(cardTitle(row, std::nullopt), "Row title");
    EXPECT_EQ(cardDetail(row, std::nullopt, cardNow), QString::fromUtf8("No clips yet · Not scheduled · yesterday"));
    EXPECT_FALSE(cardProgress(std::nullopt));
    // The accessible name joins the title, the status word and only the clip part of the detail,
    // without the schedule and the date.
    EXPECT_EQ(cardAccessibleName(row, std::nullopt), "Row title, Transcribing, No clips yet");
}

TEST(EpisodeCardRules, AnOpenEpisodeShowsItsLiveValues) {
    const EpisodeSummary row = summary();

    LiveEpisode transcribing;
    transcribing.status = EpisodeStatus::Transcribing;
    transcribing.isTranscribing = true;
    transcribing.transcribeProgress = 0.42;
    transcribing.folderName = "Talk";
    EXPECT_EQ(cardTitle(row, transcribing), "Talk"); // no project info loaded yet
    EXPECT_EQ(cardDetail(row, transcribing, cardNow), "Transcribing on this computer");
    EXPECT_EQ(cardProgress(transcribing), 0.42);

    EXPECT_EQ(cardTitle(row, planning(1, 10)), "Live title");
    // The same call with 1 and with 3 clips checks the singular "clip" against the plural "clips".
    EXPECT_EQ(cardDetail(row, planning(1, 10), cardNow), QString::fromUtf8("Transcribed · 1 clip so far"));
    EXPECT_EQ(cardDetail(row, planning(3, 10), cardNow), QString::fromUtf8("Transcribed · 3 clips so far"));

    LiveEpisode ready;
    ready.status = EpisodeStatus::Ready;
    ready.infoTitle = "Live title";
    // Neither transcribing nor planning: the row's detail, the live status.
    EXPECT_EQ(cardDetail(row, ready, cardNow), QString::fromUtf8("No clips yet · Not scheduled · yesterday"));
    EXPECT_EQ(effectiveStatus(row, ready), EpisodeStatus::Ready);
    EXPECT_FALSE(cardProgress(ready));
    // The title comes from the row even though the live episode has "Live title", while the status
    // word comes from the live side.
    EXPECT_EQ(cardAccessibleName(row, ready), "Row title, Ready, No clips yet");
}

TEST(EpisodeCardRules, PlanningProgressIsClipsOverTheTarget) {
    struct Case {
        int clips;
        std::optional<int> target;
        bool hasInfo;
        double expected;
    };
    // Progress is clips over target, capped at 0.95: 3 of 10 gives 0.3, 10 or 20 of 10 give 0.95,
    // and a zero target gives 0 with no clips or 0.95 with one; with no target, 6 clips give 0.5.
    const std::vector<Case> cases{
        {3, 10, true, 0.3},  {10, 10, true, 0.95}, {20, 10, true, 0.95}, {0, 10, true, 0.0},
        {0, 0, true, 0.0},   {1, 0, true, 0.95},   {1, 1, true, 0.95},   {6, std::nullopt, false, 0.5},
    };
    for (const Case& c : cases) {
        // Clip counts repeat across cases (0 and 1 twice each), so the trace only narrows a
        // failure down to those rows.
        SCOPED_TRACE(testing::Message() << c.clips << " clips");
        const auto value = cardProgress(planning(c.clips, c.target, c.hasInfo));
        // ASSERT stops the case before the dereference below when no progress is returned.
        ASSERT_TRUE(value);
        EXPECT_DOUBLE_EQ(*value, c.expected);
    }
}

TEST(EpisodeCardRules, RowDetailNamesClipsPostingAndDate) {
    EpisodeSummary row = summary();
    row.clipCount = 1;
    row.scheduledCount = 2;
    // One clip reads in the singular, and the scheduled count is followed by the relative date.
    EXPECT_EQ(rowDetail(row, cardNow), QString::fromUtf8("1 clip · 2 scheduled · yesterday"));
    row.clipCount = 5;
    row.postedCount = 3;
    // With postedCount set, the detail shows the posted count even though scheduledCount is still
    // 2.
    EXPECT_EQ(rowDetail(row, cardNow), QString::fromUtf8("5 clips · 3 posted · yesterday"));
}

TEST(RelativeDates, NamedFormsForOneUnit) {
    struct Case {
        QDateTime date;
        QString expected;
    };
    // Boundaries checked: 60 seconds becomes "1 minute", 23 hours stays in hours while a full day
    // becomes "yesterday", 7 days is "last week" and 20 days "2 weeks ago"; future times use "in",
    // "tomorrow" and "next week", and an invalid QDateTime gives an empty text.
    const std::vector<Case> cases{
        {cardNow, "now"},
        {cardNow.addSecs(-30), "30 seconds ago"},
        {cardNow.addSecs(-60), "1 minute ago"},
        {cardNow.addSecs(-5 * 3600), "5 hours ago"},
        {cardNow.addSecs(-23 * 3600), "23 hours ago"},
        {cardNow.addDays(-1), "yesterday"},
        {cardNow.addDays(-3), "3 days ago"},
        {cardNow.addDays(-7), "last week"},
        {cardNow.addDays(-20), "2 weeks ago"},
        {cardNow.addMonths(-1), "last month"},
        {cardNow.addMonths(-5), "5 months ago"},
        {cardNow.addYears(-1), "last year"},
        {cardNow.addYears(-3), "3 years ago"},
        {cardNow.addSecs(2 * 3600), "in 2 hours"},
        {cardNow.addDays(1), "tomorrow"},
        {cardNow.addDays(10), "next week"},
        {QDateTime(), ""},
    };
    // The expected text is streamed so a failing case can be told apart in the output.
    for (const Case& c : cases) EXPECT_EQ(relativeDateText(c.date, cardNow), c.expected) << c.expected.toStdString();
}
