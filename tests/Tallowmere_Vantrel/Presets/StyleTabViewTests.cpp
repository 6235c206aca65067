// The episode's Style tab over a generated episode with a real recorded
// source: its card, rows and notes grabbed to PNG; the row buttons that ask
// the episode screen for the sample clip on a tool; "Reset to", "Save as
// preset", and the apply-preset sheet, whose posters are drawn from a real
// frame and whose apply rewrites style.json and clips.json.

#include "StyleEpisode.h"

#include "App/AppModel.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Presets/PresetStore.h"
#include "Presets/StylePoster.h"
#include "Presets/StyleSample.h"
#include "StyleForm/StylePreview.h"
#include "StyleTab/StyleTabState.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::childNamed;
using vantrel::test::qpath;
namespace fs = std::filesystem;

namespace {

// The patch sets only the caption highlight colour, which is enough to count as a clip's own
// style. Tests compare clips against a fresh copy of it to see whether own styles survive an apply
// or a reset.
StylePatch ownHighlight() {
    StylePatch patch;
    patch.captionHighlightColor = "#4DA3FF";
    return patch;
}

// "Talk": three clips over Megamind, c01 and c02 rendered, c01 with a style
// of its own, and an episode style that moved from bold in its captions and
// its hook.
struct StyledEpisode {
    // Members are destroyed in reverse order of declaration, so the engine and the model go before
    // place and the episode folder under it.
    test::ModelPlace place;
    fs::path folder;
    std::unique_ptr<AppModel> model;
    // A raw pointer handed out by the model; the fixture never deletes it and uses it only while
    // the model lives.
    EpisodeController* controller = nullptr;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    // Clearing the sample cache first means an earlier test's samples are not reused for this
    // episode.
    StyledEpisode() {
        StyleSample::clearCache();
        folder = test::writeStyleEpisode(place.root(), "Talk", "2026-03-01T10:00:00Z",
                                         {{"c01", 80}, {"c02", 60}, {"c03", 40}});
        // project.json is read back and rewritten whole, so only the plan step's state changes.
        nlohmann::json record = nlohmann::json::parse(test::readFile(folder / "project.json"));
        record["steps"]["plan"] = test::stepState("done"); // opening starts no planning run
        test::writeJson(folder / "project.json", record);
        test::writeFile(folder / "analysis.json", "{}");
        const ProjectFolder project(folder);
        ClipPlan plan = project.loadClips();
        // c01 and c02 are marked rendered so the reset and apply tests can see them go back to
        // planned; c01 also gets a style of its own.
        plan.clips[0].status = ClipStatus::rendered;
        plan.clips[0].style = ownHighlight();
        plan.clips[1].status = ClipStatus::rendered;
        project.save(plan);
        // Only the caption text colour and the hook font move away from bold, which gives exactly
        // the two changed groups "captions and the hook" that the view tests expect.
        Style style = Preset::bold().style;
        style.captions.textColor = "#FFD23F";
        style.hook.font = "DejaVu Sans Bold";
        project.save(style);

        model = place.makeModel();
        model->setSetupComplete(true);
        controller = model->controller(qpath(folder));
        // EXPECT rather than ASSERT, since an ASSERT in a constructor cannot stop it; the episode
        // is built even if the transcript read times out.
        EXPECT_TRUE(test::waitFor([&] { return !controller->isReadingTranscript(); }));
    }
    // The view is dropped first, so no QML item is left while poster and preview draws are
    // awaited; the sample cache is cleared last so the next test starts empty.
    ~StyledEpisode() {
        view.reset();
        StylePoster::waitForDraws();
        StylePreview::waitForDraws();
        StyleSample::clearCache();
    }
    // appModel and controller are passed as initial properties, so they are set before the QML
    // root is built. A failing ASSERT here returns only from show, not from the test.
    void show() {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1100, 860);
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(model.get())},
                                    {"controller", QVariant::fromValue<QObject*>(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/style/StyleTab.qml")));
        // The first QML error is streamed into the failure, so a load failure names its cause.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Depth-first search from the content item that returns the first visible item with the given
    // objectName. Hidden items never match, so tests check that a sheet or a button is gone by
    // getting nullptr.
    QQuickItem* item(const QString& name) const {
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->isVisible() && at->objectName() == name) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child)) return found;
            return nullptr;
        };
        return walk(view->contentItem());
    }
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // The click lands on the item's centre, mapped into scene coordinates because QTest clicks in
    // window coordinates.
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Unlike item, this walk does not stop at the first match; it collects every visible
    // StylePoster in the tree.
    QList<StylePoster*> posters() const {
        QList<StylePoster*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (auto* poster = qobject_cast<StylePoster*>(at); poster && poster->isVisible()) found << poster;
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(view->contentItem());
        return found;
    }
    // The grab is always saved into the test folder, and a failed save fails the call; when
    // VANTREL_KEEP_GRABS is set, a second copy goes to that directory.
    void keep(const QString& name) {
        const QImage grab = view->grabWindow();
        ASSERT_TRUE(grab.save(qpath(place.folder / name.toStdString())));
        if (!qEnvironmentVariableIsEmpty("VANTREL_KEEP_GRABS"))
            grab.save(qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
    }
    // Both helpers read the files fresh from disk on each call, so tests check what was written,
    // not the controller's memory.
    ClipPlan storedPlan() const { return ProjectFolder(folder).loadClips(); }
    Style storedStyle() const { return ProjectFolder(folder).loadStyle(); }
};

} // namespace

TEST(StyleTabView, ShowsThePresetTheChangesTheRowsAndTheNotes) {
    StyledEpisode episode;
    episode.show();
    EXPECT_EQ(episode.text("startedFrom"), "Started from Bold");
    EXPECT_EQ(episode.text("changeLine"), "2 changes since: captions and the hook");
    EXPECT_EQ(episode.text("resetToPreset"), "Reset to Bold");
    // The switcher starts on the first clip, the one with its own style, which ownStyleNote names
    // as clip 1.
    EXPECT_EQ(episode.text("sampleLabel"), "Sample: clip 1");
    EXPECT_EQ(episode.text("clipsNote"),
              "Changes here apply to all 3 clips. To change one clip only, open it and choose This clip.");
    EXPECT_EQ(episode.text("ownStyleNote"), "Clip 1 has its own style, which stays as it is.");
    EXPECT_EQ(episode.text("open_brand"), "Add logo");
    EXPECT_EQ(episode.text("open_captions"), "Edit");
    ASSERT_NE(episode.item("row_layout"), nullptr);
    EXPECT_EQ(episode.item("row_layout")->property("detail").toString(), "9:16 · Auto (follows the speaker)");
    // The card may appear only after loading, so the test waits up to 5000 ms for it before
    // grabbing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("sampleCard") != nullptr; }, 5000));
    QTest::qWait(100);
    episode.keep("style-tab.png");

    // A row's button asks the episode screen for the shown sample on its tool.
    episode.click("nextSample");
    EXPECT_EQ(episode.text("sampleLabel"), "Sample: clip 2");
    // The expected id is taken from the controller's display order, the same order the switcher
    // counts in.
    const QString second = QString::fromStdString(episode.controller->orderedClips()[1].id);
    episode.click("open_hook");
    // The hook row's button asks for the shown sample, clip 2, together with the hook tool.
    EXPECT_EQ(episode.controller->requestedClipText(), second);
    ASSERT_TRUE(episode.controller->requestedTool().has_value());
    EXPECT_EQ(*episode.controller->requestedTool(), EditorTool::hook);
}

// A style.json that no longer decodes is named on the tab with where it
// breaks, while the last good style stays shown.
TEST(StyleTabView, AStyleFileThatNoLongerDecodesIsNamedWithWhereItBreaks) {
    StyledEpisode episode;
    episode.show();
    EXPECT_EQ(episode.item("styleDocumentProblem"), nullptr);
    const std::string good = test::readFile(episode.folder / "style.json");
    nlohmann::json broken = nlohmann::json::parse(good);
    // Captions becomes a number instead of an object, so decoding breaks at $.captions while the
    // file stays valid JSON.
    broken["captions"] = 7;
    test::writeFile(episode.folder / "style.json", broken.dump(2));
    episode.controller->reload();
    // processEvents lets the tab take in the reload before it is read.
    QCoreApplication::processEvents();
    ASSERT_NE(episode.item("styleDocumentProblem"), nullptr);
    const QString text = episode.text("styleDocumentProblem");
    EXPECT_TRUE(text.startsWith("style.json couldn't be read at $.captions")) << text.toStdString();
    // The change line still counts against the last good style rather than being cleared.
    EXPECT_EQ(episode.text("changeLine"), "2 changes since: captions and the hook");

    // Writing back the original text and reloading removes the problem line.
    test::writeFile(episode.folder / "style.json", good);
    episode.controller->reload();
    QCoreApplication::processEvents();
    EXPECT_EQ(episode.item("styleDocumentProblem"), nullptr);
}

TEST(StyleTabView, ResetPutsThePresetStyleBackAndRendersGoStale) {
    StyledEpisode episode;
    episode.show();
    episode.click("resetToPreset");
    // The reset is awaited through the change line, up to 3000 ms, before the files are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.text("changeLine") == "No changes since you imported"; }, 3000));
    EXPECT_EQ(episode.storedStyle(), Preset::bold().style);
    // With nothing left to reset, the reset button is gone.
    EXPECT_EQ(episode.item("resetToPreset"), nullptr);
    const ClipPlan plan = episode.storedPlan();
    // Every clip goes back to planned, including c01 and c02, which were rendered.
    for (const Clip& clip : plan.clips) EXPECT_EQ(clip.status, ClipStatus::planned) << clip.id;
    // The clips' own styles and the plan's preset stay.
    EXPECT_EQ(plan.clips[0].style, ownHighlight());
    EXPECT_EQ(plan.preset, "bold");
}

TEST(StyleTabView, SaveAsPresetStoresTheLookUnderTheTypedNameOrTheTitle) {
    StyledEpisode episode;
    episode.show();
    PresetStore* store = episode.model->presets();
    const struct {
        QString typed;
        std::string name;
    } cases[] = {{"  Yellow talk ", "Yellow talk"}, {"", "Talk"}};
    for (const auto& c : cases) {
        episode.click("saveAsPreset");
        ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("presetNameField") != nullptr; }, 2000));
        episode.item("presetNameField")->setProperty("text", c.typed);
        episode.click("savePresetButton");
        // The name field going away means the save sheet closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("presetNameField") == nullptr; }, 2000));
        ASSERT_FALSE(store->userPresets().empty());
        // The second loop finds its "Talk" preset at front(), so the newest saved preset comes
        // first.
        const Preset& saved = store->userPresets().front();
        EXPECT_EQ(saved.name, c.name);
        EXPECT_EQ(saved.style, episode.controller->style());
        // The summary is the captions line of the saved style.
        EXPECT_EQ(saved.summary, "Bold · Large · Middle · spoken word highlighted");
        EXPECT_FALSE(saved.builtIn);
        EXPECT_EQ(saved.id.size(), 8u);
    }
    // Saving the same look twice gives two presets, one per case.
    EXPECT_EQ(store->userPresets().size(), 2u);
    // The episode still started from bold.
    EXPECT_EQ(episode.text("startedFrom"), "Started from Bold");
    EXPECT_EQ(episode.storedPlan().preset, "bold");
}

// The user's preset is saved before show, so the apply sheet lists it from the start.
TEST(StyleTabView, ApplyingAPresetRewritesStyleAndClips) {
    StyledEpisode episode;
    {
        Preset mine = Preset::minimal();
        mine.id = "feed0001";
        mine.name = "Quiet";
        mine.builtIn = false;
        episode.model->presets()->save(mine);
    }
    episode.show();
    const Style before = episode.storedStyle();
    episode.click("useAnotherPreset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("usePreset") != nullptr; }, 3000));

    // Nothing picked: a message and no file touched.
    episode.click("usePreset");
    EXPECT_EQ(episode.text("applyMessage"), "Pick a preset first.");
    // The stored style is compared with the copy read before the sheet opened.
    EXPECT_EQ(episode.storedStyle(), before);
    EXPECT_EQ(episode.item("applyBanner"), nullptr);

    // The user's preset first, then the starters; bold is in use. Every card shows a real frame.
    for (const char* card : {"applyCard_feed0001", "applyCard_clean", "applyCard_bold"})
        ASSERT_NE(episode.item(card), nullptr) << card;
    // The user's card is labelled "Yours" and the starters "Starter"; only bold, the preset in
    // use, shows its badge.
    EXPECT_EQ(childNamed(episode.item("applyCard_feed0001"), "presetMeta")->property("text").toString(), "Yours");
    EXPECT_EQ(childNamed(episode.item("applyCard_clean"), "presetMeta")->property("text").toString(), "Starter");
    EXPECT_TRUE(childNamed(episode.item("applyCard_bold"), "badge")->isVisible());
    EXPECT_FALSE(childNamed(episode.item("applyCard_clean"), "badge")->isVisible());
    QList<StylePoster*> posters;
    // Waits up to 60 s for exactly four visible posters, each holding a drawn image, and reports
    // how many were found.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            posters = episode.posters();
            return posters.size() == 4 &&
                   std::all_of(posters.begin(), posters.end(), [](StylePoster* p) { return p->hasImage(); });
        },
        60000)) << posters.size() << " posters";
    EXPECT_EQ(episode.item("mockUp"), nullptr);

    // Picking a card shows the banner and removes the earlier "Pick a preset first." message.
    episode.click("applyCard_clean");
    ASSERT_NE(episode.item("applyBanner"), nullptr);
    EXPECT_EQ(episode.item("applyBanner")->property("title").toString(),
              "Every clip gets the Clean captions, hook, logo, layout and clean up");
    EXPECT_EQ(episode.item("applyBanner")->property("text").toString(),
              "Your changes to this episode's style are replaced.");
    EXPECT_EQ(episode.item("applyMessage"), nullptr);
    // A picked card's name shows whole.
    EXPECT_FALSE(childNamed(episode.item("applyCard_clean"), "presetName")->property("truncated").toBool());
    QTest::qWait(300); // the sheet's entrance
    episode.keep("style-tab-apply.png");

    episode.click("keepOwnStyles"); // off: the clips' own styles go
    episode.click("usePreset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("usePreset") == nullptr; }, 3000));
    // The stored style becomes exactly the clean preset's style, and the plan's preset becomes
    // "clean".
    EXPECT_EQ(episode.storedStyle(), Preset::clean().style);
    const ClipPlan plan = episode.storedPlan();
    EXPECT_EQ(plan.preset, "clean");
    for (const Clip& clip : plan.clips) {
        EXPECT_EQ(clip.status, ClipStatus::planned) << clip.id;
        EXPECT_FALSE(clip.style.has_value()) << clip.id;
        EXPECT_EQ(clip.hook, "We turned off the tablet") << clip.id; // nothing else of a clip changes
    }
    // After the apply, the tab counts changes against the newly applied preset.
    EXPECT_EQ(episode.text("startedFrom"), "Started from Clean");
    EXPECT_EQ(episode.text("changeLine"), "No changes since you imported");
    // Applying counts no episode for the preset.
    EXPECT_EQ(episode.model->presets()->preset("feed0001")->episodesStarted, 0);
}

// Applying bold, which is already in use, still rewrites the style and sets every clip back to
// planned; with keepOwnStyles left as it is, c01 keeps its highlight and c02 gets none.
TEST(StyleTabView, ApplyingKeepsTheClipsOwnStylesByDefault) {
    StyledEpisode episode;
    episode.show();
    // The preset in use still applies: the style goes back to it and renders go stale.
    episode.click("useAnotherPreset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("usePreset") != nullptr; }, 3000));
    episode.click("applyCard_bold");
    episode.click("usePreset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.item("usePreset") == nullptr; }, 3000));
    EXPECT_EQ(episode.storedStyle(), Preset::bold().style);
    const ClipPlan plan = episode.storedPlan();
    EXPECT_EQ(plan.clips[0].style, ownHighlight());
    EXPECT_FALSE(plan.clips[1].style.has_value());
    for (const Clip& clip : plan.clips) EXPECT_EQ(clip.status, ClipStatus::planned) << clip.id;
}

TEST(StyleTabView, AnEpisodeWithoutClipsShowsThePlaceholderAndOpensNothing) {
    StyledEpisode episode;
    // The clips are emptied and the preset is set to an id no preset has, through the controller,
    // so the open tab sees the change.
    ProjectFolder project(episode.folder);
    ClipPlan plan = project.loadClips();
    plan.clips.clear();
    plan.preset = "gone";
    ASSERT_TRUE(episode.controller->changeClips([&](ClipPlan& stored) {
        stored = plan;
        return true;
    }));
    episode.show();
    EXPECT_NE(episode.item("noClips"), nullptr);
    EXPECT_EQ(episode.item("sampleSwitcher"), nullptr);
    // With an unknown preset the tab falls back to "a preset", and since there is nothing to reset
    // to, the reset button is gone.
    EXPECT_EQ(episode.text("startedFrom"), "Started from a preset");
    EXPECT_EQ(episode.text("changeLine"), "No changes since you imported");
    EXPECT_EQ(episode.item("resetToPreset"), nullptr);
    EXPECT_TRUE(episode.text("clipsNote").startsWith("Changes here apply to all 0 clips."));
    // With no clips, a row's button requests nothing: the clip text stays empty and no tool is
    // set.
    episode.click("open_captions");
    EXPECT_EQ(episode.controller->requestedClipText(), "");
    EXPECT_FALSE(episode.controller->requestedTool().has_value());
    episode.keep("style-tab-empty.png");
}
