// The hand clip maker's rules: the clock label, set start and set end with
// their 1-s rule and carried length, the arrow keys, the length check before
// a save (also after snapping), the stage box and which keys the maker takes.

#include "../PipelineFixtures.h"
#include "Maker/MakerRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;
using namespace vantrel::Maker;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

Transcript words(const std::vector<std::pair<double, double>>& times) {
    Transcript transcript;
    for (std::size_t i = 0; i < times.size(); ++i)
        transcript.words.push_back({"w" + std::to_string(i), times[i].first, times[i].second});
    return transcript;
}

} // namespace

TEST(MakerRules, ClockLabelRoundsToTenthsBeforeSplittingMinutes) {
    struct Case {
        double seconds;
        const char* label;
    };
    const Case cases[] = {
        {75.34, "1:15.3"}, {5, "0:05.0"},  {59.97, "1:00.0"}, {119.95, "2:00.0"}, {61.25, "1:01.3"},
        {0.04, "0:00.0"},  {3600, "60:00.0"}, {-3, "0:00.0"},  {notANumber, "0:00.0"},
        {std::numeric_limits<double>::infinity(), "0:00.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(clockLabel(c.seconds), QString::fromLatin1(c.label)) << c.seconds;
}

TEST(MakerRules, SetStartKeepsASecondBeforeTheEndOrCarriesTheEndAlong) {
    struct Case {
        TimeSpan span;
        double t;
        double limit;
        TimeSpan expected;
    };
    const Case cases[] = {
        {{10, 20}, 5, 300, {5, 20}},
        {{10, 20}, 18.9, 300, {18.9, 20}},
        {{10, 20}, 19, 300, {19, 29}},    // not more than 1 s before the end: the old length goes along
        {{10, 20}, 25, 300, {25, 35}},    // past the end
        {{10, 11}, 10.5, 300, {10.5, 13.5}}, // a short clip carries 3 s
        {{20, 10}, 15, 300, {15, 18}},    // an inverted clip carries 3 s
        {{10, 20}, 299, 300, {299, 300}}, // held at the limit: shorter than 3 s
        {{10, 20}, 301, 300, {301, 300}}, // past the limit: inverted
    };
    for (const Case& c : cases)
        EXPECT_EQ(setStart(c.span, c.t, nullptr, c.limit), c.expected) << c.span.start << "-" << c.span.end << " at " << c.t;
}

TEST(MakerRules, SetEndKeepsASecondAfterTheStartOrPullsTheStartBack) {
    struct Case {
        TimeSpan span;
        double t;
        TimeSpan expected;
    };
    const Case cases[] = {
        {{10, 20}, 25, {10, 25}},
        {{10, 20}, 11.1, {10, 11.1}},
        {{10, 20}, 11, {1, 11}},     // no more than 1 s after the start: the start moves back by the old length
        {{10, 20}, 5, {0, 5}},       // not below 0
        {{10, 12}, 10.5, {7.5, 10.5}}, // at least 3 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(setEnd(c.span, c.t, nullptr), c.expected) << c.span.start << "-" << c.span.end << " at " << c.t;
}

TEST(MakerRules, WithATranscriptTheEdgesSnapToWords) {
    const Transcript transcript = test::timedTranscript(40); // words at 0.5 s steps, 0.4 s long
    // 3.2: word starts 3.0 and 3.5 around it, 3.0 nearer.
    EXPECT_EQ(setStart({10, 20}, 3.2, &transcript, 300), (TimeSpan{3.0, 20}));
    // 12.2: ends 11.9, 12.4 and 12.9 around it, 12.4 nearest.
    EXPECT_EQ(setEnd({10, 20}, 12.2, &transcript), (TimeSpan{10, 12.4}));
    // The 1-s rule looks at the snapped time: 18.8 snaps to 19.0, a second before the end.
    EXPECT_EQ(setStart({10, 20}, 18.8, &transcript, 300), (TimeSpan{19, 29}));
}

TEST(MakerRules, ArrowKeysStepAFrameOrASecondInsideTheLimit) {
    EXPECT_EQ(nudged(0, -1, false, 10), 0);
    EXPECT_DOUBLE_EQ(nudged(5, 1, false, 10), 5 + 1.0 / 30);
    EXPECT_DOUBLE_EQ(nudged(5, -1, false, 10), 5 - 1.0 / 30);
    EXPECT_EQ(nudged(9.99, 1, false, 10), 10);
    EXPECT_EQ(nudged(5, 1, true, 10), 6);
    EXPECT_EQ(nudged(0.5, -1, true, 10), 0);
    EXPECT_EQ(limit(std::nullopt, {0, 0.4}), 1);
    EXPECT_EQ(limit(std::nullopt, {0, 42}), 42);
    EXPECT_EQ(limit(120.0, {0, 42}), 120);
}

TEST(MakerRules, ASaveNeedsThreeSecondsBeforeAndAfterSnapping) {
    EXPECT_EQ(spanToSave({0, 3}, nullptr), (TimeSpan{0, 3}));
    EXPECT_EQ(spanToSave({0, 2.99}, nullptr), std::nullopt);
    EXPECT_EQ(spanToSave({5, 2}, nullptr), std::nullopt);
    EXPECT_EQ(spanToSave({notANumber, 4}, nullptr), std::nullopt);

    // Two words, a long silence, a third word.
    const Transcript sparse = words({{0, 0.4}, {0.5, 0.9}, {10, 10.4}});
    EXPECT_EQ(spanToSave({0.2, 10.3}, &sparse), (TimeSpan{0, 10.4}));
    // 3.3 s as marked, but its end snaps back to 0.9 across the silence.
    EXPECT_EQ(spanToSave({0.2, 3.5}, &sparse), std::nullopt);
}

TEST(MakerRules, TheStageIsAsLargeAsFitsInTheSourcesShape) {
    struct Case {
        double width, height;
        std::optional<double> aspect;
        QRectF expected;
    };
    const Case cases[] = {
        {800, 450, 16.0 / 9, {0, 0, 800, 450}},
        {800, 300, 16.0 / 9, {(800 - 300 * 16.0 / 9) / 2, 0, 300 * 16.0 / 9, 300}},
        {400, 600, 9.0 / 16, {31.25, 0, 337.5, 600}},
        {1600, 450, std::nullopt, {400, 0, 800, 450}}, // unknown: 16:9, centred
        {800, 450, 0.0, {0, 0, 800, 450}},           // no width recorded: 16:9
        {100, 1000, 1.0, {0, 450, 100, 100}},
    };
    for (const Case& c : cases) {
        const QRectF box = stageBox(c.width, c.height, c.aspect);
        EXPECT_NEAR(box.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(box.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(box.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(box.height(), c.expected.height(), 1e-9);
    }
}

TEST(MakerRules, KeysReachTextFieldsAndPlainArrowsAreLeftAlone) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool textFocus;
        KeyAction expected;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, false, KeyAction::toggle},
        {Qt::Key_Space, Qt::NoModifier, true, KeyAction::none},
        {Qt::Key_Left, ctrl, false, KeyAction::frameBack},
        {Qt::Key_Right, ctrl, false, KeyAction::frameForward},
        {Qt::Key_Left, ctrlShift, false, KeyAction::secondBack},
        {Qt::Key_Right, ctrlShift, false, KeyAction::secondForward},
        {Qt::Key_Right, ctrl | Qt::KeypadModifier, false, KeyAction::frameForward},
        {Qt::Key_Right, ctrl, true, KeyAction::none},
        {Qt::Key_Left, Qt::NoModifier, false, KeyAction::none},
        {Qt::Key_Left, Qt::ShiftModifier, false, KeyAction::none},
        {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, false, KeyAction::none},
        {Qt::Key_Escape, Qt::NoModifier, false, KeyAction::none}, // only the back button's Ctrl-Escape leaves
        {Qt::Key_Escape, ctrl, false, KeyAction::none},
        {Qt::Key_A, Qt::NoModifier, false, KeyAction::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyAction(c.key, c.modifiers, c.textFocus), c.expected) << c.key << " " << int(c.modifiers) << " " << c.textFocus;
}
