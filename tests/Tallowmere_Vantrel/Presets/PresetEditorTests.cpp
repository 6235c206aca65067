// The preset editor's working copy: saves after a pause (only the latest
// state), a change still waiting is saved on close, built-in presets are never
// saved, and "Undo changes" puts the whole preset back.

#include "StyleEpisode.h"

#include "Presets/PresetEditorState.h"
#include "Presets/PresetStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Each test gets a model in its own temporary place. The model's preset store is shared with the
// editor, because the constructor binds the editor to that model before any test calls open.
struct EditorRig {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    PresetStore& store = *model->presets();
    PresetEditorState editor;

    EditorRig() { editor.setAppModelObject(model.get()); }
    // True once the editor reports no save pending within test::waitFor's wait. Tests call it to
    // let the pause run out and the scheduled save happen.
    bool saved() {
        return test::waitFor([&] { return !editor.savePending(); });
    }
    // Reads presets.json again through a separate PresetStore on the same support folder, so the
    // result shows what reached the disk rather than the live store's memory. An id not in the
    // file gives a default-constructed Preset.
    Preset stored(const std::string& id) {
        PresetStore fresh(QString::fromStdString((place.folder / "support").string()));
        fresh.load();
        return fresh.preset(QString::fromStdString(id)).value_or(Preset{});
    }
};

} // namespace

// The duplicate of clean is stored with the summary "Boxed sentence case". Opening it schedules
// one save, and that save writes the summary "Clean · M · lower" to the file.
TEST(PresetEditor, OpeningSavesOnceWithTheCaptionsSummary) {
    EditorRig rig;
    const Preset copy = rig.store.duplicate(Preset::clean());
    EXPECT_EQ(rig.stored(copy.id).summary, "Boxed sentence case");
    ASSERT_TRUE(rig.editor.open(QString::fromStdString(copy.id)));
    EXPECT_TRUE(rig.editor.savePending());
    ASSERT_TRUE(rig.saved());
    EXPECT_EQ(rig.stored(copy.id).summary, "Clean \u00B7 M \u00B7 lower");
    EXPECT_EQ(rig.editor.working().summary, "Boxed sentence case"); // the working copy keeps its own
}

TEST(PresetEditor, OnlyTheLatestStateOfABurstIsWritten) {
    EditorRig rig;
    const Preset copy = rig.store.duplicate(Preset::bold());
    rig.editor.open(QString::fromStdString(copy.id));
    ASSERT_TRUE(rig.saved());
    // The spy is attached only after the save from opening has finished, so it counts only the
    // writes caused by the burst below.
    QSignalSpy writes(&rig.store, &PresetStore::presetsChanged);
    rig.editor.form()->set("captions.size", "xl");
    rig.editor.setName("Loud");
    rig.editor.form()->set("captions.size", "s");
    // Right after the three calls nothing has been written yet: the file still holds bold's
    // caption size.
    EXPECT_EQ(rig.stored(copy.id).style.captions.size, Preset::bold().style.captions.size); // not yet
    ASSERT_TRUE(rig.saved());
    // Two size changes and a rename give one presetsChanged. The single write carries the last
    // size "s" and the name "Loud", not the earlier "xl".
    EXPECT_EQ(writes.count(), 1);
    const Preset stored = rig.stored(copy.id);
    EXPECT_EQ(stored.style.captions.size, CaptionStyle::Size::s);
    EXPECT_EQ(stored.name, "Loud");
    // An empty name is stored as empty.
    rig.editor.setName("");
    ASSERT_TRUE(rig.saved());
    EXPECT_EQ(rig.stored(copy.id).name, "");
}

TEST(PresetEditor, ClosingSavesAChangeStillWaiting) {
    EditorRig rig;
    const Preset copy = rig.store.duplicate(Preset::minimal());
    rig.editor.open(QString::fromStdString(copy.id));
    ASSERT_TRUE(rig.saved());
    rig.editor.form()->set("hook.template", "card");
    // close writes the pending hook template at once, so savePending is already false without
    // waiting.
    rig.editor.close();
    EXPECT_FALSE(rig.editor.savePending());
    EXPECT_EQ(rig.stored(copy.id).style.hook.templateKind, HookStyle::Template::card);
    // After closing, nothing more is written.
    rig.editor.form()->set("hook.template", "plain");
    // Waits 400 ms so that any save still scheduled would have had time to run. The file keeps
    // "card", so the change made after close is never written.
    QTest::qWait(400);
    EXPECT_EQ(rig.stored(copy.id).style.hook.templateKind, HookStyle::Template::card);
}

TEST(PresetEditor, BuiltInPresetsAreNeverSaved) {
    EditorRig rig;
    // "clean" is a starter's id, opened straight from the store rather than through a duplicate.
    ASSERT_TRUE(rig.editor.open("clean"));
    rig.editor.form()->set("captions.size", "xl");
    rig.editor.close();
    // The editor has no pending save after close, yet the store gained no user preset and the
    // starter compares equal to Preset::clean().
    ASSERT_TRUE(rig.saved());
    EXPECT_TRUE(rig.store.userPresets().empty());
    EXPECT_EQ(rig.store.preset("clean"), Preset::clean());
}

TEST(PresetEditor, UndoChangesRestoresNameAndStyle) {
    EditorRig rig;
    const Preset copy = rig.store.duplicate(Preset::bold());
    rig.editor.open(QString::fromStdString(copy.id));
    // Nothing is undoable right after opening. Picking a template and renaming both make undo
    // available and mark the captions.style section.
    EXPECT_FALSE(rig.editor.canUndo());
    rig.editor.form()->pickTemplate("karaoke");
    rig.editor.setName("Other");
    EXPECT_TRUE(rig.editor.canUndo());
    EXPECT_TRUE(rig.editor.form()->marks().value("captions.style").toBool());
    // Undo puts back the name and the style together. The working copy then equals the stored
    // duplicate, the section mark clears, and the save that follows writes the original name.
    rig.editor.undoChanges();
    EXPECT_FALSE(rig.editor.canUndo());
    EXPECT_EQ(rig.editor.working(), copy);
    EXPECT_FALSE(rig.editor.form()->marks().value("captions.style").toBool());
    ASSERT_TRUE(rig.saved());
    EXPECT_EQ(rig.stored(copy.id).name, copy.name);
}

TEST(PresetEditor, APresetNotInTheStoreIsAddedFirstByItsFirstSave) {
    EditorRig rig;
    rig.store.duplicate(Preset::bold());
    Preset outside = Preset::minimal();
    outside.id = "0utside1";
    outside.builtIn = false;
    // This overload opens a Preset value that the store has never seen. The store already holds
    // one duplicate at this point.
    rig.editor.open(outside);
    ASSERT_TRUE(rig.saved());
    // The first save adds the outside preset to the store, bringing it to two user presets. It
    // lands at the front, ahead of the earlier duplicate.
    ASSERT_EQ(rig.store.userPresets().size(), 2u);
    EXPECT_EQ(rig.store.userPresets().front().id, "0utside1");
}

TEST(PresetEditor, SamplesComeFromTheFirstLibraryEpisodeWithClips) {
    EditorRig rig;
    // Three clips: c40 with 40, cnone with no value, and c70 with 70.
    test::writeStyleEpisode(rig.place.root(), "Talk", "2026-03-01T10:00:00Z",
                            {{"c40", 40}, {"cnone", std::nullopt}, {"c70", 70}});
    rig.model->reloadEpisodes();
    rig.editor.open("bold");
    EXPECT_EQ(rig.editor.sampleCount(), 3);
    EXPECT_EQ(rig.editor.sampleClipId(), "c70");
    // Going back from index 0 stays at 0. Three steps forward from 0 end at index 2, the last
    // sample, so stepping stops at the ends instead of wrapping.
    rig.editor.previousSample();
    EXPECT_EQ(rig.editor.sampleIndex(), 0);
    rig.editor.nextSample();
    rig.editor.nextSample();
    rig.editor.nextSample();
    EXPECT_EQ(rig.editor.sampleClipId(), "cnone");
    EXPECT_EQ(rig.editor.sampleIndex(), 2);
}
