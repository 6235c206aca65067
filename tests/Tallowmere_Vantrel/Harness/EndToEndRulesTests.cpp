// The scripted runs' texts: screenshot file names, status lines and their
// screenshot names, log lines, the input monitor's lines and the link run's
// status of the importer.

#include "Harness/EndToEndRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::EndToEndRules;

namespace {

// The shot number is padded to two digits, and 123 keeps its three. Window 0 adds no suffix, and
// any other window appends "-" and its index.
TEST(EndToEndNames, ScreenshotFilesAreNumberedPerShotAndWindow) {
    EXPECT_EQ(screenshotFileName(1, "first-run", 0), "01-first-run.png");
    EXPECT_EQ(screenshotFileName(7, "done", 0), "07-done.png");
    EXPECT_EQ(screenshotFileName(7, "done", 1), "07-done-1.png");
    EXPECT_EQ(screenshotFileName(123, "editor-c4", 2), "123-editor-c4-2.png");
}

// Each label is lowercased, with spaces turned into hyphens.
TEST(EndToEndNames, StatusLabelsBecomeScreenshotNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Not started", "not-started"}, {"Transcribing", "transcribing"}, {"Finding clips", "finding-clips"},
        {"Rendering", "rendering"},     {"Ready", "ready"},               {"Needs attention", "needs-attention"},
        {"Paused", "paused"},           {"Idle", "idle"},
    };
    for (const auto& [label, name] : cases) EXPECT_EQ(statusScreenshotName(label), name);
}

TEST(EndToEndLines, StatusLogAndInputLines) {
    // The parts are joined by a middle dot (U+00B7): the label, rendered/total, and the copy flag
    // as true or false.
    EXPECT_EQ(planningStatusLine("Finding clips", 0, 5, false),
              "Finding clips \u00B7 0/5 rendered \u00B7 copy false");
    EXPECT_EQ(planningStatusLine("Ready", 2, 2, true), "Ready \u00B7 2/2 rendered \u00B7 copy true");
    // The time is zero-padded as hh:mm:ss, and the line ends with a newline.
    EXPECT_EQ(logLine(QTime(9, 5, 7), "Finished"), "09:05:07 Finished\n");
    // A key is its code only: what was typed never reaches the log.
    EXPECT_EQ(inputLine(keyDescription(65), QStringLiteral("Tallowmere Vantrel")),
              "Input received: key code 65 in Tallowmere Vantrel");
    // The description carries the numeric code only, never the character it types.
    EXPECT_FALSE(keyDescription(65).contains('A'));
    // A missing window is written as "no window".
    EXPECT_EQ(inputLine("click", std::nullopt), "Input received: click in no window");
}

TEST(EndToEndLink, ImporterPhasesAsStatusTexts) {
    LinkVideo video;
    video.title = "A/B: Talk 100%1";
    video.site = "YouTube";
    video.duration = 671;
    // The 1080p choice shows its codec, both ids joined by "+", and its two sizes summed:
    // 250,000,000 + 10,264,232 bytes reads 260 MB. The 720p choice has an empty codec, which
    // leaves a double space, a single id, and missing sizes counted as 0.
    video.choices = {LinkChoice{"1080p", 1080, "137", "140", 250'000'000, 10'264'232, "H.264"},
                     LinkChoice{"720p", 720, "22", std::nullopt, std::nullopt, std::nullopt, ""}};
    using P = LinkPhase;
    const auto phaseOf = [](QString name, std::optional<LinkVideo> shown = {}, int64_t done = 0, int64_t total = 0,
                          QString failure = {}, std::optional<QString> detail = {}) {
        return P{std::move(name), std::move(shown), done, total, std::move(failure), std::move(detail)};
    };
    // For gettingTools, the bytes done are floored to tens of MB (31,000,000 gives 30, 9,999,999
    // gives 0). The total is cut to whole MB (76,800,000 gives 76). A failure with no detail still
    // prints empty brackets.
    const std::pair<P, QString> cases[] = {
        {phaseOf("idle"), "idle"},
        {phaseOf("lookingUp"), "looking up"},
        {phaseOf("gettingTools", {}, 31'000'000, 76'800'000), "getting tools 30 of 76 MB"},
        {phaseOf("gettingTools", {}, 9'999'999, 77'000'000), "getting tools 0 of 77 MB"},
        {phaseOf("ready", video),
         "ready: A/B: Talk 100%1 \u00B7 YouTube \u00B7 671.0 s \u00B7 1080p H.264 137+140 260 MB, 720p  22 0 MB"},
        // Tens of percent: 31 % and 39 % read the same, 40 % is the next line.
        {phaseOf("downloading", video, 31, 100), "downloading 30%"},
        {phaseOf("downloading", video, 39, 100), "downloading 30%"},
        {phaseOf("downloading", video, 40, 100), "downloading 40%"},
        {phaseOf("merging", video), "merging"},
        {phaseOf("failed", {}, 0, 0, "Couldn't reach the site.", QStringLiteral("timed out")),
         "failed: Couldn't reach the site. [timed out]"},
        {phaseOf("failed", {}, 0, 0, "Couldn't reach the site.", std::nullopt), "failed: Couldn't reach the site. []"},
    };
    for (const auto& [phase, text] : cases) EXPECT_EQ(linkStatusText(phase), text) << phase.phase.toStdString();

    // Duration is written to one decimal, and an unset duration reads 0.0 s.
    video.duration = 2.5;
    EXPECT_TRUE(linkStatusText(phaseOf("ready", video)).contains(" 2.5 s "));
    video.duration.reset();
    EXPECT_TRUE(linkStatusText(phaseOf("ready", video)).contains(" 0.0 s "));
}

// The match is exact and case-sensitive, so "1080P" falls back to index 0. No word also gives 0,
// and an empty list gives -1.
TEST(EndToEndLink, ExtraWordPicksByExactLabelElseTheFirst) {
    const auto choice = [](std::string label) {
        LinkChoice made;
        made.label = std::move(label);
        return made;
    };
    const std::vector<LinkChoice> choices{choice("4K"), choice("1080p"), choice("720p")};
    EXPECT_EQ(pickChoice(choices, std::nullopt), 0);
    EXPECT_EQ(pickChoice(choices, QStringLiteral("1080p")), 1);
    EXPECT_EQ(pickChoice(choices, QStringLiteral("1080P")), 0);
    EXPECT_EQ(pickChoice({}, QStringLiteral("720p")), -1);
}

} // namespace
