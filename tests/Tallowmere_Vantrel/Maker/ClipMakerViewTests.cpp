// The clip maker in the main window on a generated episode: opened from the
// episode screen, it shows the source on the stage, the transcript and the
// timeline (grabbed to PNG); a too-short clip is refused in the header; words
// picked in the transcript and an edge dragged on the timeline make a clip on
// word edges of at least 3 s, which opens in the editor's place; a word's menu
// moves the start; only Ctrl-Escape leaves; a source that can't be played
// leaves a still on the stage; a planned clip's block shows its title as
// plain text when the pointer rests on it.

#include "MakerEpisode.h"
#include "../ShownItems.h"
#include "../Support/WindowInput.h"

#include "Episode/EpisodeScreenModel.h"
#include "MainWindowLoader.h"

#include <QImage>
#include <functional>
#include <nlohmann/json.hpp>
#include <QVariantMap>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::shownItems;

namespace {

QQuickItem* makerItem(QQuickWindow* window, const QString& name) {
    const auto items = shownItems(window->contentItem(), name);
    return items.empty() ? nullptr : items.front();
}

QQuickItem* shownWord(QQuickWindow* window, const QString& text) {
    for (QQuickItem* word : shownItems(window->contentItem(), "word"))
        if (word->property("text").toString() == text) return word;
    return nullptr;
}

QPoint centreOf(QQuickItem* item) { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }

bool onWordStart(const Transcript& transcript, double t) {
    return std::any_of(transcript.words.begin(), transcript.words.end(), [&](const auto& w) { return w.start == t; });
}
bool onWordEnd(const Transcript& transcript, double t) {
    return std::any_of(transcript.words.begin(), transcript.words.end(), [&](const auto& w) { return w.end == t; });
}

// The main window opened on the episode, shown, with `ready` on screen; null
// (with the test failed) when it does not come.
QQuickWindow* openOnEpisode(QQmlApplicationEngine& engine, test::MakerEpisode& episode, const QString& ready) {
    episode.model->setSelection(SidebarItem::episode(episode.folder()));
    QQuickWindow* window = app::loadMainWindow(engine, episode.model.get());
    if (!window || !QTest::qWaitForWindowExposed(window) ||
        !QTest::qWaitFor([&] { return makerItem(window, ready) != nullptr; }, 5000)) {
        ADD_FAILURE() << "the episode's window did not show " << ready.toStdString();
        return nullptr;
    }
    return window;
}

// The episode screen's model in the window; null when there is none.
EpisodeScreenModel* episodeScreenOf(QQuickWindow* window) {
    QQuickItem* screen = window ? makerItem(window, "episodeScreen") : nullptr;
    return screen ? qobject_cast<EpisodeScreenModel*>(screen->property("screen").value<QObject*>()) : nullptr;
}

} // namespace

TEST(ClipMakerView, MakesAClipOnWordEdgesFromTheTranscriptAndTheTimeline) {
    test::MakerEpisode episode;
    EpisodeController& controller = episode.controller();
    QQmlApplicationEngine engine;
    QQuickWindow* window = openOnEpisode(engine, episode, "episodeLayout");
    auto* screen = episodeScreenOf(window);
    ASSERT_NE(screen, nullptr);

    screen->makeClip(true, 2.1, 4.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "clipMaker") != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWord(window, "w12") != nullptr; }, 5000));
    EXPECT_FALSE(episode.model->showSidebar());
    ASSERT_NE(makerItem(window, "stageVideo"), nullptr);
    EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:02.1 to 0:04.0");
    EXPECT_EQ(test::shownTexts(window->contentItem(), "speakerName").front(), "Ana");
    EXPECT_EQ(shownItems(window->contentItem(), "makerLaneName").size(), 2u);
    EXPECT_EQ(shownItems(window->contentItem(), "makerClipBlock").size(), 1u);
    EXPECT_EQ(makerItem(window, "outsideChip"), nullptr); // the playhead sits on the clip's start

    // 1.9 s is refused in the header and nothing is written.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(makerItem(window, "makeClip")));
    ASSERT_NE(makerItem(window, "makerMessage"), nullptr);
    EXPECT_EQ(makerItem(window, "makerMessage")->property("text").toString(), "Make the clip at least 3 seconds long.");
    EXPECT_EQ(episode.stored().clips.size(), 1u);

    // The stage shows the source's frame 21 at 2.1 s: its top band (bit 0) is bright.
    QQuickItem* picture = makerItem(window, "stagePicture");
    ASSERT_NE(picture, nullptr);
    const QPoint band = picture->mapToScene({picture->width() / 2, picture->height() / 40}).toPoint();
    QQuickItem* stills = makerItem(window, "makerStills");
    ASSERT_NE(stills, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stills->property("loading").toBool(); }, 20000));
    EXPECT_EQ(stills->property("framesLoaded").toInt(), 28);
    QImage image;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        image = window->grabWindow();
        return image.pixelColor(band).lightness() > 180;
    }, 10000)) << image.pixelColor(band).name().toStdString();
    ASSERT_TRUE(image.save(QString::fromStdString((test::binFolder() / "clip-maker.png").string())));
    QQuickItem* transcript = makerItem(window, "makerTranscript");
    QQuickItem* timeline = makerItem(window, "makerTimeline");
    ASSERT_NE(transcript, nullptr);
    ASSERT_NE(timeline, nullptr);
    const QPoint listFoot = transcript->mapToScene({transcript->width() - 30, transcript->height() - 4}).toPoint();
    EXPECT_EQ(image.pixelColor(listFoot).name(), "#0e0e11");
    QQuickItem* handle = makerItem(window, "endHandle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(image.pixelColor(handle->mapToScene({2, handle->height() / 2}).toPoint()).name(), "#ff6a3d");
    EXPECT_TRUE(timeline->mapToScene({0, 0}).y() > picture->mapToScene({0, picture->height()}).y());

    // A click on w4 (2.0 s) jumps there; a Shift-click on w12 ends the clip with it.
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(shownWord(window, "w4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "transcriptHint")->property("text").toString() ==
                                             "Shift-click where the clip ends"; }, 2000));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier, centreOf(shownWord(window, "w12")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return makerItem(window, "makerRange")->property("text").toString() == "0:02.0 to 0:06.4"; }, 2000))
        << makerItem(window, "makerRange")->property("text").toString().toStdString();

    // Dragging the end handle to the right, then letting go, lands on a word's end.
    handle = makerItem(window, "endHandle");
    const QPoint from = centreOf(handle);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int dx = 4; dx <= 40; dx += 4) QTest::mouseMove(window, from + QPoint(dx, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(40, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return makerItem(window, "makerRange")->property("text").toString() != "0:02.0 to 0:06.4"; }, 2000));

    // Ctrl-Return makes the clip, and the episode screen opens it.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.stored().clips.size() == 2; }, 3000));
    const Clip made = episode.stored().clips.back();
    ASSERT_TRUE(controller.transcript());
    EXPECT_EQ(made.start, 2.0);
    EXPECT_TRUE(onWordEnd(*controller.transcript(), made.end)) << made.end;
    EXPECT_TRUE(onWordStart(*controller.transcript(), made.start)) << made.start;
    EXPECT_GT(made.end, 6.4);
    EXPECT_GE(made.end - made.start, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "editorLayout") != nullptr; }, 3000));
    EXPECT_EQ(screen->openClip(), QString::fromStdString(made.id));
    QTest::qWait(50); // the maker goes after the editor came
    EXPECT_FALSE(episode.model->showSidebar()) << "the editor keeps the sidebar hidden";
}

TEST(ClipMakerView, TheWordMenuMovesTheStartAndOnlyCtrlEscapeLeavesWithoutSaving) {
    test::MakerEpisode episode;
    episode.controller();
    QQmlApplicationEngine engine;
    QQuickWindow* window = openOnEpisode(engine, episode, "episodeLayout");
    auto* screen = episodeScreenOf(window);
    ASSERT_NE(screen, nullptr);

    screen->makeClip(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "clipMaker") != nullptr; }, 5000));
    EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:00.0 to 0:30.0");

    // A word's menu moves the start to it. The menu is not opened here (a right
    // press offscreen is not always delivered); its item is triggered as a click would.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWord(window, "w8") != nullptr; }, 5000));
    QObject* menu = makerItem(window, "makerTranscript")->findChild<QObject*>("wordMenu");
    ASSERT_NE(menu, nullptr);
    QVariantMap word{{"text", "w8"}, {"start", 4.0}, {"end", 4.4}};
    menu->setProperty("word", word);
    QObject* startHere = menu->findChild<QObject*>("startHere");
    ASSERT_NE(startHere, nullptr);
    QMetaObject::invokeMethod(startHere, "triggered");
    EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:04.0 to 0:30.0");
    word = {{"text", "w2"}, {"start", 1.0}, {"end", 1.4}};
    menu->setProperty("word", word);
    QMetaObject::invokeMethod(menu->findChild<QObject*>("endHere"), "triggered"); // within 1 s of the start: nothing
    EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:04.0 to 0:30.0");

    // A stray Escape keeps the span being made; Ctrl-Escape leaves.
    test::hands::press(window, Qt::Key_Escape);
    EXPECT_NE(makerItem(window, "clipMaker"), nullptr);
    EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:04.0 to 0:30.0");
    test::hands::press(window, Qt::Key_Escape, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "episodeLayout") != nullptr; }, 3000));
    EXPECT_FALSE(screen->making());
    EXPECT_TRUE(episode.model->showSidebar());
    EXPECT_EQ(episode.stored().clips.size(), 1u);
}

namespace {

// Ways the episode's source can be unusable by the time the maker opens.
struct UnplayableSource {
    const char* what;
    std::function<void(const std::filesystem::path& episode)> spoil;
};

} // namespace

TEST(ClipMakerView, OpensWithAStillWhenTheSourceCannotBePlayed) {
    const std::vector<UnplayableSource> cases = {
        {"deleted", [](const auto& episode) { std::filesystem::remove(episode / "source.mp4"); }},
        {"not a video", [](const auto& episode) { test::writeFile(episode / "source.mp4", "not a video at all"); }},
        {"sound only",
         [](const auto& episode) {
             std::filesystem::copy_file(test::media("audio-only.m4a"), episode / "source.mp4",
                                        std::filesystem::copy_options::overwrite_existing);
         }},
    };
    for (const auto& source : cases) {
        SCOPED_TRACE(source.what);
        test::MakerEpisode episode;
        source.spoil(episode.path);
        episode.controller();
        QQmlApplicationEngine engine;
        QQuickWindow* window = openOnEpisode(engine, episode, "episodeTimeline");
        ASSERT_NE(window, nullptr);

        QQuickItem* timelineMake = makerItem(window, "episodeTimeline")->findChild<QQuickItem*>("makeClip");
        ASSERT_NE(timelineMake, nullptr);
        test::hands::click(window, timelineMake);
        ASSERT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "clipMaker") != nullptr; }, 5000));
        EXPECT_EQ(makerItem(window, "stageVideo"), nullptr);
        EXPECT_NE(makerItem(window, "stageStill"), nullptr);

        // The maker still works: Ctrl-] ends the clip at the first word, the back button leaves.
        test::hands::press(window, Qt::Key_BracketRight, Qt::ControlModifier);
        EXPECT_EQ(makerItem(window, "makerRange")->property("text").toString(), "0:00.0 to 0:00.4");
        test::hands::click(window, makerItem(window, "makerBack"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return makerItem(window, "episodeLayout") != nullptr; }, 3000));
    }
}


namespace {

// The shown text item anywhere in the window (popups included) whose text is `text`.
QQuickItem* shownTextItem(QQuickWindow* window, const QString& text) {
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
        if (!item->isVisible()) return nullptr;
        if (item->metaObject()->indexOfProperty("textFormat") >= 0 && item->property("text").toString() == text)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = walk(child)) return found;
        return nullptr;
    };
    return walk(window->contentItem());
}

} // namespace

TEST(ClipMakerView, HoveringAClipBlockShowsItsTitleAsWritten) {
    // The agent writes the title; markup in it is shown as it stands.
    const QString title = "<b>bold</b> & <i>x</i>";
    test::MakerEpisode episode;
    ClipPlan plan = episode.stored();
    plan.clips.front().title = title.toStdString();
    VantrelJSON::write(plan, episode.path / "clips.json");
    episode.controller();
    QQmlApplicationEngine engine;
    QQuickWindow* window = openOnEpisode(engine, episode, "episodeLayout");
    auto* screen = episodeScreenOf(window);
    ASSERT_NE(screen, nullptr);
    screen->makeClip(true, 2.1, 4.0); // the clip being made stays clear of c01's block
    // The sidebar slides away as the maker opens; the blocks are placed again
    // once the timeline spans the window.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* timeline = makerItem(window, "makerTimeline");
        QQuickItem* track = makerItem(window, "trackArea");
        return makerItem(window, "sidebarSlot") == nullptr && timeline && track && timeline->mapToScene({0, 0}).x() == 0 &&
               timeline->width() == window->width() && track->width() == timeline->width();
    }, 5000));
    QQuickItem* block = makerItem(window, "makerClipBlock");
    ASSERT_NE(block, nullptr);
    const QPoint on = test::hands::centreOf(block);
    EXPECT_EQ(shownTextItem(window, title), nullptr);

    // The pointer comes from the ruler above and rests on the block.
    QTest::mouseMove(window, on - QPoint(0, 30));
    test::hands::settle();
    QTest::mouseMove(window, on);
    QQuickItem* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = shownTextItem(window, title)) != nullptr; }, 3000))
        << "no tooltip came over the block";
    EXPECT_EQ(tip->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(tip->property("text").toString(), title);

    // It goes when the pointer leaves.
    QTest::mouseMove(window, on - QPoint(0, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTextItem(window, title) == nullptr; }, 3000));
}
