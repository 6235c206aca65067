// The keyboard on a user's road through the main window: the editor opened
// from a clip card takes the keys at once and keeps them from clip to clip;
// Tab reaches each place once and shows where it is; the sidebar, the menus
// and the set-up sheet's agent menu work by keys alone.

#include "JourneyWindow.h"
#include "../OneClipEpisode.h"

#include "Editor/ClipEditorStack.h"
#include "EditorScreen/EditorScreenModel.h"
#include "Playback/LivePlayer.h"
#include "EditorScreen/LinePlayback.h"
#include "Setup/SetupSheet.h"

#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

namespace {

JourneyWindow::Options preparedBy(std::function<void(FreshHome&)> prepare) {
    JourneyWindow::Options options;
    options.prepare = std::move(prepare);
    return options;
}

// An episode "Talk" with two clips over the frame-index video and its transcript.
void writeTwoClipTalk(FreshHome& home) {
    const auto path = home.episodes() / "Talk";
    writeOneClipEpisode(path, {.source = frameIndexVideo,
                               .transcript = transcriptSpreadOver(12, frameIndexVideo.duration),
                               .clipStart = 0.5,
                               .clipEnd = 3,
                               .hook = "A hook worth reading",
                               .analysed = true});
    ClipPlan plan = VantrelJSON::read<ClipPlan>(path / "clips.json");
    Clip second = plan.clips.front();
    second.id = "c02";
    second.title = "Second clip";
    second.start = 1;
    plan.clips.push_back(second);
    VantrelJSON::write(plan, path / "clips.json");
}

// Three plain episodes, for the library and the sidebar's recent rows.
void writeThreeEpisodes(FreshHome& home) {
    writeEpisode(home.episodes(), "Pilot", "Pilot", {{"transcribe", "done"}}, "2026-03-03T10:00:00Z");
    writeEpisode(home.episodes(), "Second", "Second", {{"transcribe", "done"}}, "2026-03-02T10:00:00Z");
    writeEpisode(home.episodes(), "Third", "Third", {{"transcribe", "done"}}, "2026-03-01T10:00:00Z");
}

QString describe(const QQuickItem* item) {
    if (!item) return "nobody";
    return QString("%1 \"%2\"").arg(item->metaObject()->className(), item->objectName());
}

bool inside(const QQuickItem* item, const QQuickItem* outer) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == outer) return true;
    return false;
}

// How many pixels differ between two pictures within `area`.
int changedPixels(const QImage& before, const QImage& after, QRect area) {
    area &= before.rect();
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60) ++changed;
        }
    return changed;
}

// One Tab after another round the window until the keys come back where
// they started (at most `limit` presses): the items reached, in order, each
// with whether its place on screen changed visibly as it took the keys.
struct TabStop {
    QQuickItem* item;
    bool visible;
};
std::vector<TabStop> tabRound(JourneyWindow& journey, int limit = 80) {
    std::vector<TabStop> stops;
    journey.tab();
    QQuickItem* first = journey.focused();
    QImage before = journey.grab();
    for (int i = 0; i < limit; ++i) {
        journey.press(Qt::Key_Tab);
        QTest::qWait(250); // colours that ease in have eased
        QQuickItem* at = journey.focused();
        const QImage after = journey.grab();
        bool visible = false;
        if (at) {
            const qreal dpr = after.devicePixelRatio();
            const QRectF box = at->mapRectToScene(QRectF(0, 0, at->width(), at->height())).adjusted(-12, -12, 12, 12);
            const QRect area(QPoint(int(box.left() * dpr), int(box.top() * dpr)),
                             QPoint(int(box.right() * dpr), int(box.bottom() * dpr)));
            visible = changedPixels(before, after, area) >= 12;
        }
        stops.push_back({at, visible});
        before = after;
        if (at == first) break;
    }
    return stops;
}

// The editor's screen model, once the editor shows.
EditorScreenModel* editorScreen(JourneyWindow& journey) {
    QQuickItem* editor = journey.waitShown("editorLayout");
    return editor ? qvariant_cast<EditorScreenModel*>(editor->property("screen")) : nullptr;
}

// Library card, then the first clip card: the editor opens on it.
EditorScreenModel* openFirstClip(JourneyWindow& journey) {
    QQuickItem* episode = journey.waitShown("episodeCell");
    if (!episode) return nullptr;
    journey.click(episode);
    QQuickItem* card = journey.waitShown("clipCard", 20000);
    if (!card) return nullptr;
    journey.click(card);
    EditorScreenModel* screen = editorScreen(journey);
    if (!screen || !QTest::qWaitFor([&] { return screen->line() && screen->line()->totalDuration() > 0; }, 20000))
        return nullptr;
    return screen;
}

} // namespace

TEST(KeyboardJourney, TheEditorOpenedFromAClipCardTakesTheKeysAtOnce) {
    JourneyWindow journey(preparedBy(writeTwoClipTalk));
    ASSERT_NE(journey.window, nullptr);
    EditorScreenModel* screen = openFirstClip(journey);
    ASSERT_NE(screen, nullptr) << "the editor never opened on the clip";
    EXPECT_TRUE(journey.hasKeyboard(journey.shown("editorLayout")))
        << "the keys are with " << (journey.focused() ? journey.focused()->metaObject()->className() : "nobody");

    journey.press(Qt::Key_Space);
    EXPECT_TRUE(screen->line()->playing()) << "Space did not play";
    journey.press(Qt::Key_Space);
    EXPECT_FALSE(screen->line()->playing()) << "Space did not pause";

    // Ctrl+Right steps the playhead through the same handler.
    const double before = screen->line()->lineTime();
    journey.press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->line()->lineTime() > before; }, 3000));
    EXPECT_NE(journey.shown("editorLayout"), nullptr) << "a key closed the editor";

    // Back in the episode, the grid has the keys at once: Right marks the second card.
    journey.press(Qt::Key_Escape, Qt::ControlModifier);
    ASSERT_NE(journey.waitShown("clipGrid"), nullptr) << "Ctrl+Esc did not leave the editor";
    journey.press(Qt::Key_Right);
    const auto cards = journey.shownAll("clipCard");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FALSE(cards[0]->property("selected").toBool());
    EXPECT_TRUE(cards[1]->property("selected").toBool()) << "the arrows did not reach the grid";
}

TEST(KeyboardJourney, AfterCtrlDownTheNextClipsWorkspaceHasTheKeys) {
    struct Case {
        const char* name;
        bool typeInTitleFirst;
    };
    for (const Case& row : {Case{"from the workspace", false}, Case{"after typing in the title", true}}) {
        SCOPED_TRACE(row.name);
        JourneyWindow journey(preparedBy(writeTwoClipTalk));
        ASSERT_NE(journey.window, nullptr);
        EditorScreenModel* screen = openFirstClip(journey);
        ASSERT_NE(screen, nullptr);
        if (row.typeInTitleFirst) {
            journey.click(journey.shown("titleField"));
            journey.press(Qt::Key_End);
            journey.type("x");
        }
        journey.press(Qt::Key_Down, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return journey.shown("titleField")->property("text") == "Second clip"; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->line() && screen->line()->totalDuration() > 0; }, 20000));

        journey.press(Qt::Key_Space);
        EXPECT_TRUE(screen->line()->playing()) << "Space went elsewhere";
        EXPECT_EQ(journey.shown("titleField")->property("text").toString(), "Second clip");
        EXPECT_TRUE(journey.hasKeyboard(journey.shown("editorLayout")));
    }
}

TEST(KeyboardJourney, TheSidebarIsOneTabStopWhoseRowsTheArrowsReachAndReturnOrSpaceOpen) {
    JourneyWindow journey(preparedBy(writeThreeEpisodes));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(journey.waitShown("episodeCell"), nullptr);
    QQuickItem* sidebar = journey.waitShown("sidebar");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return journey.shown("recent_2") != nullptr; }, 5000));

    const auto stops = tabRound(journey);
    int inSidebar = 0;
    for (const TabStop& stop : stops) {
        if (inside(stop.item, sidebar)) ++inSidebar;
        EXPECT_TRUE(stop.visible) << "no visible focus on " << describe(stop.item).toStdString();
    }
    EXPECT_EQ(inSidebar, 1) << "Tab stops in the sidebar";

    // The ring starts on the selected row; the arrows move it, Return and Space open.
    ASSERT_TRUE(journey.tabTo(sidebar));
    QQuickItem* ring = journey.shown("sidebarFocusRing");
    ASSERT_NE(ring, nullptr) << "no ring in the sidebar";
    const auto ringAround = [&](const char* row) {
        QQuickItem* target = journey.shown(row);
        QQuickItem* shownRing = journey.shown("sidebarFocusRing");
        if (!target || !shownRing) return false;
        const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        const QRectF around = shownRing->mapRectToScene(QRectF(0, 0, shownRing->width(), shownRing->height()));
        return around.contains(box) && around.adjusted(8, 8, -8, -8).height() < box.height();
    };
    EXPECT_TRUE(ringAround("nav_library"));
    journey.press(Qt::Key_Down);
    EXPECT_TRUE(ringAround("nav_presets"));
    journey.press(Qt::Key_Return);
    EXPECT_NE(journey.waitShown("presetsScreen"), nullptr) << "Return did not open the row";
    EXPECT_TRUE(journey.hasKeyboard(sidebar)) << "the keys stay in the sidebar";
    journey.press(Qt::Key_Down);
    journey.press(Qt::Key_Space);
    EXPECT_NE(journey.waitShown("integrationsScreen"), nullptr) << "Space did not open the row";
    // Past the navigation, the recent episodes.
    journey.press(Qt::Key_Down);
    journey.press(Qt::Key_Down);
    EXPECT_TRUE(ringAround("recent_0"));
    journey.press(Qt::Key_Down);
    journey.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.model->selectionKind() == "episode"; }, 5000));
    EXPECT_TRUE(journey.model->selectionFolder().endsWith("Second")) << journey.model->selectionFolder().toStdString();
    // Up past the top stays on the first row.
    for (int i = 0; i < 10; ++i) journey.press(Qt::Key_Up);
    EXPECT_TRUE(ringAround("nav_library"));
    // Focus elsewhere: no ring.
    journey.tab();
    EXPECT_EQ(journey.shown("sidebarFocusRing"), nullptr);
}

TEST(KeyboardJourney, TheMenusOpenFromTheKeyboardAndShowTheirShortcuts) {
    JourneyWindow journey(preparedBy(writeThreeEpisodes));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(journey.waitShown("episodeCell"), nullptr);
    QObject* fileMenu = journey.object("fileMenu");
    QObject* viewMenu = journey.object("viewMenu");
    ASSERT_NE(fileMenu, nullptr);
    ASSERT_NE(viewMenu, nullptr);
    const auto opened = [](QObject* menu) { return menu->property("visible").toBool(); };

    // Alt and the underlined letter.
    journey.press(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(fileMenu); }, 2000)) << "Alt+F opened nothing";
    std::vector<QString> keys;
    for (QQuickItem* row : journey.shownAll("menuRowKeys")) keys.push_back(row->property("text").toString());
    EXPECT_EQ(keys, (std::vector<QString>{"Ctrl+O", "Ctrl+Shift+O"}));
    for (QQuickItem* title : journey.shownAll("menuRowTitle"))
        EXPECT_FALSE(title->property("truncated").toBool()) << title->property("text").toString().toStdString();
    journey.press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened(fileMenu); }, 2000)) << "Escape left the menu open";

    // F10 opens the first menu; the arrows go to the next and into it.
    journey.press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(fileMenu); }, 2000)) << "F10 opened nothing";
    journey.press(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(viewMenu) && !opened(fileMenu); }, 2000))
        << "Right did not go to the View menu";
    EXPECT_NE(journey.shown("menuRowKeys"), nullptr);
    EXPECT_EQ(journey.shown("menuRowKeys")->property("text").toString(), "Ctrl+0");
    journey.press(Qt::Key_Down);
    journey.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !journey.model->showSidebar(); }, 2000))
        << "Return on \"Hide sidebar\" did not hide it";
    EXPECT_FALSE(opened(viewMenu));

    // Alt+V, then Return on its one row, brings it back.
    journey.press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(viewMenu); }, 2000)) << "Alt+V opened nothing";
    journey.press(Qt::Key_Down);
    journey.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.model->showSidebar(); }, 2000));
}

TEST(KeyboardJourney, TheSetUpSheetsAgentIsChosenByKeysAlone) {
    JourneyWindow journey(preparedBy([](FreshHome& home) {
        const auto path = home.episodes() / "Talk";
        OneClipEpisode episode;
        episode.source = frameIndexVideo;
        episode.clipStart = 0.5;
        episode.clipEnd = 3;
        writeOneClipEpisode(path, episode);
        writeFile(path / ".awaiting-setup", "");
    }));
    ASSERT_NE(journey.window, nullptr);
    QQuickItem* episode = journey.waitShown("episodeCell");
    ASSERT_NE(episode, nullptr);
    journey.click(episode);
    QQuickItem* agentMenu = journey.waitShown("agentMenu");
    ASSERT_NE(agentMenu, nullptr) << "the set-up sheet never showed";
    const auto open = [&] { return journey.shown("agentItem_claude") != nullptr; };

    ASSERT_TRUE(journey.tabTo(agentMenu));
    QTest::qWait(250);
    QQuickItem* ring = nullptr;
    for (QQuickItem* candidate : journey.shownAll("focusRing"))
        if (inside(candidate, agentMenu)) ring = candidate;
    EXPECT_NE(ring, nullptr) << "the agent menu shows no focus ring";

    SetupSheet* sheet = nullptr;
    for (QQuickItem* at = agentMenu; at && !sheet; at = at->parentItem()) sheet = at->findChild<SetupSheet*>();
    ASSERT_NE(sheet, nullptr);
    const auto agent = [&] { return sheet->property("agent").toString(); };
    const QVariantList items = sheet->property("agentItems").toList();
    ASSERT_GE(items.size(), 2);
    const auto agentAt = [&](int i) { return items.at(i).toMap().value("value").toString(); };

    // Space opens it; Escape closes it and the keys come back to the menu.
    journey.press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(open, 2000)) << "Space did not open the menu";
    journey.press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open(); }, 2000)) << "Escape left the menu over the sheet";
    EXPECT_TRUE(journey.hasKeyboard(agentMenu));

    // Return opens it on the chosen agent; Down and Return choose the next,
    // Up and Space the one before.
    const int start = agent() == agentAt(0) ? 0 : 1;
    journey.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(open, 2000)) << "Return did not open the menu";
    journey.press(start == 0 ? Qt::Key_Down : Qt::Key_Up);
    journey.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open(); }, 2000));
    EXPECT_EQ(agent(), agentAt(1 - start));
    EXPECT_TRUE(journey.hasKeyboard(agentMenu));
    journey.press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(open, 2000));
    journey.press(start == 0 ? Qt::Key_Up : Qt::Key_Down);
    journey.press(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open(); }, 2000));
    EXPECT_EQ(agent(), agentAt(start));
    // Get clips is not under a menu left open.
    EXPECT_NE(journey.shown("getClips"), nullptr);

    // Every stop of the sheet shows where the keys are.
    for (const TabStop& stop : tabRound(journey))
        EXPECT_TRUE(stop.visible) << "no visible focus on " << describe(stop.item).toStdString();
}

TEST(KeyboardJourney, TabThroughTheEpisodeScreenReachesTheGridAfterMakeClipAndShowsEachStop) {
    JourneyWindow journey(preparedBy(writeTwoClipTalk));
    ASSERT_NE(journey.window, nullptr);
    QQuickItem* episode = journey.waitShown("episodeCell");
    ASSERT_NE(episode, nullptr);
    journey.click(episode);
    QQuickItem* grid = journey.waitShown("clipGrid", 20000);
    ASSERT_NE(grid, nullptr);
    QQuickItem* makeClip = journey.waitShown("makeClip");
    ASSERT_NE(makeClip, nullptr);
    ASSERT_NE(journey.waitShown("clipCard"), nullptr);

    const auto stops = tabRound(journey);
    ASSERT_GT(stops.size(), 2u);
    for (const TabStop& stop : stops)
        EXPECT_TRUE(stop.visible) << "no visible focus on " << describe(stop.item).toStdString();
    // Make clip, then the grid.
    std::size_t at = 0;
    while (at < stops.size() && stops[at].item != makeClip) ++at;
    ASSERT_LT(at + 1, stops.size()) << "Tab never reached Make clip";
    EXPECT_EQ(stops[at + 1].item, grid) << "after Make clip came " << describe(stops[at + 1].item).toStdString();

    // One ring at a time: the grid marks its card while it has the keys, and
    // not once Make clip has them back.
    const auto markedCards = [&] {
        int marked = 0;
        for (QQuickItem* card : journey.shownAll("clipCard")) marked += card->property("selected").toBool();
        return marked;
    };
    ASSERT_TRUE(journey.tabTo(grid));
    EXPECT_EQ(markedCards(), 1);
    journey.press(Qt::Key_Right);
    EXPECT_EQ(markedCards(), 1);
    hands::backtab(journey.window);
    ASSERT_TRUE(journey.hasKeyboard(makeClip));
    EXPECT_EQ(markedCards(), 0) << "a card is marked while Make clip has the keys";
}

// The transcript's speaker names and the panel's controls below the part in
// view among them.
TEST(KeyboardJourney, EveryTabStopOfTheEditorShowsItself) {
    JourneyWindow journey(preparedBy(writeTwoClipTalk));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(openFirstClip(journey), nullptr);
    const auto stops = tabRound(journey, 120);
    ASSERT_GT(stops.size(), 2u);
    for (const TabStop& stop : stops)
        EXPECT_TRUE(stop.visible) << "no visible focus on " << describe(stop.item).toStdString();
}
