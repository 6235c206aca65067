// The set-up sheet over real episode folders: its first fill, the refusals
// and "Get clips", "Try again", the source card's texts, the filmstrip's
// stills, and the whole sheet in the main window from a dropped video to
// planning.

#include "MainWindowLoader.h"
#include "PipelineFixtures.h"
#include "Pipeline/EpisodeController.h"
#include "Setup/SetupSheet.h"
#include "Setup/StillStrip.h"

#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using test::qpath;
namespace fs = std::filesystem;

// Sign-in answers without asking any installed tool.
SignInCheck answering(std::map<AgentKind, AgentSignIn> answers) {
    // The returned check copies the map and answers inside the call itself, before it returns;
    // `at` throws for an agent kind that has no entry, so each map passed here lists every agent
    // the sheet will ask about.
    return [answers](AgentKind kind, std::function<void(AgentSignIn)> done) { done(answers.at(kind)); };
}

struct SheetPlace {
    test::ModelPlace place;
    // Members are set up in the order they are declared, so `place` must stay above `model` and
    // `path`, which both read from it.
    std::unique_ptr<AppModel> model = place.makeModel();
    // The episode folder the sheet works on; its name, "Talk", is the title the sheet shows when
    // it has nothing better.
    fs::path path = place.root() / "Talk";
    // Declared last, so it is destroyed first, before the model and the controller it points at.
    SetupSheet sheet;

    // A new import of a 3-s, 640 × 360 video; `record` adds project.json.
    explicit SheetPlace(bool record = true) {
        if (record) {
            auto json = test::projectRecord("Talk", {{"transcribe", "pending"}});
            // With 10 to 90 s stored, the first fill shows length chips {1, 2, 3}; with no record
            // at all it shows {2, 3}.
            json["plan"]["min_length"] = 10;
            json["plan"]["max_length"] = 90;
            // A stretch inside the 3-s video, so the sheet's first `from` and `to` are 0.5 and 2.5
            // rather than the whole length.
            json["plan"]["timeframe"] = {{"start", 0.5}, {"end", 2.5}};
            json["plan"]["layout"] = "split";
            json["agent"] = "codex";
            test::writeJson(path / "project.json", json);
        }
        // Makes the folder when there is no record; if the record was already written into it,
        // this call does nothing.
        fs::create_directories(path);
        // The preset the sheet shows, "clean", comes from this plan file, not from project.json.
        VantrelJSON::write(ClipPlan{1, "clean", {}, {}}, path / "clips.json");
        // The marker of an episode still waiting on its set-up; a refused "Get clips" must leave
        // it in place and an accepted one must remove it.
        test::writeFile(path / ".awaiting-setup", "");
        test::writeScenario(path, "transcribe", "sleep 0.5");
    }
    EpisodeController& open() {
        EpisodeController& opened = *model->controller(qpath(path));
        // Waits for the transcript read to end before the sheet is wired up, so the first fill
        // doesn't race it; a timeout is recorded as a failure but the test goes on.
        EXPECT_TRUE(test::waitFor([&] { return !opened.isReadingTranscript(); }));
        // The app model goes in before the controller, the order every sheet in this file is given
        // them.
        sheet.setAppModel(model.get());
        sheet.setController(&opened);
        return opened;
    }
    // Puts the chosen answers in place and refreshes the agents, so the sheet's refusals and agent
    // list read them; the ASSERT only ends this helper, not the test that called it.
    void signIn(std::map<AgentKind, AgentSignIn> answers) {
        model->setSignInCheck(answering(std::move(answers)));
        bool done = false;
        model->refreshAgents([&] { done = true; });
        ASSERT_TRUE(test::waitFor([&] { return done; }));
    }
    ProjectInfo storedInfo() const { return VantrelJSON::read<ProjectInfo>(path / "project.json"); }
};

// `load` fills the sheet only on its first call; a second call, as when the sheet is shown again,
// must keep what the user typed.
TEST(SetupSheet, FillsOnceFromTheEpisodeAndKeepsTheUsersEdits) {
    SheetPlace place;
    place.open();
    place.sheet.load();
    EXPECT_TRUE(place.sheet.loaded());
    EXPECT_EQ(place.sheet.title(), "Talk");
    EXPECT_EQ(place.sheet.presetID(), "clean");
    EXPECT_EQ(place.sheet.lengthList(), (QVariantList{1, 2, 3}));
    EXPECT_EQ(place.sheet.layoutRaw(), "split");
    EXPECT_EQ(place.sheet.agentRaw(), "codex");
    EXPECT_EQ(place.sheet.from(), 0.5);
    EXPECT_EQ(place.sheet.to(), 2.5);

    place.sheet.setTitle("Edited");
    place.sheet.toggleLength(0);
    place.sheet.load(); // shown again
    EXPECT_EQ(place.sheet.title(), "Edited");
    // Toggling chip 0 while {1, 2, 3} is chosen leaves only {0}, and the edit outlives the second
    // `load`.
    EXPECT_EQ(place.sheet.lengthList(), (QVariantList{0}));
}

// The edits are kept on the episode's controller as a draft, so a fresh sheet over the same
// controller starts from them and not from project.json.
TEST(SetupSheet, ASheetMadeAgainForTheEpisodeShowsTheChoicesLeftOnIt) {
    SheetPlace place;
    EpisodeController& open = place.open();
    place.sheet.load();
    place.sheet.setTitle("Edited");
    place.sheet.toggleLength(0);
    place.sheet.setLayoutRaw("fill");
    place.sheet.chooseAgent("claude");
    place.sheet.setFrom(1);
    place.sheet.setTo(2);

    // The user went to the library and came back: a new sheet over the same episode.
    SetupSheet again;
    again.setAppModel(place.model.get());
    again.setController(&open);
    again.load();
    EXPECT_EQ(again.title(), "Edited");
    EXPECT_EQ(again.lengthList(), (QVariantList{0}));
    EXPECT_EQ(again.layoutRaw(), "fill");
    EXPECT_EQ(again.agentRaw(), "claude");
    EXPECT_EQ(again.from(), 1);
    EXPECT_EQ(again.to(), 2);

    // Set-up done, nothing is kept for a later sheet.
    place.signIn({{AgentKind::claude, AgentSignIn::signedIn()}, {AgentKind::codex, AgentSignIn::signedIn()}});
    again.getClips();
    EXPECT_FALSE(open.awaitingSetup());
    // Once set-up ends, the draft is dropped, so a later sheet would fill from the stored record
    // again.
    EXPECT_EQ(open.setupDraft(), nullptr);
}

// With no project.json, the title comes from the folder name, the lengths from the {2, 3} default,
// the range end is 0, and every source field is empty.
TEST(SetupSheet, WithoutAProjectRecordFallsBackToTheFolder) {
    SheetPlace place(false);
    place.open();
    place.sheet.load();
    EXPECT_EQ(place.sheet.title(), "Talk");
    EXPECT_EQ(place.sheet.lengthList(), (QVariantList{2, 3}));
    EXPECT_EQ(place.sheet.to(), 0);
    EXPECT_EQ(place.sheet.sourceUrl(), QUrl());
    EXPECT_EQ(place.sheet.sourceName(), "");
    EXPECT_EQ(place.sheet.sourceDetails(), "");
    EXPECT_EQ(place.sheet.sourceDuration(), 0);
}

TEST(SetupSheet, AnAgentThatCantRunIsRefusedAndNothingIsWritten) {
    SheetPlace place;
    EpisodeController& open = place.open();
    place.signIn({{AgentKind::claude, AgentSignIn::signedIn()}, {AgentKind::codex, AgentSignIn::signedOut()}});
    place.sheet.load();
    // The bytes before the refused attempt, so the check below proves the file was not rewritten
    // at all, not just that its values match.
    const std::string before = test::readFile(place.path / "project.json");

    place.sheet.getClips();
    // Codex is signed out, so the refusal names the service it needs and where to sign in; the
    // marker stays and no pipeline starts.
    EXPECT_EQ(place.sheet.message(), "Sign in to ChatGPT first. Settings has a Sign in button.");
    EXPECT_EQ(test::readFile(place.path / "project.json"), before);
    EXPECT_TRUE(open.awaitingSetup());
    EXPECT_TRUE(fs::exists(place.path / ".awaiting-setup"));
    EXPECT_FALSE(open.isPipelineRunning());

    // The menu lists both agents, each titled with its sign-in state from the answers above.
    const QVariantList items = place.sheet.agentItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toMap()["title"].toString(), QString::fromUtf8("Claude Code · Connected"));
    EXPECT_EQ(items[1].toMap()["title"].toString(), QString::fromUtf8("Codex · Signed out"));

    // Another agent clears the refusal; "Get clips" then goes ahead.
    place.sheet.chooseAgent("claude");
    EXPECT_EQ(place.sheet.message(), "");
    // Choosing another agent clears the refusal and changes the privacy line to name the new
    // agent.
    EXPECT_EQ(place.sheet.privacyLine(), "Only the transcript text goes to Claude Code.");
    place.sheet.toggleLength(0);
    place.sheet.setLayoutRaw("auto");
    place.sheet.setFrom(0);
    // 0 to 3 s covers the whole 3-s video, so no timeframe is stored; "auto" likewise stores no
    // layout.
    place.sheet.setTo(3);
    place.sheet.getClips();
    EXPECT_FALSE(open.awaitingSetup());
    const ProjectInfo stored = place.storedInfo();
    EXPECT_EQ(stored.agent, "claude");
    // The lengths here are {0}, as in the first test, and {0} is stored as 15 to 90 s.
    EXPECT_EQ(stored.plan.minLength, 15);
    EXPECT_EQ(stored.plan.maxLength, 90);
    EXPECT_FALSE(stored.plan.timeframe); // the whole 3-s video
    EXPECT_FALSE(stored.plan.layout);
    EXPECT_TRUE(open.isPipelineRunning());
    // Lets the started pipeline finish, so the test doesn't end while it is still running.
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
}

TEST(SetupSheet, TheStatusFollowsTheTranscriptionAndTryAgainStartsOver) {
    SheetPlace place;
    EpisodeController& open = place.open();
    // The first scenario is still sleeping, so the transcription is under way and no progress has
    // come in.
    EXPECT_EQ(place.sheet.transcription(), "transcribing");
    EXPECT_EQ(place.sheet.transcribingText(), "Transcribing 0%");

    // The new scenario fails with a message on standard error; the sheet's problem then reads
    // "Transcription stopped: " plus the text after "Error: ".
    test::writeScenario(place.path, "transcribe", "printf 'Error: No sound\\n' >&2; exit 1");
    open.startPipeline();
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
    EXPECT_EQ(place.sheet.transcription(), "stopped");
    EXPECT_EQ(place.sheet.problem(), "Transcription stopped: No sound");

    VantrelJSON::write(test::timedTranscript(10), place.path / "made.json");
    // The scenario's second argument is the episode folder, since `made.json` was written there,
    // so the copy plays the part of a transcription that succeeds.
    test::writeScenario(place.path, "transcribe", "cp \"$2/made.json\" \"$2/transcript.json\"");
    QSignalSpy told(&place.sheet, &SetupSheet::episodeChanged);
    // "Try again" clears the problem at once and restarts the pipeline; the spy shows the sheet
    // told its view the episode changed.
    place.sheet.tryAgain();
    EXPECT_EQ(place.sheet.problem(), "");
    EXPECT_GE(told.count(), 1);
    ASSERT_TRUE(test::waitFor([&] { return !open.isPipelineRunning(); }));
    EXPECT_EQ(place.sheet.transcription(), "transcribed");
    // The source card counts the speakers once the transcript is in.
    EXPECT_TRUE(place.sheet.sourceDetails().endsWith(QString::fromUtf8(" · 2 speakers")))
        << place.sheet.sourceDetails().toStdString();
}

TEST(SetupSheet, TheDetailLineMeasuresTheSourceFileThroughLinks) {
    SheetPlace place;
    place.open();
    // The folder has no source.mp4 yet, so the size part of the line reads "Zero KB" while the
    // size and frame rate still show.
    EXPECT_EQ(place.sheet.sourceDetails(), QString::fromUtf8("640 × 360 · 30 fps · Zero KB")); // missing file
    test::writeFile(place.place.folder / "elsewhere.mp4", std::string(12'000, 'x'));
    fs::create_symlink(place.place.folder / "elsewhere.mp4", place.path / "source.mp4");
    // The size is read through the symbolic link, giving the target's 12,000 bytes, shown as "12
    // KB".
    EXPECT_EQ(place.sheet.sourceFileSize(), 12'000);
    EXPECT_EQ(place.sheet.sourceDetails(), QString::fromUtf8("640 × 360 · 30 fps · 12 KB"));
    // The name shown is "Talk.mp4", though the link is called source.mp4 and its target
    // elsewhere.mp4.
    EXPECT_EQ(place.sheet.sourceName(), "Talk.mp4");
    EXPECT_EQ(place.sheet.sourceUrl(), QUrl::fromLocalFile(qpath(place.path / "source.mp4")));
}

// --- The views ------------------------------------------------------------------

QQuickItem* sheetItem(QQuickItem* root, const QString& name) {
    // Depth first, returning the first visible item with that name, or null if there is none;
    // std::function lets the lambda call itself.
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == name && item->isVisible()) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = walk(child)) return found;
        return nullptr;
    };
    return walk(root);
}

void clickCentre(QQuickWindow* window, QQuickItem* item) {
    // A failed ASSERT here only leaves this helper; the calling test goes on, so its later steps
    // still run.
    ASSERT_NE(item, nullptr);
    // The centre in window coordinates, which is what `mouseClick` on the window expects.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

TEST(SetupStrip, StillsFillTheTilesAndANewStretchReplacesThem) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Made through QML so the strip gets its size and six tiles as a screen would give them;
    // before any video no still is loaded.
    component.setData("import Vantrel\nStillStrip { width: 240; height: 40; count: 6 }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto* strip = qobject_cast<StillStrip*>(made.get());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->framesLoaded(), 0);

    // The duration is set before the URL, so the first load already knows the stretch its six
    // stills are spread over.
    strip->setDuration(3);
    strip->setUrl(QUrl::fromLocalFile(qpath(test::media("video-30.mp4"))));
    ASSERT_TRUE(test::waitFor([&] { return !strip->loading(); }, 30000));
    EXPECT_EQ(strip->framesLoaded(), 6);

    // A new end within the same tenth starts nothing; a new stretch starts over.
    strip->setEnd(3.04);
    EXPECT_FALSE(strip->loading());
    strip->setEnd(1);
    EXPECT_TRUE(strip->loading());
    // The stills from 0 to 3 s stay counted while those for 0 to 1 s load, so the tiles never go
    // blank in between.
    EXPECT_EQ(strip->framesLoaded(), 6); // the older stills stay until replaced
    ASSERT_TRUE(test::waitFor([&] { return !strip->loading(); }, 30000));

    // A file that isn't a video leaves the placeholders (made here, not by QML).
    StillStrip broken;
    broken.setCount(3);
    broken.setDuration(10);
    // A fixture that is not a video: loading ends with no still, and the placeholders stay.
    broken.setUrl(QUrl::fromLocalFile(qpath(test::sourceFile("Tallowmere_Vantrel/fixtures/stand-in-engine"))));
    ASSERT_TRUE(test::waitFor([&] { return !broken.loading(); }, 30000));
    EXPECT_EQ(broken.framesLoaded(), 0);
}

TEST(SetupScreen, ADroppedVideoOpensTheSheetAndGetClipsStartsThePipeline) {
    test::ModelPlace place;
    auto model = place.makeModel();
    model->setSetupComplete(true);
    // Codex reports not installed, which gives the inline refusal near the end of this test.
    model->setSignInCheck(answering({{AgentKind::claude, AgentSignIn::signedIn()},
                                     {AgentKind::codex, AgentSignIn::notInstalled()}}));
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* root = window->contentItem();

    // The generated video dropped on the library.
    QQuickItem* library = sheetItem(root, "libraryView");
    ASSERT_NE(library, nullptr);
    const auto videos = place.folder / "drops";
    fs::create_directories(videos);
    // A copy with a spaced name, from which the sheet's title "Weekly chat" is taken.
    fs::copy_file(test::media("video-30.mp4"), videos / "Weekly chat.mp4");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(qpath(videos / "Weekly chat.mp4"))});
    const QPoint at = library->mapToScene(QPointF(library->width() / 2, library->height() / 2)).toPoint();
    // Enter, move and drop are sent in the order a real drag sends them over the library's centre.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);

    QQuickItem* sheetView = nullptr;
    // The wait stores the found view as it goes; if none appears, the episode's problem text is
    // printed to explain why.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheetView = sheetItem(root, "importSetupView")) != nullptr; }, 30000))
        << model->episodeProblemText().toStdString();
    auto* sheet = sheetView->property("sheet").value<SetupSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Weekly chat");
    EXPECT_NEAR(sheet->sourceDuration(), 3, 0.1);
    auto* controller = qobject_cast<EpisodeController*>(sheet->controllerObject());
    ASSERT_NE(controller, nullptr);
    const fs::path folder = controller->folder().toStdString();

    // Every section is on screen, the texts from files as plain text.
    for (const char* name : {"sourceCard", "sourceStill", "rangeCard", "filmstrip", "rangeSlider", "titleField",
                             "presetSelect", "lengthChips", "layoutSegments", "agentMenu", "privacyLine", "getClips"})
        EXPECT_NE(sheetItem(root, name), nullptr) << name;
    for (const char* name : {"sourceName", "sourceDetails", "rangeText", "privacyLine"})
        EXPECT_EQ(sheetItem(root, name)->property("textFormat").toInt(), Qt::PlainText) << name;
    EXPECT_EQ(sheetItem(root, "sourceName")->property("text").toString(), "Weekly chat.mp4");

    // The filmstrip's stills and the transcription's end arrive; then the grab.
    auto* strip = sheetItem(root, "stillStrip");
    ASSERT_NE(strip, nullptr);
    // 24 stills from the 3-s video, with up to a minute allowed for the decoding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->property("framesLoaded").toInt() == 24; }, 60000));
    // The import asks for 30 to 90 s; "Under 30s" joins them, "60s to 90s" leaves.
    EXPECT_EQ(sheet->lengthList(), (QVariantList{2, 3}));
    clickCentre(window, sheetItem(root, "lengthChip1"));
    // Chip 1 joins and chip 3 leaves, so the stored lengths below are 10 to 60 s.
    clickCentre(window, sheetItem(root, "lengthChip3"));
    EXPECT_EQ(sheet->lengthList(), (QVariantList{1, 2}));
    // Starting the range at 1 s stores a timeframe whose start is 1.
    sheet->setFrom(1);
    // A failure shows in the banner, its text as plain text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isPipelineRunning(); }, 30000));
    controller->setProblem(QStringLiteral("Transcription stopped: <b>No sound</b>"));
    QQuickItem* banner = sheetItem(root, "problemBanner");
    ASSERT_NE(banner, nullptr);
    // The tags come back as text, unchanged, since the banner shows plain text.
    EXPECT_EQ(banner->property("text").toString(), "Transcription stopped: <b>No sound</b>");
    EXPECT_NE(sheetItem(root, "stoppedChip"), nullptr);
    // A short pause so the banner is drawn before the window is grabbed.
    QTest::qWait(100);
    const QImage grabbed = window->grabWindow();
    ASSERT_TRUE(grabbed.save(qpath(place.folder / "setup-sheet.png")));
    // When VANTREL_KEEP_GRABS names a folder, a second copy of the grab is saved there.
    if (const char* keep = std::getenv("VANTREL_KEEP_GRABS")) grabbed.save(QString::fromUtf8(keep) + "/setup-sheet.png");

    // "Try again" clears it and starts over.
    clickCentre(window, sheetItem(root, "tryAgain"));
    EXPECT_EQ(controller->problem(), std::nullopt);
    EXPECT_EQ(sheetItem(root, "problemBanner"), nullptr);
    EXPECT_NE(sheetItem(root, "transcribingStatus"), nullptr);

    // Codex isn't installed: refused inline, nothing stored.
    sheet->chooseAgent("codex");
    clickCentre(window, sheetItem(root, "getClips"));
    QQuickItem* refusal = sheetItem(root, "refusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->property("text").toString(),
              "Codex isn't installed on this computer. Install it in Settings, or pick another agent.");
    // The refused click leaves the marker, so set-up is still waiting.
    EXPECT_TRUE(fs::exists(folder / ".awaiting-setup"));

    // With Claude Code the choices are stored, the sheet goes and the pipeline runs.
    sheet->chooseAgent("claude");
    clickCentre(window, sheetItem(root, "getClips"));
    EXPECT_FALSE(fs::exists(folder / ".awaiting-setup"));
    EXPECT_FALSE(controller->awaitingSetup());
    const auto stored = VantrelJSON::read<ProjectInfo>(folder / "project.json");
    EXPECT_EQ(stored.plan.minLength, 10);
    EXPECT_EQ(stored.plan.maxLength, 60);
    ASSERT_TRUE(stored.plan.timeframe);
    EXPECT_EQ(stored.plan.timeframe->start, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetItem(root, "importSetupView") == nullptr; }, 5000));
    EXPECT_NE(sheetItem(root, "episodeScreen"), nullptr);
    // Waits out both the pipeline and the analysis, so nothing is left running when the test ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isPipelineRunning() && !controller->isAnalysing(); }, 30000));
}

} // namespace
} // namespace vantrel
