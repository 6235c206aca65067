// The timeline's filmstrip shows the clip as it will look, not the raw
// source: a B-roll piece of one solid colour over the clip's first second
// shows in the stills there, and the source shows after it; shown another
// way (split), the stills follow.
#include "EditorWindow.h"

#include "../Support/WindowInput.h"

#include "Media/ClipWriter.h"
#include "Model/VantrelJSON.h"

#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdlib>

using namespace vantrel;
using vantrel::test::EditorWindow;

namespace {

// Two seconds of one colour, 320 x 180 at 30 fps, at renders/solid.mp4.
std::filesystem::path writeSolidFootage(const std::filesystem::path& folder, cv::Scalar bgra) {
    ClipWriterSettings settings;
    settings.width = 320;
    settings.height = 180;
    settings.frameDuration = FrameDuration::forRate(30);
    settings.preset = "ultrafast";
    ClipWriter writer(folder / "renders", "solid", settings, {}, 0, 2.0, 0);
    const cv::Mat frame(180, 320, CV_8UC4, bgra);
    for (int i = 0; i < 60; ++i) writer.appendFrame(frame);
    writer.endPart(60);
    return writer.finish().file;
}

bool nearColour(QColor shown, QColor wanted) {
    return std::abs(shown.red() - wanted.red()) < 40 && std::abs(shown.green() - wanted.green()) < 40 &&
           std::abs(shown.blue() - wanted.blue()) < 40;
}

const QColor magenta(255, 0, 255);

// The episode's clip (0.5 s to 3 s of the source) with a magenta piece over 0.5 s to 1.6 s, shown full.
void coverWithMagenta(test::EditorEpisode& episode) {
    ASSERT_TRUE(std::filesystem::exists(writeSolidFootage(episode.path, cv::Scalar(255, 0, 255, 255))));
    ClipPlan plan = episode.stored();
    BRoll piece;
    piece.id = "b1";
    piece.start = 0.5;
    piece.end = 1.6;
    piece.file = "renders/solid.mp4";
    plan.clips.at(0).broll = {piece};
    VantrelJSON::write(plan, episode.path / "clips.json");
}

// The colour in the strip's cell for output second t (of 2.5), at a share of its height.
QColor stripColourAt(EditorWindow& window, QQuickItem* strip, double t, double down = 0.5) {
    const QImage picture = window.grabOf(strip);
    return picture.pixelColor(std::clamp(int(picture.width() * t / 2.5), 0, picture.width() - 1),
                              std::clamp(int(picture.height() * down), 0, picture.height() - 1));
}

} // namespace

TEST(EditorFilmstrip, ShowsTheComposedClipWhereBRollCoversTheSource) {
    test::EditorEpisode episode;
    coverWithMagenta(episode);
    if (HasFatalFailure()) return;

    EditorWindow window(episode);
    QQuickItem* strip = window.shown("filmstrip");
    ASSERT_NE(strip, nullptr);
    const auto shownAt = [&](double t) { return stripColourAt(window, strip, t); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return nearColour(shownAt(0.2), magenta); }, 15000))
        << "the B-roll's colour never showed in the filmstrip, shown: " << shownAt(0.2).name().toStdString();
    // After the piece the stills show the source, drawn (not the empty cell's backdrop).
    const QColor backdrop(0x0E, 0x0E, 0x11);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !nearColour(shownAt(2.3), magenta) && shownAt(2.3) != backdrop && shownAt(2.3) != QColor("#24242B"); },
        15000))
        << "shown after the piece: " << shownAt(2.3).name().toStdString();
}

TEST(EditorFilmstrip, FollowsAPieceShownAnotherWayByHand) {
    test::EditorEpisode episode;
    coverWithMagenta(episode);
    if (HasFatalFailure()) return;

    EditorWindow window(episode);
    QQuickItem* strip = window.shown("filmstrip");
    ASSERT_NE(strip, nullptr);
    // Full: the piece fills the stills at the top and at the bottom.
    const auto top = [&] { return stripColourAt(window, strip, 0.2, 0.2); };
    const auto bottom = [&] { return stripColourAt(window, strip, 0.2, 0.8); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return nearColour(top(), magenta) && nearColour(bottom(), magenta); }, 15000))
        << "shown full: " << top().name().toStdString() << " over " << bottom().name().toStdString();

    // The user picks the piece in the B-roll tool and shows it split.
    window.stack->session()->setTool(EditorTool::broll);
    window.settle();
    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = window.shown("brollCard_b1")) != nullptr; }, 5000));
    test::hands::click(window.view.get(), card);
    QQuickItem* modes = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (modes = window.shown("brollMode")) != nullptr; }, 5000));
    const auto split = test::shownItems(modes, "segment_2");
    ASSERT_EQ(split.size(), 1u);
    test::hands::click(window.view.get(), split.front());
    ASSERT_EQ(window.stack->session()->clip().broll.at(0).mode, BRoll::Mode::split);

    // Split: the piece in the top half, the speaker below it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nearColour(top(), magenta) && !nearColour(bottom(), magenta); }, 15000))
        << "the filmstrip kept the full piece: " << top().name().toStdString() << " over "
        << bottom().name().toStdString();
}
