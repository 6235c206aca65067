// The stage while an edit that changes the cuts takes effect: the picture
// before the edit stays on show until the new preview has drawn its first
// frame, paused or playing; the stage never goes black in between.
#include "EditorWindow.h"

#include "../Support/WindowInput.h"
#include "EditorScreen/LinePlayback.h"
#include "Playback/LivePlayer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using vantrel::test::EditorWindow;
namespace hands = vantrel::test::hands;

namespace {

// The share of the picture's pixels that are lit. The source codes its frame
// number in bright bands on black, so every frame after the first has some;
// the empty stage has none.
double litShare(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    long lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 120) ++lit;
    return image.isNull() ? 0 : double(lit) / (double(image.width()) * image.height());
}

// The picture's lit share at the moment each new preview takes over, and
// in every pass the window draws until that preview shows a frame of its own.
struct SwapWatch {
    EditorWindow& window;
    QQuickItem* picture;
    std::vector<double> atSwap;
    std::vector<double> untilDrawn;

    SwapWatch(EditorWindow& w, QQuickItem* p) : window(w), picture(p) {
        QObject::connect(window.stack.get(), &ClipEditorStack::playerChanged, picture,
                         [this] { atSwap.push_back(litShare(window.grabOf(picture))); });
    }
    // Edits by `act` and follows the stage until the new preview has a frame.
    void edit(const std::function<void()>& act) {
        QPointer<LivePlayer> before = window.stack->player();
        const size_t swaps = atSwap.size();
        act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return atSwap.size() > swaps; }, 15000)) << "the edit built nothing new";
        LivePlayer* after = window.stack->player();
        ASSERT_NE(after, before.data());
        QElapsedTimer clock;
        clock.start();
        while (after->frame().isNull() && clock.elapsed() < 10000) {
            untilDrawn.push_back(litShare(window.grabOf(picture)));
            QTest::qWait(5);
        }
        ASSERT_FALSE(after->frame().isNull()) << "the new preview never drew";
    }
};

} // namespace

TEST(EditorStageSwap, ThePictureStaysUntilTheNewPreviewHasDrawn) {
    test::EditorEpisode episode;
    EditorWindow window(episode);
    QQuickItem* picture = window.shown("picture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(window.stack->player(), nullptr);
    window.screen->line()->seek(1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return litShare(window.grabOf(picture)) > 0.02; }, 10000))
        << "the clip never showed";
    SwapWatch watch(window, picture);

    const auto nudge = [&](const char* name) {
        return [&window, name] {
            QQuickItem* button = window.shown(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            hands::click(window.view.get(), button);
        };
    };
    // Paused: the start a second later.
    watch.edit(nudge("nudgeLaterStart"));
    if (HasFatalFailure()) return;
    ASSERT_FALSE(window.screen->line()->playing());

    // Playing: the start a second earlier again.
    window.screen->line()->seek(0.1);
    hands::press(window.view.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.stack->player()->playing(); }, 5000));
    watch.edit(nudge("nudgeEarlierStart"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(window.screen->line()->playing());

    ASSERT_EQ(watch.atSwap.size(), 2u);
    for (size_t i = 0; i < watch.atSwap.size(); ++i)
        EXPECT_GT(watch.atSwap[i], 0.02) << "the stage went black as edit " << i + 1 << " took over";
    for (size_t i = 0; i < watch.untilDrawn.size(); ++i)
        EXPECT_GT(watch.untilDrawn[i], 0.02) << "black " << i << " passes before the new frame";
}
