// The session's state, commit road and undo history, against fake documents.
#include "SessionFakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vantrel;
using test::SessionRig;

namespace {

// A copy of the clip with only its hook changed, so every commit differs from what is stored.
Clip hooked(const Clip& clip, const std::string& hook) {
    Clip changed = clip;
    changed.hook = hook;
    return changed;
}

} // namespace

TEST(ClipSession, OpensWithTheDefaultsOrTheRequestedTool) {
    SessionRig rig;
    // A requested tool is used once and then cleared. Opening sets the tick interval and builds
    // the preview immediately.
    rig.documents.requested = EditorTool::layout;
    ClipSession& first = rig.open();
    EXPECT_EQ(first.tool(), EditorTool::layout);
    EXPECT_EQ(first.scope(), EditScope::episode);
    EXPECT_FALSE(rig.documents.requested) << "the request is taken";
    EXPECT_EQ(rig.ticks.every, ClipSession::tickEvery);
    ASSERT_EQ(rig.player.shown.size(), 1u) << "the preview is built at once";
    EXPECT_EQ(rig.player.shown[0].first, rig.stored());

    // With no request, the session opens on the captions tool and selection, with a default
    // reframe box of 0.3, 0, 0.3, 1.
    ClipSession& second = rig.open();
    EXPECT_EQ(second.tool(), EditorTool::captions);
    EXPECT_EQ(second.selection().kind, EditorSelection::Kind::captions);
    EXPECT_EQ(second.reframeCrop(), (NormRect{0.3, 0, 0.3, 1}));

    // The tool variable counts only in automated runs, and only when it names a tool.
    const auto toolVariable = [](std::string value) {
        return [value](const char* name) {
            return std::string(name) == "VANTREL_TOOL" ? std::optional<std::string>(value) : std::nullopt;
        };
    };
    // The variable applies only when the automated flag is true, and names are case-sensitive:
    // "Brand" matches no tool.
    rig.environment = toolVariable("brand");
    EXPECT_EQ(rig.open("c01", false).tool(), EditorTool::captions);
    EXPECT_EQ(rig.open("c01", true).tool(), EditorTool::brand);
    rig.environment = toolVariable("Brand");
    EXPECT_EQ(rig.open("c01", true).tool(), EditorTool::captions);

    // Without a given environment the session reads the process's.
    qputenv("VANTREL_TOOL", "hook");
    // An empty environment in the ports makes the session read the real process environment, so
    // the variable is removed again straight afterwards.
    EXPECT_EQ(ClipSession(SessionPorts{&rig.documents, &rig.player, &rig.ticks, &rig.follower, &rig.stills, true, {}}, "c01")
                  .tool(),
              EditorTool::hook);
    qunsetenv("VANTREL_TOOL");
}

TEST(ClipSession, TicksMoveThePlayheadAndSettersNotifyOnlyOnChange) {
    SessionRig rig;
    ClipSession& session = rig.open();
    QSignalSpy time(&session, &ClipSession::timeChanged);
    QSignalSpy selection(&session, &ClipSession::selectionChanged);
    // Before any scene time is known, the source time is the clip's start, 10.
    EXPECT_EQ(session.sourceTime(), 10) << "the clip's start before a scene";
    rig.player.time = 2.5;
    rig.ticks.tick();
    // The second tick at the same time emits nothing, so timeChanged fires once.
    rig.ticks.tick();
    EXPECT_EQ(session.time(), 2.5);
    EXPECT_EQ(time.count(), 1);
    session.setSelection(EditorSelection::text("t1"));
    session.setSelection(EditorSelection::text("t1"));
    // A selection that differs only in its third field emits nothing either; only a different id
    // counts as a change.
    session.setSelection(EditorSelection{EditorSelection::Kind::text, "t1", 7});
    EXPECT_EQ(selection.count(), 1);
    session.setSelection(EditorSelection::text("t2"));
    EXPECT_EQ(selection.count(), 2);
}

TEST(ClipSession, CommitSavesChangesOnlyAndRebuildsOnce) {
    SessionRig rig;
    ClipSession& session = rig.open();
    QSignalSpy history(&session, &ClipSession::historyChanged);
    const size_t builds = rig.player.shown.size();

    // Committing a clip equal to the stored one returns false and writes, counts, rebuilds and
    // records nothing.
    EXPECT_FALSE(session.commit(rig.stored()));
    EXPECT_EQ(rig.documents.writes(), 0);
    EXPECT_EQ(session.edits(), 0);
    EXPECT_EQ(rig.player.shown.size(), builds);
    EXPECT_FALSE(session.canUndo());

    // A real change is saved, rebuilds the preview once, becomes undoable and emits one history
    // signal.
    EXPECT_TRUE(session.commit(hooked(rig.stored(), "Now")));
    EXPECT_EQ(rig.stored().hook, "Now");
    EXPECT_EQ(rig.player.shown.size(), builds + 1);
    EXPECT_EQ(rig.player.shown.back().first.hook, "Now");
    EXPECT_TRUE(session.canUndo());
    EXPECT_EQ(history.count(), 1);
}

TEST(ClipSession, UndoAndRedoWalkTheHistory) {
    SessionRig rig;
    ClipSession& session = rig.open();
    session.undo();
    EXPECT_EQ(rig.documents.writes(), 0) << "nothing to undo";

    Clip rendered = rig.stored();
    rendered.status = ClipStatus::rendered;
    // The clip is set to rendered directly in the plan, not through a commit, so the first undo
    // step's snapshot includes that status.
    rig.documents.planValue.setClip("c01", rendered);
    session.commit(hooked(rig.stored(), "one"));
    session.commit(hooked(rig.stored(), "two"));
    session.undo();
    EXPECT_EQ(rig.stored().hook, "one");
    EXPECT_TRUE(session.canRedo());
    session.undo();
    EXPECT_EQ(rig.stored(), rendered) << "the whole clip, status included";
    EXPECT_EQ(rig.documents.styleSaves + rig.documents.staleMarks, 0) << "a clip-only step leaves the style";
    session.redo();
    session.redo();
    EXPECT_EQ(rig.stored().hook, "two");
    // Undo and redo restore snapshots but do not add to the edit count.
    EXPECT_EQ(session.edits(), 2) << "steps push no snapshots";
    EXPECT_FALSE(session.canRedo());

    session.undo();
    // Committing after an undo clears the redo stack.
    session.commit(hooked(rig.stored(), "three"));
    EXPECT_FALSE(session.canRedo()) << "a new edit empties redo";
}

TEST(ClipSession, HistoryKeepsTheLastHundredEdits) {
    SessionRig rig;
    ClipSession& session = rig.open();
    // The history holds at most 100 steps, so the step for edit 1 is dropped. Undoing everything
    // stops at hook "1", not at the original clip.
    for (int i = 1; i <= 101; ++i) session.commit(hooked(rig.stored(), std::to_string(i)));
    EXPECT_EQ(session.history().undoStack().size(), 100u);
    while (session.canUndo()) session.undo();
    EXPECT_EQ(rig.stored().hook, "1") << "the state before the first edit is gone";
    EXPECT_EQ(session.history().redoStack().size(), 100u);
}

TEST(ClipSession, AnEditForAClipThatLeftThePlanDoesNothing) {
    SessionRig rig;
    ClipSession& session = rig.open();
    rig.documents.planValue.clips.clear();
    // Once the clip has left the plan, session.clip() returns a placeholder spanning 0…1, vertical
    // and planned.
    const Clip placeholder = session.clip();
    EXPECT_EQ(placeholder.id, "c01");
    EXPECT_EQ(placeholder.span(), (TimeSpan{0, 1}));
    EXPECT_EQ(placeholder.aspect, Aspect::vertical);
    EXPECT_EQ(placeholder.status, ClipStatus::planned);

    // Every edit path against the placeholder is refused without writing anything.
    EXPECT_FALSE(session.commit(hooked(placeholder, "junk")));
    session.addText();
    session.keepCut(0.5);
    session.undo();
    session.setStyleField(StyleField::captionsEnabled, false);
    EXPECT_EQ(rig.documents.writes(), 0);
    EXPECT_TRUE(rig.documents.planValue.clips.empty()) << "no clip resurrected from the placeholder";
}

TEST(ClipSession, AFailedSaveIsShownAndLeavesNoUndoStep) {
    SessionRig rig;
    ClipSession& session = rig.open();
    session.commit(hooked(rig.stored(), "kept"));
    session.undo();
    ASSERT_TRUE(session.canRedo());
    QSignalSpy error(&session, &ClipSession::saveErrorChanged);

    rig.documents.failClipSaves = "clips.json is read-only";
    // A failed save returns false and shows the reason after a fixed prefix. It adds no undo step,
    // keeps the redo stack, and leaves the edit count at one.
    EXPECT_FALSE(session.commit(hooked(rig.stored(), "lost")));
    EXPECT_EQ(session.saveError(), "The change wasn't saved: clips.json is read-only");
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.canRedo()) << "the failed edit did not empty redo";
    EXPECT_EQ(session.edits(), 1) << "a double-click must not undo an older edit";

    rig.documents.failClipSaves.reset();
    // A successful redo clears the error, so the error signal fires twice: once when set and once
    // when cleared.
    session.redo();
    EXPECT_EQ(rig.stored().hook, "kept");
    EXPECT_TRUE(session.saveError().isEmpty()) << "cleared by the next save";
    EXPECT_EQ(error.count(), 2);
}

TEST(ClipSession, AFailedStyleSaveLeavesTheStepWhereItWas) {
    SessionRig rig;
    ClipSession& session = rig.open();
    session.setStyleField(StyleField::captionsEnabled, false);
    rig.documents.failStyleSaves = "disk full";
    // If saving the style fails during undo, the style keeps its changed value, the step stays on
    // the undo stack, nothing moves to redo and an error is shown. Retrying after the failure is
    // lifted succeeds.
    session.undo();
    EXPECT_FALSE(rig.documents.styleValue.captions.enabled);
    EXPECT_TRUE(session.canUndo());
    EXPECT_FALSE(session.canRedo());
    EXPECT_FALSE(session.saveError().isEmpty());
    rig.documents.failStyleSaves.reset();
    session.undo();
    EXPECT_TRUE(rig.documents.styleValue.captions.enabled);
}
