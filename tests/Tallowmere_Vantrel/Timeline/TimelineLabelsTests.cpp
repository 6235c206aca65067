// The timeline's time texts, labels and help texts.
#include "Timeline/TimelineLabels.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

// Tenths form applies only to a value from zero up to below ten that has a fraction: 2.5 gives
// "2.5 s" and 0.04 gives "0.0 s", while 9.96 still gives "10.0 s" because the choice is made
// before rounding. Whole seconds, negatives, NaN and anything from ten up use minutes and seconds,
// with the seconds cut rather than rounded: 75.9 gives "1:15" and 59.99 gives "0:59". Minutes
// never roll into hours, so 3725 gives "62:05".
TEST(TimelineLabels, TimeLabelUsesTenthsOnlyUnderTenSecondsWithAFraction) {
    struct Case {
        double seconds;
        const char* label;
    };
    const Case cases[] = {
        {2.5, "2.5 s"},  {9.5, "9.5 s"},   {9.96, "10.0 s"}, {0.04, "0.0 s"},  {3, "0:03"},
        {0, "0:00"},     {-3, "0:00"},     {-2.5, "0:00"},   {10.5, "0:10"},   {75.9, "1:15"},
        {3725, "62:05"}, {59.99, "0:59"},  {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    // Streaming the input after the check names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(timeLabel(c.seconds), QString::fromUtf8(c.label)) << c.seconds;
}

// The playhead form pads minutes to two digits and keeps one decimal of seconds even for whole
// values, so 5 gives "00:05.0". Negatives clamp to zero. 3600 gives "60:00.0", so minutes grow
// past 59 instead of adding an hour field.
TEST(TimelineLabels, PlayheadLabelShowsMinutesAndTenths) {
    struct Case {
        double seconds;
        const char* label;
    };
    const Case cases[] = {{0, "00:00.0"},  {-3, "00:00.0"},  {9.5, "00:09.5"},
                          {75.3, "01:15.3"}, {5, "00:05.0"}, {3600, "60:00.0"}};
    for (const Case& c : cases) EXPECT_EQ(playheadLabel(c.seconds), QString::fromUtf8(c.label)) << c.seconds;
}

// A German default locale writes a decimal comma, so these checks prove each label is formatted
// with a dot whatever QLocale's default is. The default is put back at the end, and EXPECT_EQ
// failures don't stop the test, so the restore still runs.
TEST(TimelineLabels, DigitsIgnoreTheUserLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(timeLabel(2.5), "2.5 s");
    EXPECT_EQ(playheadLabel(75.3), "01:15.3");
    EXPECT_EQ(trimReadout(TimelineEdge::start, -2.5), "Start -2.5 s");
    QLocale::setDefault(before);
}

// The readout names the edge and always writes a sign, so a zero change reads "+0.0 s", with one
// decimal even for whole seconds.
TEST(TimelineLabels, TrimReadoutSignsTheSeconds) {
    EXPECT_EQ(trimReadout(TimelineEdge::start, -2.5), "Start -2.5 s");
    EXPECT_EQ(trimReadout(TimelineEdge::end, 1.0), "End +1.0 s");
    EXPECT_EQ(trimReadout(TimelineEdge::end, 0), "End +0.0 s");
}

// Part indexes come in zero-based and are shown one-based, so 1 gives "Part 2". Lengths in part,
// restore and layout help follow timeLabel: 2.5 gives "2.5 s", 12 gives "0:12" and -1 gives
// "0:00". Bumper texts instead keep tenths for whole seconds, so 3 gives "3.0 s", and 2.25 shows
// as "2.2 s".
TEST(TimelineLabels, HelpTextsCountFromOneAndNameTheLength) {
    EXPECT_EQ(partOutlineHelp(1, 2.5), "Part 2 · 2.5 s. Click to select, then Delete to remove it.");
    EXPECT_EQ(partOutlineHelp(0, -1), "Part 1 · 0:00. Click to select, then Delete to remove it.");
    EXPECT_EQ(cutTickHelp(CutList::Removal::Reason::pause, 0.6), "Pause of 0.6 s cut here. Click to keep it.");
    EXPECT_EQ(cutTickHelp(CutList::Removal::Reason::filler, 0.3), "Filler of 0.3 s cut here. Click to keep it.");
    EXPECT_EQ(restoreHelp(12), "A deleted part of 0:12 was here. Click to bring it back.");
    EXPECT_EQ(bumperHelp("Intro", 3), "Intro, 3.0 s. Click to play from here. Change it in Brand.");
    EXPECT_EQ(bumperBadge("Outro", 2.25), "Outro · 2.2 s");
    EXPECT_EQ(layoutHelp("Split", 4), "Split · 0:04. Click to change its layout.");
}

// A title, when present, is the whole label. Without one, the label is the one-based index plus
// the part's source start in timeLabel form, so 75.4 gives "from 1:15".
TEST(TimelineLabels, StoryPartsShowTheirTitleOrWhereTheyComeFrom) {
    EXPECT_EQ(storyLabel(0, StoryPart{10, 20, std::string("The setup")}), "The setup");
    EXPECT_EQ(storyLabel(2, StoryPart{75.4, 90, std::nullopt}), "Part 3 · from 1:15");
}

// A B-roll item with no file reads "Finding footage". A file is named without its folders, whether
// its path is relative or absolute. The modes fill, pip and split read Full, Corner and Split.
TEST(TimelineLabels, BRollNamesTheFileAndThePlacement) {
    BRoll finding;
    finding.mode = BRoll::Mode::fill;
    EXPECT_EQ(brollLabel(finding), "Finding footage · Full");
    BRoll corner;
    corner.mode = BRoll::Mode::pip;
    corner.file = "broll/city at night.mp4";
    EXPECT_EQ(brollLabel(corner), "city at night.mp4 · Corner");
    BRoll split;
    split.mode = BRoll::Mode::split;
    split.file = "/abs/path/clip.mov";
    EXPECT_EQ(brollLabel(split), "clip.mov · Split");
}

TEST(TimelineLabels, LayoutPiecesAreNamedByLayoutOrByWhoFillsThem) {
    // Only S1 has a display name, so S9 in the cases below is a speaker the map doesn't know.
    const QMap<QString, QString> names{{"S1", "Ada"}};
    struct Case {
        LayoutMode mode;
        std::optional<std::string> speaker;
        const char* text;
        const char* icon;
    };
    // Fill and autoLayout add the speaker's display name when the map has it, read "Framed by you"
    // for "manual", and fall back to "Fill" for an unknown speaker, all with the portrait icon.
    // The other modes ignore the speaker, so screenshare with S1 still reads "Screen".
    const Case cases[] = {
        {LayoutMode::split, std::nullopt, "Split", "rectangle.split.1x2"},
        {LayoutMode::screenshare, "S1", "Screen", "display"},
        {LayoutMode::three, std::nullopt, "Three", "rectangle.split.3x1"},
        {LayoutMode::four, std::nullopt, "Four", "square.grid.2x2"},
        {LayoutMode::gameplay, std::nullopt, "Gameplay", "gamecontroller"},
        {LayoutMode::fill, std::nullopt, "Fill", "rectangle.portrait"},
        {LayoutMode::fill, "manual", "Framed by you", "rectangle.portrait"},
        {LayoutMode::fill, "S1", "Fill · Ada", "rectangle.portrait"},
        {LayoutMode::fill, "S9", "Fill", "rectangle.portrait"},
        {LayoutMode::autoLayout, "S1", "Fill · Ada", "rectangle.portrait"},
        {LayoutMode::autoLayout, "manual", "Framed by you", "rectangle.portrait"},
    };
    for (const Case& c : cases) {
        const LayoutLabel label = layoutLabel(c.mode, c.speaker, names);
        // The expected text is streamed into both failures so a failing case can be told apart.
        EXPECT_EQ(label.text, QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(label.icon, QString::fromUtf8(c.icon)) << c.text;
    }
}

} // namespace
} // namespace vantrel
