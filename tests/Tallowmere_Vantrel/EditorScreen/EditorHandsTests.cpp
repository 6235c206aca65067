// The clip editor under a user's hands: clicks on the stage's handles, the
// keyboard coming back after typing, typed titles surviving a change of
// clip, failed saves shown and kept, the line's ends and the rail's icons.
// Every row drives the window with mouse and key events at items' places.
#include "EditorWindow.h"

#include "../Support/FailingWrites.h"
#include "../Support/WindowInput.h"
#include "EditorScreen/LinePlayback.h"
#include "Playback/LivePlayer.h"

#include <QImage>
#include <QSignalSpy>
#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using vantrel::test::EditorWindow;
namespace hands = vantrel::test::hands;
namespace fs = std::filesystem;

namespace {

struct HandsCase {
    const char* name;
    // Changes the episode folder before the editor opens.
    std::function<void(test::EditorEpisode&)> prepare;
    std::function<void(EditorWindow&, test::EditorEpisode&)> run;
};

// Copies the test video into the episode as intro and/or outro and writes a style.json that sets
// only those paths, so every other style field keeps its default. With both flags false it still
// writes a default style.json.
void withBumpers(test::EditorEpisode& episode, bool intro, bool outro) {
    Style style;
    if (intro) {
        // fs::copy_file with default options throws if the target already exists, so this runs
        // once per fresh episode.
        fs::copy_file(test::media("video-30.mp4"), episode.path / "intro.mp4");
        style.introOutro.intro = (episode.path / "intro.mp4").string();
    }
    if (outro) {
        fs::copy_file(test::media("video-30.mp4"), episode.path / "outro.mp4");
        style.introOutro.outro = (episode.path / "outro.mp4").string();
    }
    VantrelJSON::write(style, episode.path / "style.json");
}

// Duplicates the stored first clip as "c02" titled "Second clip" and writes clips.json back. The
// title test then checks that c01 takes the typed text and c02 stays as written here.
void withSecondClip(test::EditorEpisode& episode) {
    ClipPlan plan = episode.stored();
    Clip second = plan.clips.front();
    second.id = "c02";
    second.title = "Second clip";
    plan.clips.push_back(second);
    VantrelJSON::write(plan, episode.path / "clips.json");
}

// The handle standing for overlay `index`.
QQuickItem* handleOf(EditorWindow& window, int index) {
    // Returns the first shown handle whose index property equals `index`, or nullptr if no shown
    // handle matches.
    for (QQuickItem* handle : test::shownItems(window.root(), "overlayHandle"))
        if (handle->property("index").toInt() == index) return handle;
    return nullptr;
}

// A corner of the picture, clear of every handle.
void clickPictureCorner(EditorWindow& window) {
    // The offset {6, 6} is measured from the picture item's top-left.
    hands::clickAt(window.view.get(), window.shown("picture"), {6, 6});
}

// Types at the end of the title field, leaving the focus in it.
void typeInTitle(EditorWindow& window, const QString& text) {
    // The click puts focus in the field and End moves the cursor past the stored title, so typing
    // appends. For example, "First clip" plus "x" gives "First clipx".
    hands::click(window.view.get(), window.shown("titleField"));
    hands::press(window.view.get(), Qt::Key_End);
    hands::type(window.view.get(), text);
}

// What the clip plays: its parts less the deleted ones.
double keptLength(const Clip& clip) {
    // Sums the durations of the parts not marked deleted. For example, parts 0–1 s and 1–2.5 s
    // with the second deleted give 1.0.
    double length = 0;
    for (const ClipPiece& part : clip.parts())
        if (!part.deleted) length += part.span.duration();
    return length;
}

// Seeks the line and waits up to 3 s for the session clock to come within 0.02 s. ASSERT inside a
// void helper only returns from the helper, so the calling row carries on after a failure here.
void waitForTime(EditorWindow& window, double output) {
    window.screen->line()->seek(output);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(window.stack->session()->time() - output) < 0.02; }, 3000))
        << window.stack->session()->time();
}

// Each rail button's icon as a mask: where it is drawn, whatever its colour.
std::vector<QImage> railIconMasks(EditorWindow& window) {
    // One grab of the whole window; every icon is cut from this same image.
    const QImage grab = window.view->grabWindow();
    std::vector<QImage> masks;
    for (QQuickItem* button : test::shownItems(window.root(), "railButton")) {
        QQuickItem* icon = nullptr;
        // Depth-first search for the first descendant, other than the button itself, whose symbol
        // property is non-empty.
        std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (!icon && !item->property("symbol").toString().isEmpty() && item != button) icon = item;
            for (QQuickItem* child : item->childItems()) find(child);
        };
        find(button);
        // A single button without an icon empties the whole result, which then fails the check for
        // nine masks.
        if (!icon) return {};
        const QRect at = QRectF(icon->mapToScene({0, 0}), QSizeF(icon->width(), icon->height())).toAlignedRect();
        QImage part = grab.copy(at).convertToFormat(QImage::Format_RGB32);
        QImage mask(part.size(), QImage::Format_Grayscale8);
        // The icon's top-left pixel is taken as background. A pixel counts as drawn when its grey
        // level differs from that by more than 24, so two icons of the same shape but different
        // colour give equal masks.
        const QRgb background = part.pixel(0, 0);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                mask.setPixel(x, y, std::abs(qGray(part.pixel(x, y)) - qGray(background)) > 24 ? 255 : 0);
        masks.push_back(mask);
    }
    return masks;
}

} // namespace

TEST(EditorHands, ClicksAndKeysDoWhatTheScreenShows) {
    const auto none = [](test::EditorEpisode&) {};
    // Builds a row body for a given outside click. After "x" is typed, the click must take the
    // keyboard from the field, so Space toggles playback instead of adding a space. The exact text
    // also shows the typed "x" survived the click.
    const auto typingThenClicking = [](std::function<void(EditorWindow&)> clickOutside) {
        return [clickOutside](EditorWindow& window, test::EditorEpisode&) {
            typeInTitle(window, "x");
            clickOutside(window);
            hands::press(window.view.get(), Qt::Key_Space);
            EXPECT_TRUE(window.screen->line()->playing()) << "Space went to the field";
            EXPECT_FALSE(window.shown("titleField")->property("text").toString().endsWith(' '));
            EXPECT_EQ(window.shown("titleField")->property("text").toString(), "First clipx");
        };
    };
    const std::vector<HandsCase> cases = {
        {"a click on the captions' handle selects them", none,
         [](EditorWindow& window, test::EditorEpisode&) {
             // seekToCaptions gives the captions overlay's index, negative when it finds none.
             const int index = window.seekToCaptions();
             ASSERT_GE(index, 0);
             // Starting on the hook tool makes the later check, that the tool became captions,
             // depend on the click.
             window.stack->session()->setTool(EditorTool::hook);
             hands::click(window.view.get(), handleOf(window, index));
             EXPECT_EQ(window.stack->session()->selectionKindText(), "captions");
             EXPECT_EQ(window.stack->session()->toolText(), "captions");
             // And a click beside every handle clears it.
             clickPictureCorner(window);
             EXPECT_EQ(window.stack->session()->selectionKindText(), "none");
         }},
        {"a double click on a text's handle selects it with the text tool", none,
         [](EditorWindow& window, test::EditorEpisode&) {
             ClipSession& session = *window.stack->session();
             waitForTime(window, 1.0);
             hands::press(window.view.get(), Qt::Key_T, Qt::ControlModifier);
             // Ctrl+T leaves the new text selected; its id is kept to compare with what the double
             // click selects.
             const QString id = session.selectionIdText();
             // Clearing the selection and switching to captions means the double click alone must
             // pick both the text and the text tool.
             session.setSelection(EditorSelection::none());
             session.setTool(EditorTool::captions);
             int index = -1;
             // The overlay for the text may take a moment to appear; the lambda stores its index
             // once it is non-negative.
             ASSERT_TRUE(QTest::qWaitFor([&] { return (index = window.overlayIndex("text")) >= 0; }, 3000));
             hands::doubleClick(window.view.get(), handleOf(window, index));
             EXPECT_EQ(session.selectionKindText(), "text");
             EXPECT_EQ(session.selectionIdText(), id);
             EXPECT_EQ(session.toolText(), "text");
         }},
        {"after typing, a click on the picture gives Space back", none,
         typingThenClicking([](EditorWindow& window) { clickPictureCorner(window); })},
        {"after typing, a click on the timeline gives Space back", none,
         typingThenClicking([](EditorWindow& window) {
             QQuickItem* timeline = window.shown("clipTimeline");
             hands::clickAt(window.view.get(), timeline, {timeline->width() - 8, timeline->height() - 8});
         })},
        {"after typing, a click on the transcript gives Space back", none,
         typingThenClicking([](EditorWindow& window) {
             QQuickItem* column = window.shown("transcriptColumn");
             hands::clickAt(window.view.get(), column, {column->width() / 2, column->height() - 12});
         })},
        {"a typed title is kept when the next clip opens", withSecondClip,
         [](EditorWindow& window, test::EditorEpisode& episode) {
             // Records the id carried by openRequested, so the test can tell which clip Ctrl+Down
             // asked to open.
             QString opened;
             QObject::connect(window.screen, &EditorScreenModel::openRequested,
                              [&](const QString& id) { opened = id; });
             typeInTitle(window, " two");
             hands::press(window.view.get(), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(opened, "c02");
             // The typed suffix must already be stored by the time the next clip is requested.
             EXPECT_EQ(episode.stored().clip("c01")->title, "First clip two");
             EXPECT_EQ(episode.stored().clip("c02")->title, "Second clip");
         }},
        {"a typed title is kept when the editor closes", none,
         [](EditorWindow& window, test::EditorEpisode& episode) {
             // Counts emissions of the root item's close() signal, using the string-based SIGNAL
             // form.
             QSignalSpy closed(window.root(), SIGNAL(close()));
             typeInTitle(window, " three");
             hands::press(window.view.get(), Qt::Key_Escape, Qt::ControlModifier);
             EXPECT_EQ(closed.count(), 1);
             EXPECT_EQ(episode.stored().clip("c01")->title, "First clip three");
         }},
        {"an undo whose save fails stays to be undone", none,
         [](EditorWindow& window, test::EditorEpisode& episode) {
             // Ctrl+T adds one text and stores it, giving the undo something to remove.
             hands::press(window.view.get(), Qt::Key_T, Qt::ControlModifier);
             ASSERT_EQ(episode.stored().clip("c01")->texts.size(), 1u);
             clickPictureCorner(window);
             {
                 // Only the first Ctrl+Z runs while diskFull lives; the block ends it before the
                 // second Ctrl+Z.
                 test::FailingWrites diskFull;
                 hands::press(window.view.get(), Qt::Key_Z, Qt::ControlModifier);
             }
             // The stored clip still has its text, so the failed undo wrote nothing.
             EXPECT_EQ(episode.stored().clip("c01")->texts.size(), 1u);
             QQuickItem* banner = window.shown("saveErrorBanner");
             ASSERT_NE(banner, nullptr) << "the failure is shown";
             EXPECT_TRUE(banner->property("text").toString().startsWith("The change wasn't saved: "));
             // With writing working again, the same Ctrl+Z must take the step that failed, not one
             // further back.
             hands::press(window.view.get(), Qt::Key_Z, Qt::ControlModifier);
             EXPECT_TRUE(episode.stored().clip("c01")->texts.empty()) << "the step was kept and taken again";
             EXPECT_EQ(window.shown("saveErrorBanner"), nullptr);
         }},
        {"deleting the part under the playhead keeps the playhead within the clip", none,
         [](EditorWindow& window, test::EditorEpisode& episode) {
             ClipSession& session = *window.stack->session();
             waitForTime(window, 1.0);
             // Ctrl+B at 1.0 s splits the clip into two stored parts.
             hands::press(window.view.get(), Qt::Key_B, Qt::ControlModifier);
             ASSERT_EQ(episode.stored().clip("c01")->parts().size(), 2u);
             waitForTime(window, 2.0);
             // At 2.0 s the playhead lies in part 1. Deleting it leaves 1.0 s kept, so part 0 runs
             // 0–1 s and the playhead must move back to 1.0.
             session.setSelection(EditorSelection::partAt(1));
             hands::press(window.view.get(), Qt::Key_Delete, Qt::ControlModifier);
             ASSERT_NEAR(keptLength(*episode.stored().clip("c01")), 1.0, 1e-9);
             EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(session.time() - 1.0) < 0.05; }, 3000))
                 << "the smaller of 2.0 and the new 1.0 s, not " << session.time();
         }},
        {"go to start and go to end reach the line's ends", [](test::EditorEpisode& e) { withBumpers(e, true, true); },
         [](EditorWindow& window, test::EditorEpisode&) {
             LinePlayback& line = *window.screen->line();
             // Both bumpers need a length, or start and end would fall in the clip and the phase
             // checks would mean nothing.
             ASSERT_GT(line.introLength(), 0);
             ASSERT_GT(line.outroLength(), 0);
             waitForTime(window, 1.0);
             hands::click(window.view.get(), window.shown("goToStart"));
             EXPECT_EQ(line.phaseName(), "intro");
             EXPECT_NEAR(line.lineTime(), 0, 1e-6);
             hands::click(window.view.get(), window.shown("goToEnd"));
             EXPECT_EQ(line.phaseName(), "outro");
             // Within 0.05 s of totalDuration, which covers intro, clip and outro.
             EXPECT_NEAR(line.lineTime(), line.totalDuration(), 0.05);
         }},
        {"removing the logo when style.json can't be written says so",
         [](test::EditorEpisode& episode) {
             // A real 32×32 red image, so style.json's logo path names a file that exists.
             QImage logo(32, 32, QImage::Format_ARGB32);
             logo.fill(Qt::red);
             ASSERT_TRUE(logo.save(test::qpath(episode.path / "logo.png")));
             Style style;
             style.logo.enabled = true;
             style.logo.path = (episode.path / "logo.png").string();
             VantrelJSON::write(style, episode.path / "style.json");
         },
         [](EditorWindow& window, test::EditorEpisode& episode) {
             // The brand tool is the one that shows the removeLogo button; it may appear after a
             // delay, hence the wait.
             window.stack->session()->setTool(EditorTool::brand);
             QQuickItem* remove = nullptr;
             ASSERT_TRUE(QTest::qWaitFor([&] { return (remove = window.shown("removeLogo")) != nullptr; }, 3000));
             {
                 test::FailingWrites diskFull;
                 hands::click(window.view.get(), remove);
             }
             QQuickItem* message = window.shown("brandMessage");
             ASSERT_NE(message, nullptr) << "the failure is shown in the panel";
             EXPECT_TRUE(message->property("text").toString().startsWith("The change wasn't saved: "));
             // The logo path is still set, which means the failed write left style.json as it was.
             EXPECT_TRUE(episode.storedStyle().logo.path.has_value()) << "style.json as it was";
         }},
        {"a transcript word is reached by Tab and Return moves the playhead to it", none,
         [](EditorWindow& window, test::EditorEpisode&) {
             std::vector<QQuickItem*> inside;
             // Only words whose parent's "word" map marks them inside the clip count.
             for (QQuickItem* word : test::shownItems(window.root(), "transcriptWord"))
                 if (word->parentItem()->property("word").toMap().value("inside").toBool()) inside.push_back(word);
             // The fourth inside word is the target, and the test expects Return to move the
             // session time past 0.3 s.
             ASSERT_GE(inside.size(), 4u);
             ASSERT_TRUE(hands::tabTo(window.view.get(), inside[3], 200));
             hands::press(window.view.get(), Qt::Key_Return);
             EXPECT_TRUE(QTest::qWaitFor([&] { return window.stack->session()->time() > 0.3; }, 3000))
                 << window.stack->session()->time();
         }},
        {"the hook's block is reached by Tab and Return selects it", none,
         [](EditorWindow& window, test::EditorEpisode&) {
             QQuickItem* block = window.shown("hookBlock");
             ASSERT_NE(block, nullptr);
             ASSERT_TRUE(hands::tabTo(window.view.get(), block, 300));
             hands::press(window.view.get(), Qt::Key_Return);
             EXPECT_EQ(window.stack->session()->selectionKindText(), "hook");
         }},
        {"the deleted second part's restore button is reached by Tab and Return restores it", none,
         [](EditorWindow& window, test::EditorEpisode& episode) {
             // Same split and delete as the playhead row: Ctrl+B at 1.0 s, then delete part 1,
             // leaving 1.0 s kept.
             waitForTime(window, 1.0);
             hands::press(window.view.get(), Qt::Key_B, Qt::ControlModifier);
             window.stack->session()->setSelection(EditorSelection::partAt(1));
             hands::press(window.view.get(), Qt::Key_Delete, Qt::ControlModifier);
             ASSERT_NEAR(keptLength(*episode.stored().clip("c01")), 1.0, 1e-9);
             QQuickItem* restore = nullptr;
             // The button's name carries the part index, here 1 for the deleted second part.
             ASSERT_TRUE(QTest::qWaitFor([&] { return (restore = window.shown("restoreButton1")) != nullptr; }, 3000));
             ASSERT_TRUE(hands::tabTo(window.view.get(), restore, 300));
             hands::press(window.view.get(), Qt::Key_Return);
             // Restoring brings back the deleted span, so together the clip's parts last 2.5 s.
             EXPECT_NEAR(keptLength(*episode.stored().clip("c01")), 2.5, 1e-9);
         }},
        {"every tool on the rail has an icon of its own", none,
         [](EditorWindow& window, test::EditorEpisode&) {
             const std::vector<QImage> masks = railIconMasks(window);
             // Nine rail buttons are expected, each with its own icon found.
             ASSERT_EQ(masks.size(), 9u);
             // Every pair is compared once; nine masks give 36 pairs.
             for (std::size_t a = 0; a < masks.size(); ++a)
                 for (std::size_t b = a + 1; b < masks.size(); ++b)
                     EXPECT_NE(masks[a], masks[b]) << "rail icons " << a << " and " << b << " are the same";
         }},
    };

    // Each row gets a fresh episode and window. prepare runs before the window is built, so the
    // editor opens on the prepared files.
    for (const HandsCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::EditorEpisode episode;
        row.prepare(episode);
        EditorWindow window(episode);
        // ASSERT in the TEST body ends the whole test, so a row whose player failed to open stops
        // every later row, with the error printed.
        ASSERT_NE(window.stack->player(), nullptr) << window.stack->playerError().toStdString();
        row.run(window, episode);
    }
}
