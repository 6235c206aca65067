// What an episode's controller derives from its documents, as tables.

#include "Pipeline/EpisodeRules.h"
#include "EpisodeFixtures.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds the info by decoding a project record whose steps carry the given states, the same path a
// real project.json takes.
ProjectInfo infoWith(const std::map<std::string, std::string>& steps) {
    return VantrelJSON::fromJson<ProjectInfo>(test::projectRecord("Talk", steps));
}

TEST(EpisodeRules, TranscribingPlanningAndPausedFollowTheStepsTheAgentAndAForcedWord) {
    using EpisodeRules::isPaused;
    using EpisodeRules::isPlanning;
    using EpisodeRules::isTranscribing;
    // The first argument of each rule is an optional forced status word; `none` means the rules
    // decide from the documents alone.
    const std::optional<QString> none;
    struct Case {
        std::optional<ProjectInfo> info;
        bool hasTranscript;
        bool transcribing;
    };
    const Case cases[] = {
        {std::nullopt, false, true},                             // nothing read yet: transcribing from the start
        {infoWith({}), false, true},                             // no step recorded
        {infoWith({{"transcribe", "running"}}), true, true},     // the engine says so, transcript or not
        {infoWith({{"transcribe", "done"}}), true, false},
        {infoWith({{"transcribe", "failed"}}), false, false},
        {infoWith({{"transcribe", "pending"}}), false, true},
    };
    // With no info, or no transcribe step recorded, the rule answers transcribing; "running" and
    // "pending" answer yes whether or not a transcript exists.
    for (const Case& c : cases) EXPECT_EQ(isTranscribing(none, c.info, c.hasTranscript), c.transcribing);

    // Only the "clip-finder" agent counts as planning; another agent, or none, does not.
    EXPECT_TRUE(isPlanning(none, QStringLiteral("clip-finder")));
    EXPECT_FALSE(isPlanning(none, QStringLiteral("writer")));
    EXPECT_FALSE(isPlanning(none, none));
    EXPECT_TRUE(isPaused(none, true));
    EXPECT_FALSE(isPaused(none, false));

    // A forced word answers alone; an unknown word answers no to all three.
    const auto running = infoWith({{"transcribe", "running"}});
    // The transcribe step is running, yet a forced word still overrides it; "sleeping" is not a
    // known word and yields no to all three.
    for (const QString& word : {QStringLiteral("paused"), QStringLiteral("sleeping")}) {
        EXPECT_FALSE(isTranscribing(word, running, false));
        EXPECT_FALSE(isPlanning(word, QStringLiteral("clip-finder")));
        EXPECT_EQ(isPaused(word, false), word == "paused");
    }
    // A forced "transcribing" wins even though the step is done and a transcript exists.
    EXPECT_TRUE(isTranscribing(QStringLiteral("transcribing"), infoWith({{"transcribe", "done"}}), true));
    EXPECT_TRUE(isPlanning(QStringLiteral("planning"), none));
}

TEST(EpisodeRules, StatusPutsAPauseAndPlanningBeforeTheStepsAndCountsOnlyItsOwnRenders) {
    ScheduleFile schedule;
    const auto failed = infoWith({{"transcribe", "done"}, {"plan", "failed"}});
    const auto done = infoWith({{"transcribe", "done"}, {"plan", "done"}});
    struct Case {
        std::optional<ProjectInfo> info;
        bool paused, planning, rendering;
        EpisodeStatus status;
    };
    // The table shows the order of precedence: no info gives Idle whatever the flags say; paused
    // comes before planning; planning comes before a failed step, which otherwise gives Attention;
    // a done plan gives Rendering while rendering and Ready otherwise.
    const Case cases[] = {
        {std::nullopt, true, true, true, EpisodeStatus::Idle},
        {failed, true, false, false, EpisodeStatus::Paused},
        {failed, false, true, false, EpisodeStatus::Planning},
        {failed, false, false, false, EpisodeStatus::Attention},
        {done, false, false, true, EpisodeStatus::Rendering},
        {done, false, false, false, EpisodeStatus::Ready},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EpisodeRules::status({c.info, c.paused, c.planning, 3, c.rendering, schedule}), c.status);

    ScheduledPost posted;
    posted.state = ScheduledPost::State::posted;
    schedule.posts = {posted};
    // One posted entry in the schedule turns an otherwise Ready episode into Posted.
    EXPECT_EQ(EpisodeRules::status({done, false, false, 3, false, schedule}), EpisodeStatus::Posted);
}

TEST(EpisodeRules, HeaderDetailsJoinTheKnownParts) {
    ProjectInfo info = infoWith({});
    info.show = "Night Talks";
    info.episodeNumber = 12;
    // 3725 s is 1 h, 2 min and 5 s, so it reads "1:02:05".
    info.source.duration = 3725;
    Transcript transcript;
    transcript.speakers = {{"S1", "Ana", 1}, {"S2", "Ben", 1}};
    const QString dot = QString::fromUtf8(" \u00B7 ");
    // Two speaker names are joined with "and"; three are joined with commas, as the next check
    // shows.
    EXPECT_EQ(EpisodeRules::headerDetails(info, transcript),
              QStringList({"Night Talks", "Episode 12", "1:02:05", "Ana and Ben"}).join(dot));
    transcript.speakers.push_back({"S3", "Cleo", 1});
    info.show.reset();
    info.episodeNumber.reset();
    EXPECT_EQ(EpisodeRules::headerDetails(info, transcript), "1:02:05" + dot + "Ana, Ben, Cleo");
    transcript.speakers.resize(1);
    EXPECT_EQ(EpisodeRules::headerDetails(std::nullopt, transcript), "Ana");
    // With neither info nor transcript, nothing is known and the result is an empty string.
    EXPECT_EQ(EpisodeRules::headerDetails(std::nullopt, std::nullopt), "");

    // Two entries share the id S1; the map keeps the first name.
    transcript.speakers = {{"S1", "Ana", 1}, {"S1", "Again", 1}};
    EXPECT_EQ(EpisodeRules::speakerNames(transcript), (QMap<QString, QString>{{"S1", "Ana"}}));
}

TEST(EpisodeRules, ATitleMadeFromTheFileNameGetsTheCopysFirstTitle) {
    CopyFile copy;
    copy.episode.titles = {"Why cities flood"};
    struct Case {
        const char* title;
        bool offered;
    };
    const Case cases[] = {
        {"interview-final-v2", true}, // hyphens, no blank
        {"Talk", true},               // the source file's name without extension ("source.mp4" is renamed below)
        {"Cities - a talk", false},   // a hyphen and a blank
        {"Why cities flood", false},  // already the title
        {"My own title", false},
    };
    for (const Case& c : cases) {
        ProjectInfo info = infoWith({});
        info.title = c.title;
        // The stem of "Talk.mp4" is "Talk", so a title equal to it counts as made from the file
        // name and gets the suggestion.
        info.source.file = "Talk.mp4";
        const auto suggested = EpisodeRules::suggestedTitle(info, copy);
        EXPECT_EQ(suggested.has_value(), c.offered) << c.title;
        if (suggested) {
            EXPECT_EQ(*suggested, "Why cities flood");
        }
    }
    // Without a copy there is no title to offer.
    EXPECT_EQ(EpisodeRules::suggestedTitle(infoWith({}), std::nullopt), std::nullopt);
}

} // namespace
} // namespace vantrel
