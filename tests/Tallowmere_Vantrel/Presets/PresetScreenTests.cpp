// The Presets screen on a model with a real episode: cards with posters
// drawn from its frames, the default chooser, the intro banner, deleting
// with confirmation, and the editor that opens from "New preset" and saves
// what the form changes.

#include "StyleEpisode.h"

#include "Presets/PresetStore.h"
#include "Presets/StylePoster.h"
#include "Presets/StyleSample.h"
#include "StyleForm/StylePreview.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::childNamed;
using vantrel::test::qpath;

namespace {

// The model is made only in show(), so a test can first write an episode or presets into the place
// and the model loads them. StyleSample's cache is cleared at the start and end so samples from
// one test never serve another.
struct PresetsScreen {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    PresetsScreen() { StyleSample::clearCache(); }
    // The view goes first, then both drawing types are waited on, and only then is the sample
    // cache cleared. After the destructor body, members are destroyed in reverse order: view,
    // engine, model, then the place and its folder.
    ~PresetsScreen() {
        view.reset();
        StylePoster::waitForDraws();
        StylePreview::waitForDraws();
        StyleSample::clearCache();
    }
    void show() {
        // The engine is a member, so its import path and this view belong to this test alone.
        model = place.makeModel();
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        // A fixed window size keeps layouts and saved grabs comparable between runs.
        view->resize(1048, 900);
        // appModel is given as an initial property, so the QML root has it before its bindings
        // first run.
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(model.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/presets/PresetsView.qml")));
        // On a load failure, the first QML error is shown with the failed assertion.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // From the window's content: dialogs live on its overlay, outside the view's item.
    QQuickItem* item(const QString& name) const { return childNamed(view->contentItem(), name); }
    // Clicks the centre of the named item, mapped into scene coordinates because QTest::mouseClick
    // takes window positions. A missing item fails the assertion with its name.
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Gives "<missing>" when either the parent or the child can't be found, so a failing
    // expectation shows that instead of dereferencing null.
    QString text(const QString& parent, const char* child) const {
        QQuickItem* holder = item(parent);
        if (!holder) return "<missing>";
        QQuickItem* found = childNamed(holder, child);
        return found ? found->property("text").toString() : "<missing>";
    }
    // Delegates of repeaters are found through the item tree, not the object tree.
    QList<StylePoster*> posters() const {
        QList<StylePoster*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (auto* poster = qobject_cast<StylePoster*>(item)) found << poster;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(view->contentItem());
        return found;
    }
    // Copies a grab of the window into the folder named by VANTREL_KEEP_GRABS, only when that
    // variable is set.
    void keep(const QString& name) {
        if (!qEnvironmentVariableIsEmpty("VANTREL_KEEP_GRABS"))
            view->grabWindow().save(qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
    }
};

// A user copy of clean with the given id, name and started count.
Preset mine(const std::string& id, const std::string& name, int started) {
    Preset preset = Preset::clean();
    preset.id = id;
    preset.name = name;
    preset.builtIn = false;
    preset.episodesStarted = started;
    return preset;
}

} // namespace

TEST(PresetsScreen, ShowsPostersDrawnFromTheLatestEpisode) {
    PresetsScreen screen;
    test::writeStyleEpisode(screen.place.root(), "Talk", "2026-03-01T10:00:00Z", {{"c01", 60}});
    {
        // The store is written and destroyed before show(), so the model reads this preset from
        // the file.
        PresetStore store(screen.place.places.applicationSupport);
        store.save(mine("aaaa1111", "Weekly show", 1));
    }
    screen.show();
    // Every card gets a poster of a real frame.
    QList<StylePoster*> posters;
    // Waits up to 60 s until there are four posters, one per card here, and each has drawn an
    // image. On timeout, the message gives how many posters exist and how many are drawn.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            posters = screen.posters();
            return posters.size() == 4 &&
                   std::all_of(posters.begin(), posters.end(), [](StylePoster* p) { return p->hasImage(); });
        },
        60000)) << posters.size() << " posters, "
                 << std::count_if(posters.begin(), posters.end(), [](StylePoster* p) { return p->hasImage(); })
                 << " drawn";
    EXPECT_EQ(screen.item("mockUp"), nullptr);
    // A user card's meta line shows its episode count, while a starter card shows its summary. The
    // badge marks bold, the default when none was set.
    EXPECT_EQ(screen.text("card_aaaa1111", "presetMeta"), "Used by 1 episode");
    EXPECT_EQ(screen.text("card_bold", "presetMeta"), "Big uppercase captions");
    EXPECT_TRUE(screen.item("card_bold")->findChild<QQuickItem*>("badge")->isVisible());
    EXPECT_FALSE(screen.item("card_clean")->findChild<QQuickItem*>("badge")->isVisible());
    EXPECT_TRUE(screen.item("introBanner")->isVisible());
    EXPECT_FALSE(screen.item("edit_bold")->isVisible());
    // A short wait before grabbing the window.
    QTest::qWait(50);
    const QImage grab = screen.view->grabWindow();
    ASSERT_TRUE(grab.save(qpath(screen.place.folder / "presets.png")));
    screen.keep("presets.png");

    // Dismissing the banner hides it and records presetsIntroSeen in the model's defaults.
    screen.click("gotIt");
    EXPECT_FALSE(screen.item("introBanner")->isVisible());
    EXPECT_TRUE(screen.model->defaults().value("presetsIntroSeen").toBool());
}

TEST(PresetsScreen, WithoutAnEpisodeTheCardsShowTheMockUp) {
    PresetsScreen screen;
    screen.show();
    // With no episode there is nothing to draw from: no posters, the mock-up in their place, and
    // the user section hidden while no user preset exists.
    EXPECT_EQ(screen.posters().size(), 0);
    EXPECT_NE(screen.item("mockUp"), nullptr);
    EXPECT_FALSE(screen.item("yourPresetsHead")->isVisible());
    EXPECT_FALSE(screen.item("userGrid")->isVisible());
    screen.keep("presets-mock-up.png");
}

TEST(PresetsScreen, DeletingAsksFirstAndTheDefaultFallsBackToBold) {
    PresetsScreen screen;
    {
        PresetStore store(screen.place.places.applicationSupport);
        // The user preset is made the default, so deleting it must move the default.
        store.save(mine("dddd0000", "Old look", 0));
        store.setDefaultPresetID("dddd0000");
    }
    screen.show();
    EXPECT_TRUE(screen.item("card_dddd0000")->findChild<QQuickItem*>("badge")->isVisible());
    // Setting confirmDelete on the root to an id opens the confirmation. The dialog is looked up
    // again on each poll because it may not exist yet.
    screen.view->rootObject()->setProperty("confirmDelete", "dddd0000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("keepPreset") && screen.item("keepPreset")->isVisible(); }, 2000));
    // "Keep" clears confirmDelete and leaves the preset in the store.
    screen.click("keepPreset");
    QTest::qWait(50);
    EXPECT_EQ(screen.model->presets()->userPresets().size(), 1u);
    EXPECT_EQ(screen.view->rootObject()->property("confirmDelete").toString(), "");

    screen.view->rootObject()->setProperty("confirmDelete", "dddd0000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("deletePreset") && screen.item("deletePreset")->isVisible(); }, 2000));
    // Confirming removes the last user preset. The default falls back to bold and the badge moves
    // to bold's card.
    screen.click("deletePreset");
    QTest::qWait(50);
    EXPECT_TRUE(screen.model->presets()->userPresets().empty());
    EXPECT_EQ(screen.model->presets()->defaultPresetID(), "bold");
    EXPECT_TRUE(screen.item("card_bold")->findChild<QQuickItem*>("badge")->isVisible());
}

TEST(PresetsScreen, NewPresetOpensTheEditorWhoseFormChangesAreSaved) {
    PresetsScreen screen;
    test::writeStyleEpisode(screen.place.root(), "Talk", "2026-03-01T10:00:00Z", {{"c01", 60}});
    screen.show();
    // The default is set to clean so "New preset" copies clean. The result is one user preset
    // named "Clean copy" with clean's style, whose name also shows in the editor bar.
    screen.model->presets()->setDefaultPresetID("clean");
    screen.click("newPreset");
    ASSERT_NE(screen.item("presetEditor"), nullptr);
    ASSERT_EQ(screen.model->presets()->userPresets().size(), 1u);
    const Preset copy = screen.model->presets()->userPresets().front();
    EXPECT_EQ(copy.name, "Clean copy");
    EXPECT_EQ(copy.style, Preset::clean().style);
    EXPECT_EQ(screen.item("editorBar")->property("path").toString(), "Clean copy");

    auto* preview = qobject_cast<StylePreview*>(screen.item("stylePreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->hasImage(); }, 30000));
    const QImage before = preview->image();
    // The delivered count is taken before the click, so the wait below ends only on an image
    // produced after the template change.
    const int delivered = preview->delivered();
    screen.click("tile_karaoke");
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->delivered() > delivered; }, 30000));
    // More than 200 differing pixels shows the karaoke template changed the preview, not just a
    // redraw of the same picture.
    EXPECT_GT(test::differingPixels(before, preview->image()), 200);
    // The form change reaches the store within 5 s, and the file on disk holds it as the first
    // preset's captions template.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.model->presets()->userPresets().front().style.captions.templateKind ==
                     CaptionStyle::Template::karaoke; }, 5000));
    const nlohmann::json file = nlohmann::json::parse(test::readFile(screen.place.folder / "support" / "presets.json"));
    EXPECT_EQ(file["presets"][0]["style"]["captions"]["template"], "karaoke");
    EXPECT_TRUE(screen.item("undoChanges")->isVisible());
    QTest::qWait(50);
    ASSERT_TRUE(screen.view->grabWindow().save(qpath(screen.place.folder / "preset-editor.png")));
    screen.keep("preset-editor.png");

    screen.click("rail_hook");
    EXPECT_EQ(screen.item("toolTitle")->property("text").toString(), "Hook");
    // Done closes the editor, shows the library again, and the new preset has its own card there.
    screen.click("doneButton");
    QTest::qWait(50);
    EXPECT_EQ(screen.item("presetEditor"), nullptr);
    EXPECT_TRUE(screen.item("library")->isVisible());
    EXPECT_NE(screen.item(QStringLiteral("card_") + QString::fromStdString(copy.id)), nullptr);
}

TEST(PresetsScreen, TheEditorsFormStaysInsideItsColumnWithEveryMarkShown) {
    PresetsScreen screen;
    screen.show();
    screen.click("newPreset");
    QQuickItem* form = screen.item("styleForm");
    ASSERT_NE(form, nullptr);
    // The form model is taken from the styleForm item and driven through Qt's meta-object calls,
    // the way QML would call set and pickTemplate.
    QObject* model = form->property("form").value<QObject*>();
    ASSERT_NE(model, nullptr);
    // Every section marked: each header carries "Changed" and "Reset" beside its title.
    const std::pair<const char*, QVariant> changes[] = {
        {"captions.size", "xl"},           {"captions.position", "upper"},
        {"captions.highlight_color", "#3DDC84"}, {"captions.font", "DejaVu Sans Bold"},
        {"captions.text_color", "#FFD23F"}, {"hook.template", "card"},
        {"hook.background_color", "#4DA3FF"}, {"hook.font", "DejaVu Sans Bold"},
        {"hook.duration", 6.5},            {"logo.path", "/tmp/logo.png"},
        {"logo.position", "bottom_left"},  {"layout", "split"},
    };
    // Twelve values across captions, hook, logo and layout, plus a template pick, so that sections
    // under every tool carry a mark.
    for (const auto& [path, value] : changes) QMetaObject::invokeMethod(model, "set", Q_ARG(QString, path), Q_ARG(QVariant, value));
    QMetaObject::invokeMethod(model, "pickTemplate", Q_ARG(QString, "karaoke"));

    QQuickItem* column = screen.item("formColumn");
    ASSERT_NE(column, nullptr);
    // The column's right edge in scene coordinates, measured once and used for every tool.
    const double right = column->mapToScene(QPointF(column->width(), 0)).x();
    for (const char* tool : {"captions", "hook", "layout", "brand", "cleanup"}) {
        screen.click(QStringLiteral("rail_") + tool);
        QTest::qWait(50);
        // Nothing of the form reaches past the column (and under the tool rail).
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // Hidden or zero-sized items are skipped together with their children. The 0.5 px
            // allowance absorbs rounding in the mapped edges.
            if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) return;
            const double edge = item->mapToScene(QPointF(item->width(), 0)).x();
            EXPECT_LE(edge, right + 0.5) << tool << ": " << item->metaObject()->className() << " '"
                                         << item->objectName().toStdString() << "' ends at " << edge
                                         << ", the column at " << right;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(form);
        // Only the captions tool also checks its five section titles for truncation and saves a
        // grab.
        if (std::string(tool) == "captions") {
            // Titles with room beside their mark show whole.
            for (const char* section : {"section_captions.style", "section_captions.highlight", "section_captions.font",
                                        "section_captions.colours", "section_captions.words"}) {
                QQuickItem* title = childNamed(screen.item(section), "sectionTitle");
                ASSERT_NE(title, nullptr) << section;
                EXPECT_FALSE(title->property("truncated").toBool()) << section;
            }
            ASSERT_TRUE(screen.view->grabWindow().save(qpath(screen.place.folder / "preset-editor-marks.png")));
            screen.keep("preset-editor-marks.png");
        }
    }
}
