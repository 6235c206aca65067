// The B-roll panel's rules: the key that is kept, the edges "Start here" and
// "End here" set, the folder note, and how a piece is titled and timed.
#include "BRoll/BRollPanelRules.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace Rules = BRollPanelRules;

TEST(BRollPanelRules, AKeyIsKeptTrimmedOnlyWhenLongEnoughAndFreeOfControlCharacters) {
    const QString twenty = QStringLiteral("0123456789abcdefghij");
    const struct {
        QString typed;
        std::optional<QString> kept;
    } cases[] = {
        {twenty, twenty},
        {QStringLiteral("  ") + twenty.left(19) + QStringLiteral("  "), std::nullopt},
        {QStringLiteral("\t") + twenty + QStringLiteral("\r\n"), twenty}, // a pasted line break goes too
        {QString(), std::nullopt},
        {twenty.left(10) + QChar(0x7) + twenty, std::nullopt},
        {twenty.left(10) + QStringLiteral("\n") + twenty, std::nullopt}, // no header line break inside
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::keptKey(c.typed), c.kept) << c.typed.toStdString();
}

TEST(BRollPanelRules, EdgesFollowThePlayheadButKeepHalfASecond) {
    BRoll item;
    item.start = 2;
    item.end = 5;
    const struct {
        double playhead;
        double start; // after "Start here"
        double end;   // after "End here"
    } cases[] = {
        {3.0, 3.0, 3.0},  // inside: the playhead itself
        {4.8, 4.5, 4.8},  // too near the end: half a second before it
        {1.0, 1.0, 2.5},  // before the start: the end stays half a second after it
        {9.0, 4.5, 9.0},  // past the clip: not clamped
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Rules::startingHere(item, c.playhead).start, c.start) << c.playhead;
        EXPECT_DOUBLE_EQ(Rules::startingHere(item, c.playhead).end, 5);
        EXPECT_DOUBLE_EQ(Rules::endingHere(item, c.playhead).end, c.end) << c.playhead;
        EXPECT_DOUBLE_EQ(Rules::endingHere(item, c.playhead).start, 2);
    }
}

TEST(BRollPanelRules, PiecesAreTitledByFileOrWordsAndTimedInTheOutput) {
    BRoll item;
    item.start = 6;
    item.end = 9;
    item.file = "broll/pexels-123.mp4";
    EXPECT_EQ(Rules::title(item), "pexels-123.mp4");
    item.file.reset();
    item.query = "city night";
    EXPECT_EQ(Rules::title(item), QStringLiteral("Looking for \u201Ccity night\u201D"));
    item.query.reset();
    EXPECT_EQ(Rules::title(item), QStringLiteral("Looking for \u201C\u201D"));

    // Without a scene there is no time line.
    EXPECT_EQ(Rules::subtitle(item, nullptr), std::nullopt);
    EXPECT_EQ(Rules::seekTime(item, nullptr), std::nullopt);
    EXPECT_FALSE(Rules::wantsPortrait(Aspect::portrait));
    EXPECT_FALSE(Rules::wantsPortrait(Aspect::square));
    EXPECT_TRUE(Rules::wantsPortrait(Aspect::vertical));

    EXPECT_EQ(Rules::folderNote("/home/ana/Videos/Vantrel B-roll", "/home/ana"), "~/Videos/Vantrel B-roll");
    EXPECT_EQ(Rules::folderNote("/media/disk/B-roll", "/home/ana"), "/media/disk/B-roll");
    EXPECT_EQ(Rules::ownTooltip("/f/Drone Shot.MOV"), "Drone Shot. Click to add at the playhead.");
    EXPECT_EQ(Rules::durationChip(12), "12 s");
}

} // namespace
} // namespace vantrel
