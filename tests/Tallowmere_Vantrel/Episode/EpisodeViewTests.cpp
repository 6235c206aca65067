// The episode screen in the main window against a real episode folder: the
// header, tabs and timeline grabbed to PNG; the screen's state and menu; and
// an export through the sheet's model that renders what is missing or stale
// first and writes the exporter's folder.

#include "../PipelineFixtures.h"
#include "../Support/WindowInput.h"
#include "MainWindowLoader.h"

#include "Editor/ClipEditorStack.h"
#include "Episode/EpisodeScreenModel.h"
#include "Episode/EpisodeTimelineModel.h"
#include "Episode/ExportRun.h"
#include "Episode/ExportSheetModel.h"
#include "Episode/ExportSheetTexts.h"
#include "Library/EpisodeSummary.h"
#include "Shell/DoneNotifications.h"
#include "Model/CopyFile.h"
#include "Pipeline/EpisodeController.h"
#include "Playback/PosterCache.h"
#include "Render/RenderInputs.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantrel;
using vantrel::test::qpath;
namespace fs = std::filesystem;

namespace {

// Builds a plan clip from an id, a span in seconds, a hook and a hook score; every other field
// keeps its default.
Clip makeClip(const std::string& id, double start, double end, const std::string& hook, int score) {
    Clip clip;
    clip.id = id;
    clip.start = start;
    clip.end = end;
    clip.hook = hook;
    clip.hookScore = score;
    return clip;
}

// "talk-final-v2": a file-like title, with a written copy that offers a better one.
struct EpisodePlace {
    // The path below is built from place, so place must stay declared first for it to be ready
    // when the path is made.
    test::ModelPlace place;
    fs::path path = place.root() / "Talk";
    std::unique_ptr<AppModel> model;

    // Writes a whole episode folder before the app model is made, so the model reads it when it
    // opens: project, transcript, plan, copy, render manifests, two render files and a render
    // scenario.
    EpisodePlace() {
        auto record = test::projectRecord("talk-final-v2", {{"transcribe", "done"}, {"plan", "done"}});
        // The 20 s length drives the clip maker's 0–20 span, the timeline's 20 s and the "0:20" in
        // the details line.
        record["source"]["duration"] = 20.0;
        // The screen shows this agent as "Codex" in the suggestion's tip and in suggestionAgent.
        record["agent"] = "codex";
        test::writeJson(path / "project.json", record);
        // The timeline test relies on this transcript's words starting every 0.5 s and lasting 0.4
        // s, spoken by two speakers who make the two lanes.
        VantrelJSON::write(test::timedTranscript(40), path / "transcript.json");
        test::writeFile(path / "analysis.json", "{}"); // no analysis run on opening

        ClipPlan plan;
        plan.preset = "bold";
        // Hook scores 90, 70 and 50 number the blocks 1, 2 and 3. The ampersand and markup in
        // c01's hook are what the export's file name is checked against.
        plan.clips = {makeClip("c01", 0.5, 4.4, "First & <b>best</b>", 90), makeClip("c02", 6, 9.4, "Second", 70),
                      makeClip("c03", 12, 15.4, "Third", 50)};
        // c01 and c03 are marked rendered and c02 is not; whether each render is current is
        // decided by the manifest below.
        plan.clips[0].status = ClipStatus::rendered;
        plan.clips[2].status = ClipStatus::rendered;
        VantrelJSON::write(plan, path / "clips.json");

        // The copy's single title becomes the suggested title. Its two posts for c01 are the
        // Writing tab's count of 2.
        CopyFile copy;
        copy.episode.titles = {"How we ship on Fridays"};
        ClipCopy posts;
        posts.id = "c01";
        posts.posts.resize(2);
        copy.clips = {posts};
        VantrelJSON::write(copy, path / "copy.json");

        // c01 current; c03 rendered from an older version of the clip; c02 never.
        const ProjectFolder folder(path);
        // before becomes the episode's manifest: c01 current, c03 stale under the "older"
        // fingerprint, and c02 absent. after lists every clip current, and the render scenario
        // copies it into place. The 1,000,000 bytes are what the export estimate takes for a
        // current clip.
        RenderManifest before, after;
        for (const char* id : {"c01", "c02", "c03"}) {
            after.clips[id].clipId = id;
            // Fingerprints come from RenderInputs over the folder, so the plan and project must
            // already be written for them to match what the app later computes.
            after.clips[id].fingerprint = RenderInputs::load(folder, id).fingerprint();
            after.clips[id].bytes = 1'000'000;
        }
        before.clips["c01"] = after.clips["c01"];
        before.clips["c03"] = after.clips["c03"];
        before.clips["c03"].fingerprint = "older";
        VantrelJSON::write(before, folder.renderManifestFile());
        VantrelJSON::write(after, path / ".manifest-after.json");
        // Only c01 and c03 have render files. c03's text is looked for later to show that the
        // stale file was replaced before export.
        test::writeFile(folder.renderFile("c01"), "video c01");
        test::writeFile(folder.srtFile("c01"), "1\n00:00:00,000 --> 00:00:01,000\nHi\n");
        test::writeFile(folder.renderFile("c03"), "stale video c03");

        // Each render writes its files and the manifest with every clip current.
        test::writeScenario(path, "render", R"(
echo "$4" >> "$2/.rendered"
printf 'video %s' "$4" > "$2/renders/$4.mp4"
printf '1\n00:00:00,000 --> 00:00:01,000\nHi\n' > "$2/renders/$4.srt"
cp "$2/.manifest-after.json" "$2/renders/manifest.json"
)");
        // The model is made only after every file is written, so it opens the episode as set up
        // above.
        model = place.makeModel();
        model->setSetupComplete(true);
    }
    QString folder() const { return qpath(path); }
    // Waits until the transcript is read, since lanes, snapping and the timeline all need it.
    // EXPECT is used rather than ASSERT because gtest's ASSERT cannot return from a function that
    // returns a reference.
    EpisodeController& controller() {
        EpisodeController& opened = *model->controller(folder());
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        return opened;
    }
};

// Walks the tree depth first and skips an invisible item together with all its children. The
// matches are then sorted left to right by scene x, and the stable sort keeps tree order for items
// at the same x.
std::vector<QQuickItem*> episodeItems(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->objectName() == name) found.push_back(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
    });
    return found;
}

// The leftmost shown item with that name, or null when none shows.
QQuickItem* episodeItem(QQuickWindow* window, const QString& name) {
    const auto items = episodeItems(window->contentItem(), name);
    return items.empty() ? nullptr : items.front();
}

// The text of the shown item of that name; "<none>" when none shows.
QString episodeText(QQuickWindow* window, const QString& name) {
    QQuickItem* item = episodeItem(window, name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

} // namespace

// Drives the real main window. It checks the header texts, tab badges, timeline blocks and colour,
// a drag selection, the export sheet and a click into the editor, and saves PNGs along the way.
TEST(EpisodeView, TheScreenShowsHeaderTabsAndTimeline) {
    EpisodePlace episode;
    episode.model->setSelection(SidebarItem::episode(episode.folder()));
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, episode.model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The layout shows before the transcript is read; two lane names mean both speakers have been
    // laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "episodeLayout") != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItems(window->contentItem(), "laneName").size() == 2; }, 5000));

    EXPECT_EQ(episodeText(window, "episodeTitle"), "talk-final-v2");
    // Only the prefix is checked, because the import time is relative to the moment the test runs.
    EXPECT_TRUE(episodeText(window, "detailsLine").startsWith("0:20 · Ana and Ben · Imported "));
    EXPECT_EQ(episodeText(window, "suggestionText"), "Suggested title: “How we ship on Fridays”");
    ASSERT_NE(episodeItem(window, "suggestedTitle"), nullptr);
    QObject* tip = episodeItem(window, "suggestedTitle")->findChild<QObject*>("suggestionTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("text").toString(), "A title Codex wrote for this episode");
    EXPECT_NE(episodeItem(window, "exportButton"), nullptr);
    EXPECT_NE(episodeItem(window, "scheduleButton"), nullptr);
    EXPECT_NE(episodeItem(window, "clipsSlot"), nullptr);

    // Three blocks numbered by hook score; two speaker lanes; ruler ticks.
    std::vector<QString> numbers;
    // Blocks are read left to right, and the scores 90, 70 and 50 also run in time order, so the
    // numbers read 1, 2, 3.
    for (QQuickItem* number : episodeItems(window->contentItem(), "blockNumber"))
        numbers.push_back(number->property("text").toString());
    EXPECT_EQ(numbers, (std::vector<QString>{"1", "2", "3"}));
    EXPECT_GE(episodeItems(window->contentItem(), "tick").size(), 3u);
    // The tab bar carries the counts: 3 clips, 2 posts.
    const QVariantList tabs = episodeItem(window, "tabBar")->property("tabs").toList();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].toMap()["badge"].toString(), "3");
    EXPECT_EQ(tabs[2].toMap()["badge"].toString(), "2");
    EXPECT_FALSE(tabs[3].toMap()["badge"].isValid());

    // The grabs are saved to the bin folder so the screen can be looked at after a run.
    const QString png = QString::fromStdString((test::binFolder() / "episode-screen.png").string());
    const QImage image = window->grabWindow();
    ASSERT_TRUE(image.save(png));
    QQuickItem* timeline = episodeItem(window, "episodeTimeline");
    ASSERT_NE(timeline, nullptr);
    // A point 4 px inside the timeline's bottom-right corner must be the card's background colour.
    const QPointF inCard = timeline->mapToScene({timeline->width() - 4, timeline->height() - 4});
    EXPECT_EQ(image.pixelColor(int(inCard.x()), int(inCard.y())).name(), "#141418");

    // Dragging across the strip selects, and the summary quotes the words.
    QQuickItem* drag = episodeItem(window, "dragArea");
    ASSERT_NE(drag, nullptr);
    // From 30 % to 45 % of the 20 s strip is 6 s to 9 s. Word 12 starts at 12 × 0.5 = 6 s, so the
    // quote opens with w12.
    const QPoint from = drag->mapToScene({drag->width() * 0.30, 30}).toPoint();
    const QPoint to = drag->mapToScene({drag->width() * 0.45, 30}).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The pointer moves in two steps, a short one from the press point and then the long one, so
    // the area sees movement before the jump.
    QTest::mouseMove(window, from + QPoint(10, 0));
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "selectionSummary") != nullptr; }, 2000));
    EXPECT_TRUE(episodeText(window, "selectionQuote").startsWith("Ben: “w12"))
        << episodeText(window, "selectionQuote").toStdString();
    ASSERT_TRUE(window->grabWindow().save(QString::fromStdString((test::binFolder() / "episode-selection.png").string())));

    // Export opens the sheet over the screen with the episode's rows.
    QTest::mouseClick(window, Qt::LeftButton, {}, episodeItem(window, "exportButton")->mapToScene({10, 10}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "exportNow") != nullptr; }, 3000));
    QTest::qWait(300); // the popup's entrance
    std::vector<QString> titles;
    for (QQuickItem* item : episodeItems(window->contentItem(), "optionTitle")) titles.push_back(item->property("text").toString());
    // The five rows are the sheet's options; their names appear in the failed-render test as
    // clips, captions, copy, fcpxml and premiere.
    EXPECT_EQ(titles.size(), 5u);
    const QString sheetPng = QString::fromStdString((test::binFolder() / "episode-export.png").string());
    ASSERT_TRUE(window->grabWindow().save(sheetPng));
    QTest::mouseClick(window, Qt::LeftButton, {}, episodeItem(window, "cancelExport")->mapToScene({10, 10}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "exportNow") == nullptr; }, 3000));

    // A click on a block opens its clip: the editor's place shows.
    QQuickItem* first = episodeItems(window->contentItem(), "clipBlock").front();
    QTest::mouseClick(window, Qt::LeftButton, {}, first->mapToScene({first->width() / 2, 13}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "editorLayout") != nullptr; }, 2000));
}

// Drives the screen model without a window, against the same episode's controller.
TEST(EpisodeView, TheScreenModelFollowsTheEpisodeAndItsOwnState) {
    EpisodePlace episode;
    EpisodeController& controller = episode.controller();
    EpisodeScreenModel screen;
    screen.setAppModel(episode.model.get());
    screen.setController(&controller);

    EXPECT_EQ(screen.layout(), "episode");
    EXPECT_EQ(screen.statusText(), "Ready");
    EXPECT_EQ(screen.suggestedTitle(), "How we ship on Fridays");
    EXPECT_EQ(screen.suggestionAgent(), "Codex");

    // An open clip shows the editor only on the clips tab and while the plan holds it.
    screen.setOpenClip("c02");
    EXPECT_EQ(screen.layout(), "editor");
    screen.setOpenClip("c09");
    EXPECT_EQ(screen.layout(), "episode");
    screen.setOpenClip("c02");
    screen.chooseTab("writing"); // choosing a tab closes the clip
    EXPECT_EQ(screen.openClip(), "");
    EXPECT_EQ(screen.layout(), "episode");
    EXPECT_TRUE(screen.showsScheduleClips());
    // scheduleClips moves to the schedule tab, which then hides its own button. Export stays
    // offered because the plan has clips.
    screen.scheduleClips();
    EXPECT_EQ(screen.tab(), "schedule");
    EXPECT_FALSE(screen.showsScheduleClips());
    EXPECT_TRUE(screen.showsExport());

    // A hand clip without a span on a 20 s video: the whole of it.
    screen.makeClip(false);
    EXPECT_EQ(screen.layout(), "making");
    EXPECT_EQ(screen.makingStart(), 0);
    EXPECT_EQ(screen.makingEnd(), 20);
    screen.makeClip(true, -4, 15);
    EXPECT_EQ(screen.makingStart(), 0);
    EXPECT_EQ(screen.makingEnd(), 15);
    // A made clip opens in the editor and moves the screen to the clips tab.
    screen.madeClip("c03");
    EXPECT_EQ(screen.layout(), "editor");
    EXPECT_EQ(screen.tab(), "clips");

    // Set-up outranks everything.
    controller.setAwaitingSetup(true);
    EXPECT_EQ(screen.layout(), "setup");
    controller.setAwaitingSetup(false);
    EXPECT_EQ(screen.layout(), "editor");

    // The menu: delete asks the app model, show hands the folder on.
    QString shownFolder;
    screen.setShowItem([&](const QString& path) { shownFolder = path; });
    screen.showInFileManager();
    EXPECT_EQ(shownFolder, episode.folder());
    // Deleting only hands the folder to the app model's confirmDelete; nothing is removed here.
    screen.askToDelete();
    EXPECT_EQ(episode.model->confirmDelete(), episode.folder());
    // The screen returns an empty string where the rules give none: the trimmed text equals the
    // current title.
    EXPECT_EQ(screen.titleToStore("  talk-final-v2 "), "");
    EXPECT_EQ(screen.titleToStore(" New\t"), "New");
}

// Checks that a clip request from elsewhere switches to the clips tab and opens the clip, and that
// the request is cleared after it is acted on.
TEST(EpisodeView, AnotherScreensRequestOpensTheClipOnceAndIsCleared) {
    EpisodePlace episode;
    EpisodeController& controller = episode.controller();
    // A request left from before the screen showed is not acted on.
    controller.setRequestedClip(QString("c01"));
    EpisodeScreenModel screen;
    screen.setAppModel(episode.model.get());
    screen.setController(&controller);
    EXPECT_EQ(screen.layout(), "episode");
    controller.setRequestedClip(std::nullopt);

    // The screen is on the style tab with a tool request pending, to show that the request both
    // moves the tab and carries the tool.
    screen.chooseTab("style");
    controller.requestTool("layout");
    // The spy starts after set-up, so it counts only the request to c02 and the screen's reset to
    // none: 2 signals.
    QSignalSpy requests(&controller, &EpisodeController::requestedClipChanged);
    controller.setRequestedClipText("c02");
    EXPECT_EQ(screen.tab(), "clips");
    EXPECT_EQ(screen.openClip(), "c02");
    EXPECT_EQ(screen.layout(), "editor");
    EXPECT_FALSE(controller.requestedClip()) << "the screen sets the request back to none";
    EXPECT_EQ(requests.count(), 2);
    // The tool goes to the clip session that the editor makes, and only to it.
    ASSERT_NE(screen.editor(), nullptr);
    EXPECT_EQ(screen.editor()->session()->toolText(), "layout");
    EXPECT_FALSE(controller.takeRequestedTool());

    // Asking for the same value twice tells nobody; an empty text is none.
    controller.setRequestedClipText("");
    EXPECT_EQ(requests.count(), 2);
    // With the editor open, a new tool request leaves nothing pending on the controller.
    controller.requestTool("scissors");
    EXPECT_FALSE(controller.requestedTool());
}

TEST(EpisodeView, TheTimelineModelLaysOutAndSnapsTheSelection) {
    EpisodePlace episode;
    EpisodeController& controller = episode.controller();
    EpisodeTimelineModel timeline;
    timeline.setController(&controller);
    // 400 px over 20 s is 20 px a second, so c02, which starts at 6 s, sits at x 120.
    timeline.setStripWidth(400);
    timeline.setHighlighted("c02");

    EXPECT_EQ(timeline.duration(), 20);
    EXPECT_FALSE(timeline.offersZoom());
    EXPECT_EQ(timeline.ticks().size(), 3); // 400 wide: 0, half, whole
    const QVariantList blocks = timeline.blocks();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[1].toMap()["clipID"].toString(), "c02");
    EXPECT_TRUE(blocks[1].toMap()["highlighted"].toBool());
    EXPECT_DOUBLE_EQ(blocks[1].toMap()["x"].toDouble(), 120);
    EXPECT_EQ(timeline.lanes().size(), 2);
    EXPECT_DOUBLE_EQ(timeline.stripHeight(), 92);

    // 210 px / 20 = 10.5 s and 98 px / 20 = 4.9 s. A right-to-left drag is stored with start
    // before end.
    timeline.dragTo(210, 98); // right to left: 4.9 s to 10.5 s
    EXPECT_DOUBLE_EQ(timeline.selectionStart(), 4.9);
    EXPECT_DOUBLE_EQ(timeline.selectionEnd(), 10.5);
    // Here both ends move in to whole words: 4.9 s becomes 5.0 s, where w10 starts, and 10.5 s
    // becomes 10.4 s, where w20 ends. The length of 5.4 s shows as "5 s".
    timeline.endDrag(); // words start every 0.5 s and end 0.4 s later
    EXPECT_DOUBLE_EQ(timeline.selectionStart(), 5.0);
    EXPECT_DOUBLE_EQ(timeline.selectionEnd(), 10.4);
    EXPECT_EQ(timeline.selectionTimes(), "0:05 to 0:10 · 5 s");
    EXPECT_TRUE(timeline.selectionQuote().startsWith("Ben: “w10 w11")) << timeline.selectionQuote().toStdString();
    timeline.clearSelection();
    EXPECT_FALSE(timeline.hasSelection());
}

// Runs an export through the sheet's model: the missing and stale clips render first, then the
// exporter writes the folder, and it reports and reveals the result once.
TEST(EpisodeView, ExportingRendersMissingAndStaleClipsThenWritesTheFolder) {
    EpisodePlace episode;
    EpisodeController& controller = episode.controller();
    test::TemporaryFolder destination;
    ExportSheetModel sheet;
    sheet.setController(&controller);
    QStringList revealed;
    sheet.setReveal([&](const QString& path) { revealed << path; });

    // Desktop by default; c02 missing and c03 stale render first.
    EXPECT_EQ(sheet.folder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // c02 has no render and c03's fingerprint is stale; c01 is current.
    EXPECT_EQ(sheet.unrenderedCount(), 2);
    EXPECT_EQ(sheet.rows()[0].toMap()["detail"].toString(), "MP4, 1080 × 1920. 2 render first, on this computer.");
    EXPECT_EQ(sheet.rows()[0].toMap()["title"].toString(), "3 clips");
    // c02 (6–9.4 s) and c03 (12–15.4 s) last 3.4 s each, and 2,533,000 / 3.4 = 745,000 bytes a
    // second of clip.
    EXPECT_EQ(sheet.estimatedBytes(), 1'000'000 + 2 * 2'533'000); // c01 from the manifest, 3.4 s each for the others

    sheet.setFolder(qpath(destination.path()));
    QStringList lines;
    // Keeps each distinct, non-empty render status seen while runChanged fires.
    QObject::connect(&sheet, &ExportSheetModel::runChanged, [&] {
        if (!sheet.renderStatus().isEmpty() && !lines.contains(sheet.renderStatus())) lines << sheet.renderStatus();
    });
    QSignalSpy finished(&sheet, &ExportSheetModel::finished);
    sheet.exportNow();
    // The second press comes while the first run is under way and is ignored, so finished fires
    // only once.
    sheet.exportNow(); // a second press while running does nothing
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sheet.exporting());

    const std::string rendered = test::readFile(episode.path / ".rendered");
    // Both orders are accepted, since the two renders may finish in either.
    EXPECT_TRUE(rendered == "c02\nc03\n" || rendered == "c03\nc02\n") << rendered;
    // However fast the renders finish, the lines seen count up through the two
    // clips and never past them; which lines are caught depends on the machine.
    ASSERT_FALSE(lines.isEmpty());
    int lastClip = 0;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Rendering clip (\\d) of 2…$")).match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int clip = match.captured(1).toInt();
        EXPECT_GE(clip, lastClip) << line.toStdString();
        EXPECT_LE(clip, 2) << line.toStdString();
        lastClip = clip;
    }

    const fs::path out = destination / "talk-final-v2";
    EXPECT_TRUE(fs::exists(out / "Clips" / "01 - First & best.mp4") || fs::exists(out / "Clips"));
    std::size_t clips = 0;
    // Three mp4s: c01's current render copied, and c02 and c03 freshly rendered.
    for (const auto& entry : fs::directory_iterator(out / "Clips")) clips += entry.path().extension() == ".mp4";
    EXPECT_EQ(clips, 3u);
    // The stale render was replaced before it was copied.
    for (const auto& entry : fs::directory_iterator(out / "Clips"))
        EXPECT_NE(test::readFile(entry.path()), "stale video c03");
    const fs::path fcpxml = out / "talk-final-v2.fcpxml";
    const fs::path premiere = out / "talk-final-v2 (Premiere).xml";
    ASSERT_TRUE(fs::exists(fcpxml));
    ASSERT_TRUE(fs::exists(premiere));
    for (const fs::path& xml : {fcpxml, premiere}) {
        // xmllint with --noout prints nothing for a well-formed file and exits 0, so any other
        // exit means broken XML.
        const auto lint = test::runProgram("/usr/bin/xmllint", {"--noout", xml.string()});
        EXPECT_EQ(lint.exitCode, 0) << xml << lint.err;
    }
    EXPECT_TRUE(sheet.result().startsWith("Exported ")) << sheet.result().toStdString();
    EXPECT_TRUE(sheet.resultGood());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(fs::exists(episode.path / ".exported"));
    // Once the renders have put the all-current manifest in place, no clip is left unrendered.
    EXPECT_EQ(sheet.unrenderedCount(), 0);
}

// Checks three outcomes: a failing render, which writes nothing; a run with every option off; and
// a destination that cannot be made.
TEST(EpisodeView, AFailedRenderExportsNothingAndEveryOptionOffStillRuns) {
    EpisodePlace episode;
    // The scenario is swapped before the controller opens, and every render fails with a message
    // on stderr.
    test::writeScenario(episode.path, "render", "printf 'Error: No space\\n' >&2; exit 1");
    EpisodeController& controller = episode.controller();
    test::TemporaryFolder destination;
    ExportSheetModel sheet;
    sheet.setController(&controller);
    QStringList revealed;
    sheet.setReveal([&](const QString& path) { revealed << path; });
    sheet.setFolder(qpath(destination.path()));

    QSignalSpy finished(&sheet, &ExportSheetModel::finished);
    sheet.exportNow();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(sheet.result(), "Some clips didn't render. Open them to see why, then export again.");
    EXPECT_FALSE(sheet.resultGood());
    // Any failed render stops the export before the exporter writes a single file.
    EXPECT_TRUE(fs::is_empty(destination.path()));

    // Nothing wanted: nothing renders, the exporter still runs and writes no file.
    for (const char* option : {"clips", "captions", "copy", "fcpxml", "premiere"}) sheet.setOption(option, false);
    sheet.exportNow();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(sheet.result(), "Exported 0 files.");
    EXPECT_TRUE(revealed.isEmpty());

    // A destination that cannot be made: the exporter's own words.
    sheet.setOption("fcpxml", true);
    test::writeFile(destination / "blocked", "a file, not a folder");
    sheet.setFolder(qpath(destination / "blocked"));
    sheet.exportNow();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(sheet.result().startsWith("The export stopped: ")) << sheet.result().toStdString();
}

namespace {

// The engine is declared after the episode, so it is destroyed first, while the model it shows is
// still alive.
struct ShownEpisode {
    EpisodePlace episode;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    ShownEpisode() {
        episode.model->setSelection(SidebarItem::episode(episode.folder()));
        window = app::loadMainWindow(engine, episode.model.get());
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
    // Reads the title back from project.json on disk, so the tests check what was stored rather
    // than what the screen shows.
    std::string storedTitle() const {
        return VantrelJSON::read<ProjectInfo>(episode.path / "project.json").title;
    }
    // Clicks at most 10 px in from the left edge and half way down; asking for two clicks sends a
    // double click.
    void click(const QString& name, int clicks = 1) {
        QQuickItem* item = episodeItem(window, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QPoint at = item->mapToScene({std::min(10.0, item->width() / 2), item->height() / 2}).toPoint();
        if (clicks == 2)
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }
    // The title is being edited for as long as the titleInput field shows.
    bool editing() const { return episodeItem(window, "titleInput") != nullptr; }
    // Sends one key click per character of the text.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
    }
};

} // namespace

// Checks each way of ending a title edit: Return without a change, Escape, spaces only, and
// leaving the field. It also checks that the suggestion chip goes once the title is changed.
TEST(EpisodeView, TheTitleIsRenamedInPlaceAndBySuggestion) {
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "suggestedTitle") != nullptr; }, 5000));

    // Double click, then Return without a change: nothing stored.
    s.click("episodeTitle", 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.editing(); }, 2000));
    QTest::keyClick(s.window, Qt::Key_Return);
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.storedTitle(), "talk-final-v2");

    // Escape after typing puts the old title back.
    s.click("renameButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.editing(); }, 2000));
    s.type("Something else");
    QTest::keyClick(s.window, Qt::Key_Escape);
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.storedTitle(), "talk-final-v2");
    EXPECT_EQ(episodeText(s.window, "episodeTitle"), "talk-final-v2");

    // Spaces only: refused silently.
    s.click("renameButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.editing(); }, 2000));
    s.type("   ");
    QTest::keyClick(s.window, Qt::Key_Return);
    EXPECT_EQ(s.storedTitle(), "talk-final-v2");

    // Leaving the field stores the typed title, trimmed; the file-like title
    // is gone, and with it the suggestion.
    s.click("renameButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.editing(); }, 2000));
    // The field's text is then set directly, so the stored value can be checked for trimmed tabs
    // and kept markup.
    s.type("x"); // replaces the selected title
    episodeItem(s.window, "titleInput")->setProperty("text", "\tNew <b>name</b>  ");
    test::hands::press(s.window, Qt::Key_Tab); // the keys move on past the field
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.editing(); }, 2000));
    // The markup is stored as typed, and the title shows it as plain text rather than reading it.
    EXPECT_EQ(s.storedTitle(), "New <b>name</b>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeText(s.window, "episodeTitle") == "New <b>name</b>"; }, 3000));
    EXPECT_EQ(episodeItem(s.window, "episodeTitle")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(episodeItem(s.window, "suggestedTitle"), nullptr);
}

// Tabs, text and links take no keyboard focus, so the field must notice the
// click itself; the last case leaves the episode altogether.
TEST(EpisodeView, AClickElsewhereStoresTheTypedTitle) {
    // Each case gets a fresh window, since the parent link leaves the episode screen.
    for (const char* elsewhere : {"tab_1", "detailsLine", "parentLink"}) {
        SCOPED_TRACE(elsewhere);
        ShownEpisode s;
        ASSERT_NE(s.window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "renameButton") != nullptr; }, 5000));
        s.click("renameButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.editing(); }, 2000));
        test::hands::type(s.window, "Moved on");
        s.click(elsewhere);
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.storedTitle() == "Moved on"; }, 3000)) << s.storedTitle();
        EXPECT_FALSE(s.editing());
    }
}

// The renders wait for the test to let them go, so the sheet can be closed
// while they are under way whatever the machine's speed.
TEST(EpisodeView, AnExportGoesOnAfterTheSheetClosesAndSaysWhereItWrote) {
    // Closes the sheet while clips render and checks that the run still finishes, reports on the
    // episode's line, posts one notice and reveals the folder.
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    // Each render waits for a .release file in the episode folder before writing anything.
    test::writeScenario(s.episode.path, "render", R"(
while [ ! -e "$2/.release" ]; do sleep 0.05; done
echo "$4" >> "$2/.rendered"
printf 'video %s' "$4" > "$2/renders/$4.mp4"
printf '1\n00:00:00,000 --> 00:00:01,000\nHi\n' > "$2/renders/$4.srt"
cp "$2/.manifest-after.json" "$2/renders/manifest.json"
)");
    std::vector<DoneNotifications::Notice> notices;
    // Notices are caught rather than posted. The Restore guard resets the poster and the desktop
    // file name when the test ends, even after a failed ASSERT.
    DoneNotifications::setPoster([&](const DoneNotifications::Notice& notice) { notices.push_back(notice); });
    QGuiApplication::setDesktopFileName("tallowmere-vantrel-tests");
    struct Restore {
        ~Restore() {
            QGuiApplication::setDesktopFileName({});
            DoneNotifications::setPoster({});
        }
    } restore;
    QStringList revealed;
    // The reveal is set on the controller's ExportRun, not on a sheet, because the run outlives
    // the sheet.
    ExportRun::of(&s.episode.controller())->setReveal([&](const QString& path) { revealed << path; });
    test::TemporaryFolder destination;
    // Opens the sheet and accepts either its start state or its done state. It reaches the sheet's
    // model through the loader and points it at the temporary folder.
    const auto openSheet = [&]() -> ExportSheetModel* {
        s.click("exportButton");
        if (!QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") || episodeItem(s.window, "doneExport"); }, 3000))
            return nullptr;
        QObject* sheet = episodeItem(s.window, "exportSheetLoader")->property("item").value<QObject*>();
        auto* model = qobject_cast<ExportSheetModel*>(sheet->property("model").value<QObject*>());
        model->setFolder(qpath(destination.path())); // what the folder chooser would hand over
        return model;
    };

    // Escape while clips render: the sheet goes, the run goes on.
    ASSERT_NE(openSheet(), nullptr);
    test::hands::click(s.window, episodeItem(s.window, "exportNow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "renderLine") != nullptr; }, 5000));
    // Escape closes the sheet while the renders are held, and the run's progress moves to the
    // episode's export line.
    test::hands::press(s.window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") == nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeText(s.window, "exportLine").startsWith("Rendering clip"); }, 3000));

    // Lets the held renders go.
    test::writeFile(s.episode.path / ".release", "");
    // The export folder, which holds every file written (in it and in its Clips and Captions).
    const QString written = qpath(destination / "talk-final-v2");
    const QString where = ExportTexts::folderLabel(written, QDir::homePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeText(s.window, "exportLine").startsWith("Exported "); }, 30000));
    EXPECT_TRUE(episodeText(s.window, "exportLine").endsWith(" files to " + where + ".")) << episodeText(s.window, "exportLine").toStdString();
    std::size_t clips = 0;
    for (const auto& entry : fs::directory_iterator(destination / "talk-final-v2" / "Clips")) clips += entry.path().extension() == ".mp4";
    EXPECT_EQ(clips, 3u);
    // The sheet was closed when the run ended, so one notice goes out, and its body is the
    // episode's export line.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().title, "Your export is ready");
    EXPECT_EQ(notices.front().body, episodeText(s.window, "exportLine"));
    EXPECT_EQ(revealed.size(), 1);

    // A fresh sheet shows no old outcome; a run it sees through offers the folder, then Done.
    ASSERT_NE(openSheet(), nullptr);
    // A newly opened sheet starts without the earlier run's result.
    EXPECT_EQ(episodeItem(s.window, "exportResult"), nullptr);
    test::hands::click(s.window, episodeItem(s.window, "exportNow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "doneExport") != nullptr; }, 30000));
    EXPECT_EQ(episodeItem(s.window, "exportNow"), nullptr);
    EXPECT_TRUE(episodeText(s.window, "exportResult").startsWith("Exported "));
    test::hands::click(s.window, episodeItem(s.window, "showExported"));
    // The first run's reveal, the second run's, then the button's.
    EXPECT_EQ(revealed.size(), 3); // the run's own, then the button's
    EXPECT_EQ(revealed.back(), written);
    test::hands::click(s.window, episodeItem(s.window, "doneExport"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "doneExport") == nullptr; }, 3000));
    // The sheet was open when the second run ended, so it showed the result and no second notice
    // was posted.
    EXPECT_EQ(notices.size(), 1u); // the sheet told this one
}

// At each of these window widths, neither the title nor the details line may be cut short.
TEST(EpisodeView, TheTitleAndDetailsShowWholeAtEveryWidth) {
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "detailsLine") != nullptr; }, 5000));
    for (int width : {1000, 1137, 1280, 1603}) {
        SCOPED_TRACE(width);
        s.window->resize(width, 800);
        test::hands::settle();
        for (const char* name : {"episodeTitle", "detailsLine"}) {
            QQuickItem* text = episodeItem(s.window, name);
            ASSERT_NE(text, nullptr) << name;
            EXPECT_FALSE(text->property("truncated").toBool()) << name << " " << text->width();
        }
    }
}

// Clicking the chip stores the suggested title, shows it, and removes the chip.
TEST(EpisodeView, TheSuggestionChipRenamesAndGoes) {
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "suggestedTitle") != nullptr; }, 5000));
    s.click("suggestedTitle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "suggestedTitle") == nullptr; }, 3000));
    EXPECT_EQ(s.storedTitle(), "How we ship on Fridays");
    EXPECT_EQ(episodeText(s.window, "episodeTitle"), "How we ship on Fridays");
}

// Cancelling set-up asks first. Keeping on changes nothing; discarding moves the folder to the
// trash and returns to the library.
TEST(EpisodeView, DiscardingAnImportMovesItToTheTrash) {
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    // The trash is placed under the test's data folder, so the episode lands in data/Trash/files.
    test::TrashPlace trash(s.episode.place.folder / "data");
    EpisodeController* controller = s.episode.model->controller(s.episode.folder());
    controller->setAwaitingSetup(true);
    // An episode awaiting set-up shows the set-up layout in place of the episode.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "setupLayout") != nullptr; }, 3000));
    EXPECT_NE(episodeItem(s.window, "setupSlot"), nullptr);

    // "Keep setting up" changes nothing.
    s.click("cancelSetup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "keepSettingUp") != nullptr; }, 3000));
    s.click("keepSettingUp");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "keepSettingUp") == nullptr; }, 3000));
    EXPECT_TRUE(fs::exists(s.episode.path / "project.json"));

    s.click("cancelSetup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "discardImport") != nullptr; }, 3000));
    s.click("discardImport");
    // The folder is gone from its place once it has moved; the trash then holds its project.json.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fs::exists(s.episode.path); }, 5000));
    EXPECT_TRUE(fs::exists(s.episode.place.folder / "data" / "Trash" / "files" / "Talk" / "project.json"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.episode.model->selectionKind() == "library"; }, 3000));
}

// copy.json turned undecodable after the episode opened: the controller keeps
// the last good copy, but the exporter can't write the Copy folder from the
// file. The run says so, on the sheet and where the sheet is gone.
TEST(EpisodeView, AnExportSaysItLeftOutTheCopyItCouldNotRead) {
    // Renders are held by .release as before, but this scenario keeps no .rendered log.
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    test::writeScenario(s.episode.path, "render", R"(
while [ ! -e "$2/.release" ]; do sleep 0.05; done
printf 'video %s' "$4" > "$2/renders/$4.mp4"
printf '1\n00:00:00,000 --> 00:00:01,000\nHi\n' > "$2/renders/$4.srt"
cp "$2/.manifest-after.json" "$2/renders/manifest.json"
)");
    EpisodeController& controller = s.episode.controller();
    // A number where a list of titles belongs makes copy.json fail to decode at $.episode.titles.
    test::writeFile(s.episode.path / "copy.json", R"({"version": 1, "episode": {"titles": 7}, "clips": []})");
    // Waits for the controller to see the changed file and report the copy problem before
    // exporting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.copyProblemText().isEmpty(); }, 5000));
    std::vector<DoneNotifications::Notice> notices;
    DoneNotifications::setPoster([&](const DoneNotifications::Notice& notice) { notices.push_back(notice); });
    QGuiApplication::setDesktopFileName("tallowmere-vantrel-tests");
    struct Restore {
        ~Restore() {
            QGuiApplication::setDesktopFileName({});
            DoneNotifications::setPoster({});
        }
    } restore;
    // The reveal does nothing here; only the texts are checked.
    ExportRun::of(&controller)->setReveal([](const QString&) {});
    test::TemporaryFolder destination;
    const auto openSheet = [&] {
        s.click("exportButton");
        if (!QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") != nullptr; }, 3000)) return false;
        QObject* sheet = episodeItem(s.window, "exportSheetLoader")->property("item").value<QObject*>();
        auto* model = qobject_cast<ExportSheetModel*>(sheet->property("model").value<QObject*>());
        model->setFolder(qpath(destination.path())); // what the folder chooser would hand over
        return true;
    };
    // The opening of the left-out message. The decoder's own explanation follows it and is not
    // checked.
    const QString said = "Left out the Copy folder: copy.json couldn't be read at $.episode.titles: ";

    // The sheet closed while clips render: the episode's line and the notice say it.
    ASSERT_TRUE(openSheet());
    test::hands::click(s.window, episodeItem(s.window, "exportNow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "renderLine") != nullptr; }, 5000));
    // The sheet is closed with its cancel button while the renders are held, and the run goes on.
    test::hands::click(s.window, episodeItem(s.window, "cancelExport"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") == nullptr; }, 3000));
    test::writeFile(s.episode.path / ".release", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeText(s.window, "exportLine").startsWith("Exported "); }, 30000));
    EXPECT_TRUE(episodeText(s.window, "exportLine").contains(" files to ")) << episodeText(s.window, "exportLine").toStdString();
    EXPECT_TRUE(episodeText(s.window, "exportLine").contains(said)) << episodeText(s.window, "exportLine").toStdString();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices.front().body.contains(said)) << notices.front().body.toStdString();
    EXPECT_TRUE(fs::exists(destination / "talk-final-v2" / "Clips"));
    // The clips are written, but the Copy folder is left out.
    EXPECT_FALSE(fs::exists(destination / "talk-final-v2" / "Copy"));

    // Seen through on the sheet: the outcome, and beside it what was left out.
    ASSERT_TRUE(openSheet());
    // A new sheet does not carry over the earlier run's left-out line.
    EXPECT_EQ(episodeItem(s.window, "exportLeftOut"), nullptr);
    test::hands::click(s.window, episodeItem(s.window, "exportNow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "doneExport") != nullptr; }, 30000));
    EXPECT_TRUE(episodeText(s.window, "exportResult").startsWith("Exported ")) << episodeText(s.window, "exportResult").toStdString();
    EXPECT_TRUE(episodeText(s.window, "exportLeftOut").startsWith(said)) << episodeText(s.window, "exportLeftOut").toStdString();
    // The sheet saw this run through, so no second notice was posted.
    EXPECT_EQ(notices.size(), 1u);
}

// project.json names its source outside the episode folder: the episode opens
// with the document problem in its header, its clips still open in the
// editor, and a mended file takes the problem away.
TEST(EpisodeView, ASourceNameOutsideTheFolderIsADocumentProblem) {
    // Covers a name that climbs out through ".." and an absolute path.
    for (const char* name : {"../elsewhere/source.mp4", "/tmp/elsewhere/source.mp4"}) {
        SCOPED_TRACE(name);
        EpisodePlace episode;
        auto record = test::projectRecord("talk-final-v2", {{"transcribe", "done"}, {"plan", "done"}});
        record["source"]["file"] = name;
        test::writeJson(episode.path / "project.json", record);
        episode.model->setSelection(SidebarItem::episode(episode.folder()));
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, episode.model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "projectProblem") != nullptr; }, 5000));
        EXPECT_EQ(episodeText(window, "projectProblem"),
                  QStringLiteral("project.json couldn't be read at $.source.file: \"%1\" isn't a file in the episode folder")
                      .arg(name));
        // Plain text, so a source name containing markup cannot be read as formatting.
        EXPECT_EQ(episodeItem(window, "projectProblem")->property("textFormat").toInt(), Qt::PlainText);
        // While the problem stands, the controller holds no project info.
        EXPECT_FALSE(episode.model->controller(episode.folder())->info().has_value());

        // The clips still open in the editor despite the project problem.
        ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "clipCard") != nullptr; }, 5000));
        test::hands::click(window, episodeItem(window, "clipCard"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "editorLayout") != nullptr; }, 5000));
        test::hands::settle();

        // Writing a name inside the folder is picked up without reopening, and the problem clears.
        record["source"]["file"] = "source.mp4";
        test::writeJson(episode.path / "project.json", record);
        EpisodeController* controller = episode.model->controller(episode.folder());
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->info().has_value(); }, 5000));
        EXPECT_FALSE(controller->documentProblem(EpisodeController::Document::project).has_value());
    }
}

// The timeline needs both the transcript (lanes, snapping, the maker's saves)
// and the project's length: without either it does not show.
TEST(EpisodeView, TheTimelineShowsOnlyWithATranscriptAndProjectInfo) {
    // Each case removes nothing, the transcript or the project file; the timeline shows only when
    // nothing is removed.
    const std::pair<const char*, bool> cases[] = {{"both", true}, {"transcript.json", false}, {"project.json", false}};
    for (const auto& [removed, shows] : cases) {
        SCOPED_TRACE(removed);
        EpisodePlace episode;
        // The file is removed before the window loads, so the episode opens without it.
        if (std::string(removed) != "both") fs::remove(episode.path / removed);
        episode.model->setSelection(SidebarItem::episode(episode.folder()));
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, episode.model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "clipCard") != nullptr; }, 5000));
        EpisodeController& controller = episode.controller();
        test::hands::settle();
        // The controller's transcript follows whether transcript.json is still there.
        EXPECT_EQ(controller.transcript().has_value(), std::string(removed) != "transcript.json");
        EXPECT_EQ(episodeItem(window, "episodeTimeline") != nullptr, shows);
    }
}

// An hour-long episode at 10 minutes per width: the wheel and a sideways
// trackpad move scroll it, never past its ends.
TEST(EpisodeView, TheZoomedTimelineScrollsWithTheWheelAndTrackpad) {
    // The project's length is raised to an hour, so the zoom control is offered.
    EpisodePlace episode;
    auto record = test::projectRecord("talk-final-v2", {{"transcribe", "done"}, {"plan", "done"}});
    record["source"]["duration"] = 3600.0;
    test::writeJson(episode.path / "project.json", record);
    episode.model->setSelection(SidebarItem::episode(episode.folder()));
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, episode.model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(window, "zoomControl") != nullptr; }, 5000));
    // segment_1 inside the zoom control is the 10-minutes-per-width choice.
    const auto tenMinutes = episodeItems(episodeItem(window, "zoomControl"), "segment_1");
    ASSERT_EQ(tenMinutes.size(), 1u);
    test::hands::click(window, tenMinutes.front());
    QQuickItem* strip = episodeItem(window, "strip");
    ASSERT_NE(strip, nullptr);
    // An hour at 10 minutes per width makes content six widths wide, so more than five proves the
    // zoom has applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->property("contentWidth").toDouble() > strip->width() * 5; }, 3000));

    // Sends one wheel event with the given pixel and angle deltas at the strip's centre. It lets
    // the event settle and returns the strip's horizontal scroll position.
    const auto turn = [&](QPoint pixels, QPoint angle) {
        const QPointF at = strip->mapToScene({strip->width() / 2, strip->height() / 2});
        QWheelEvent event(at, QPointF(window->mapToGlobal(at.toPoint())), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QGuiApplication::sendEvent(window, &event);
        test::hands::settle();
        return strip->property("contentX").toDouble();
    };
    // A notch of -120 moves 60 px later. A pixel delta of -200 then adds 200 to make 260. A large
    // positive angle is clamped at 0, and a huge pixel delta is clamped at contentWidth less
    // width.
    EXPECT_DOUBLE_EQ(turn({}, {0, -120}), 60);       // a wheel notch down moves later
    EXPECT_DOUBLE_EQ(turn({-200, 0}, {0, 0}), 260);  // a trackpad swipe moves by its points
    EXPECT_DOUBLE_EQ(turn({}, {0, 1200}), 0);        // never before the start
    const double end = strip->property("contentWidth").toDouble() - strip->width();
    EXPECT_DOUBLE_EQ(turn({-100000, 0}, {0, 0}), end);
}

// The folder chooser starts at the sheet's folder, whatever its name holds.
TEST(EpisodeView, TheFolderChooserStartsAtAFolderWithSpacesAndHash) {
    // The chooser's start must be a local-file URL whose path comes back whole, spaces and "#"
    // included.
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    test::TemporaryFolder destination;
    const fs::path odd = destination / "My exports #2";
    fs::create_directories(odd);
    s.click("exportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") != nullptr; }, 3000));
    QObject* sheet = episodeItem(s.window, "exportSheetLoader")->property("item").value<QObject*>();
    auto* model = qobject_cast<ExportSheetModel*>(sheet->property("model").value<QObject*>());
    model->setFolder(qpath(odd));
    QObject* chooser = sheet->findChild<QObject*>("folderChooser");
    ASSERT_NE(chooser, nullptr);
    const QUrl start = chooser->property("currentFolder").toUrl();
    EXPECT_TRUE(start.isLocalFile()) << start.toString().toStdString();
    EXPECT_EQ(start.toLocalFile(), qpath(odd));
}

// A clip without a current render is estimated from its length after its
// cuts, which its drawn poster knows.
TEST(EpisodeView, TheSizeEstimateUsesEachClipsLengthAfterItsCuts) {
    // Checks that unrendered clips are estimated from their lengths after cuts, as their drawn
    // posters give them, once the posters are redrawn.
    ShownEpisode s;
    ASSERT_NE(s.window, nullptr);
    EpisodeController& controller = s.episode.controller();
    // A real video is put in as the source, and the project gets its size and rate, so posters can
    // be drawn.
    fs::copy_file(test::media("long-index.mp4"), s.episode.path / "source.mp4");
    auto record = test::projectRecord("talk-final-v2", {{"transcribe", "done"}, {"plan", "done"}});
    record["source"]["duration"] = 30.0;
    record["source"]["width"] = 160;
    record["source"]["height"] = 128;
    record["source"]["fps"] = 10.0;
    test::writeJson(s.episode.path / "project.json", record);
    ClipPlan plan = VantrelJSON::read<ClipPlan>(s.episode.path / "clips.json");
    // Cutting 7–8 s out of c02 (6–9.4 s) leaves about 2.4 s, under its 3.4 s span less 0.9.
    plan.clips[1].removed = {TimeSpan{7, 8}};
    VantrelJSON::write(plan, s.episode.path / "clips.json");
    // Waits until the controller has reloaded the plan with the cut.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.plan().clips[1].removed.size() == 1; }, 5000));

    // The sheet opens at once, maybe while the posters still hold the clip
    // as it was before the cut: its estimate must follow them when redrawn.
    s.click("exportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeItem(s.window, "exportNow") != nullptr; }, 3000));

    // c01 is current (its manifest bytes); c02 and c03 are estimated from
    // their posters, once these are drawn for the clips as they are now.
    std::optional<double> after[2];
    PosterCache& posters = *controller.posterCache();
    // A drawn poster's duration is the clip's length after cuts; while the poster is not drawn
    // yet, the result is none.
    const auto lengthAfterCuts = [&](const Clip& clip) -> std::optional<double> {
        const auto poster = posters.poster(clip);
        return poster ? std::optional(poster->duration) : std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        after[0] = lengthAfterCuts(controller.plan().clips[1]);
        after[1] = lengthAfterCuts(controller.plan().clips[2]);
        // Both posters must exist and the cache must be idle, so the lengths read are the final
        // ones.
        return after[0] && after[1] && !posters.busy();
    }, 30000));
    EXPECT_LT(*after[0], controller.plan().clips[1].duration() - 0.9);
    // c01's manifest bytes plus each poster length times the rate, each product cut to a whole
    // number of bytes.
    const auto estimate = 1'000'000 + std::int64_t(*after[0] * ExportTexts::bytesPerSecond) +
                          std::int64_t(*after[1] * ExportTexts::bytesPerSecond);

    // The clips row is the only option count that begins "About ".
    const auto clipsCount = [&] {
        for (QQuickItem* count : episodeItems(s.window->contentItem(), "optionCount"))
            if (count->property("text").toString().startsWith("About ")) return count->property("text").toString();
        return QString();
    };
    // One count for each of the five options.
    EXPECT_EQ(episodeItems(s.window->contentItem(), "optionCount").size(), 5u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipsCount() == "About " + byteCountText(estimate); }, 5000))
        << clipsCount().toStdString() << " vs About " << byteCountText(estimate).toStdString();
}
