// The tool panels' actions over a session with fake documents and player:
// section resets and marks, the scope, clip edits that ignore the scope, the
// episode's own files and words (no undo step, and an undo of something else
// leaves them), and what is handed to the agent.
#include "Panels/ToolPanelModel.h"

#include "../Editor/SessionFakes.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::SessionRig;

// Each rig opens a session over the given clips, hands it to the model and replaces the requester
// with a lambda that records every text and clip id pair, so asking tests see what would go to the
// agent without starting one.
struct PanelRig : SessionRig {
    ToolPanelModel model;
    std::vector<std::pair<QString, QString>> requests;

    explicit PanelRig(std::vector<Clip> clips = {plainClip()}) : SessionRig(std::move(clips)) {
        open();
        model.setSession(session.get());
        model.setRequester([this](const QString& text, const QString& clip) { requests.emplace_back(text, clip); });
    }
    // The size of the session's undo stack; tests compare it to tell edits that make one step from
    // those that make none.
    int undoSteps() const { return int(session->history().undoStack().size()); }
};

// A plain clip whose own style overrides are the given patch.
Clip clipWithPatch(StylePatch patch) {
    Clip clip = SessionRig::plainClip();
    clip.style = patch;
    return clip;
}

// Resetting a section removes only that section's fields from the clip's patch. When nothing
// remains the patch becomes nullopt, not an empty patch; a reset that removes nothing, including
// one with an unknown section name, adds no undo step. None of them saves the episode style.
TEST(ToolPanelModel, SectionResetDropsOnlyThatSectionsOverrides) {
    StylePatch onlyY;
    onlyY.captionY = 0.3;
    StylePatch colours;
    colours.captionTextColor = "#111111";
    colours.captionAccentColor = "#222222";
    colours.captionUppercase = false;
    StylePatch hookLook;
    hookLook.hookBackgroundColor = "#000000";
    hookLook.hookTextColor = "#FFFFFF";
    hookLook.hookY = 0.1;

    struct Row {
        const char* section;
        std::optional<StylePatch> before;
        std::optional<StylePatch> after;
        int undoSteps;
    };
    StylePatch uppercaseOnly;
    uppercaseOnly.captionUppercase = false;
    StylePatch yOnly;
    yOnly.hookY = 0.1;
    // For "captions.colours" both the text and accent colours go in one step, and captionUppercase
    // is all that stays in the patch.
    const Row rows[] = {
        {"captions.position", onlyY, std::nullopt, 1}, // the dragged height alone: no patch left
        {"captions.colours", colours, uppercaseOnly, 1}, // both colours at once, the rest stays
        {"hook.colours", hookLook, yOnly, 1},
        {"hook.position", yOnly, std::nullopt, 1},
        {"captions.font", colours, colours, 0},        // nothing of the section set: no step
        {"captions.style", std::nullopt, std::nullopt, 0},
        {"no.such.section", colours, colours, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.section);
        Clip clip = SessionRig::plainClip();
        clip.style = row.before;
        // A fresh rig per row, so undo counts and save counts start at zero each time.
        PanelRig rig({clip});
        rig.session->setScope(EditScope::episode); // a reset ignores the scope
        rig.model.resetSection(row.section);
        EXPECT_EQ(rig.stored().style, row.after);
        EXPECT_EQ(rig.undoSteps(), row.undoSteps);
        EXPECT_EQ(rig.documents.styleSaves, 0);
    }
}

// marks() maps section keys to whether this clip's own patch sets something in that section; the
// true keys are collected and sorted so the comparison does not rest on map order.
TEST(ToolPanelModel, MarksFollowTheClipsOwnOverrides) {
    StylePatch patch;
    patch.captionY = 0.2;
    patch.captionUppercase = true;
    patch.captionsEnabled = false;
    patch.hookEnabled = true;
    patch.logoPosition = LogoStyle::Position::bottomLeft;
    PanelRig rig({clipWithPatch(patch)});
    const QVariantMap marks = rig.model.marks();
    QStringList marked;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        if (it.value().toBool()) marked << it.key();
    marked.sort();
    // Capital letters, captions on/off and the hook switch have no mark.
    EXPECT_EQ(marked, QStringList({"brand.logoPosition", "captions.position"}));
}

// Setting the scope the session already has emits no scopeChanged; a real change emits it once.
// The scope is session state only: it writes no document and makes no undo step.
TEST(ToolPanelModel, ScopeIsWrittenOnlyWhenItChangesAndWritesNothingElse) {
    PanelRig rig;
    QSignalSpy scopes(rig.session.get(), &ClipSession::scopeChanged);
    EXPECT_EQ(rig.model.scope(), "episode");
    rig.model.setScope("episode");
    EXPECT_EQ(scopes.count(), 0);
    rig.model.setScope("clip");
    EXPECT_EQ(scopes.count(), 1);
    EXPECT_EQ(rig.session->scope(), EditScope::clip);
    EXPECT_EQ(rig.documents.writes(), 0);
    EXPECT_EQ(rig.undoSteps(), 0);
}

// Emphasis words and the hook belong to the clip, so they are written to the clip even in episode
// scope and never save the episode style. Emphasis is trimmed and lower-cased; a word already
// present after that, or a blank one, adds nothing and makes no step.
TEST(ToolPanelModel, ClipDataIgnoresTheScope) {
    PanelRig rig;
    ASSERT_EQ(rig.session->scope(), EditScope::episode);

    rig.model.addEmphasis("  Money ");
    rig.model.addEmphasis("money"); // already there
    rig.model.addEmphasis("   ");
    EXPECT_EQ(rig.stored().emphasis, std::vector<std::string>{"money"});
    EXPECT_EQ(rig.undoSteps(), 1);
    rig.model.removeEmphasis("money");
    EXPECT_TRUE(rig.stored().emphasis.empty());
    EXPECT_EQ(rig.undoSteps(), 2);

    // The hook line is stored as typed; an unchanged line makes no step.
    rig.model.saveHook("  A line with blanks ");
    EXPECT_EQ(rig.stored().hook, "  A line with blanks ");
    rig.model.saveHook("  A line with blanks ");
    // Add, remove and the first hook save made three steps; the identical second save made none.
    EXPECT_EQ(rig.undoSteps(), 3);
    rig.model.saveHook("");
    EXPECT_EQ(rig.stored().hook, "");

    EXPECT_EQ(rig.documents.styleSaves, 0);
}

// Blank input makes send return false, call no requester and leave lastAsk unset. A real request
// is trimmed, handed over with the clip id "c01" and kept as lastAsk.
TEST(ToolPanelModel, AskingHandsTheTrimmedRequestOverAndShowsIt) {
    PanelRig rig;
    EXPECT_FALSE(rig.model.send(" \n\t "));
    EXPECT_TRUE(rig.requests.empty());
    EXPECT_EQ(rig.session->lastAsk(), std::nullopt);

    EXPECT_TRUE(rig.model.send("  Make it 30 s \n"));
    ASSERT_EQ(rig.requests.size(), 1u);
    EXPECT_EQ(rig.requests[0], std::make_pair(QStringLiteral("Make it 30 s"), QStringLiteral("c01")));
    EXPECT_EQ(rig.session->lastAsk(), "Make it 30 s");

    // "Ask for 3 more" asks for hooks and opens the ask tool.
    rig.session->setTool(EditorTool::hook);
    // This sends a fixed wording, switches the tool from hook to ask, and the ask tool has no
    // scope picker.
    rig.model.askForMoreHooks();
    ASSERT_EQ(rig.requests.size(), 2u);
    EXPECT_EQ(rig.requests[1].first, "Write 3 more hook options for this clip, then use the strongest one.");
    EXPECT_EQ(rig.session->tool(), EditorTool::ask);
    EXPECT_EQ(rig.model.tool(), "ask");
    EXPECT_FALSE(rig.model.hasScope());
}

// A new text starts at the playhead, 12 s, ends at 15 s, is selected and switches to the text
// tool. Starting it at 16 holds the start 0.3 s before the end, at 14.7.
TEST(ToolPanelModel, TextTimingAndEditsOfATextThatIsGone) {
    PanelRig rig;
    rig.playheadAt(12);
    rig.model.addText();
    const Clip added = rig.stored();
    ASSERT_EQ(added.texts.size(), 1u);
    const QString id = QString::fromStdString(added.texts[0].id);
    EXPECT_EQ(rig.model.selectedText(), id);
    EXPECT_EQ(rig.session->tool(), EditorTool::text);

    rig.playheadAt(16);
    rig.model.startTextHere(id); // after its end (15 s)
    EXPECT_NEAR(rig.stored().texts[0].start, 14.7, 1e-9);
    rig.playheadAt(11);
    rig.model.endTextHere(id); // before its start
    // The start is now 14.7, so an end before it is held 0.3 s after it, back at 15.0.
    EXPECT_NEAR(rig.stored().texts[0].end, 15.0, 1e-9);

    rig.model.setTextField(id, "template", "outline");
    EXPECT_EQ(rig.stored().texts[0].templateKind, TextOverlay::Template::outline);
    // An unknown template name leaves the template as it was.
    rig.model.setTextField(id, "template", "sparkles"); // no such look
    EXPECT_EQ(rig.stored().texts[0].templateKind, TextOverlay::Template::outline);

    // Deleting clears the selection; a wording commit for that id afterwards changes nothing and
    // adds no step.
    rig.model.deleteText(id);
    EXPECT_EQ(rig.model.selectedText(), "");
    const int steps = rig.undoSteps();
    rig.model.commitTextWording(id, "Too late");
    EXPECT_TRUE(rig.stored().texts.empty());
    EXPECT_EQ(rig.undoSteps(), steps);
}

// The clip starts as 9:16 with split and one fill piece at 12–14. Choosing the shape it already
// has makes no step, and a new shape changes only the aspect, keeping the piece layouts.
TEST(ToolPanelModel, FramingAndShape) {
    Clip clip = SessionRig::plainClip();
    clip.layout = LayoutMode::split;
    clip.layoutOverrides = {{12, 14, LayoutMode::fill, "S1"}};
    PanelRig rig({clip});

    rig.model.setAspect("9:16"); // the shape it has
    EXPECT_EQ(rig.undoSteps(), 0);
    rig.model.setAspect("1:1");
    EXPECT_EQ(rig.stored().aspect, Aspect::square);
    EXPECT_EQ(rig.stored().layoutOverrides.size(), 1u) << "a shape keeps the layouts";

    // The selected tile still clears the piece layouts; then it changes nothing.
    rig.model.setFraming("split");
    EXPECT_TRUE(rig.stored().layoutOverrides.empty());
    // Two steps: the aspect change and the framing that only cleared the piece layouts.
    EXPECT_EQ(rig.undoSteps(), 2);
    rig.model.setFraming("split");
    EXPECT_EQ(rig.undoSteps(), 2);
    // "auto" stores no fixed layout, leaving the clip's layout as nullopt.
    rig.model.setFraming("auto");
    EXPECT_EQ(rig.stored().layout, std::nullopt);
}

// The player's plan has a fill segment at 10–20 for S1, so at 12 s a piece is present and not yet
// covered by an override. Fill keeps S1, three drops the speaker, and "auto" is refused and
// changes nothing; pieceAutomatic then removes the override.
TEST(ToolPanelModel, PieceLayoutKeepsTheSpeakerOnlyForFill) {
    PanelRig rig;
    LayoutPlan plan;
    LayoutSegment segment;
    segment.layout = LayoutMode::fill;
    segment.span = {10, 20};
    segment.speaker = "S1";
    plan.segments = {segment};
    rig.player.plan = plan;
    rig.playheadAt(12);
    ASSERT_TRUE(rig.model.piece().value("present").toBool());
    EXPECT_FALSE(rig.model.piece().value("covered").toBool());

    rig.model.setPieceLayout("fill");
    ASSERT_EQ(rig.stored().layoutOverrides.size(), 1u);
    EXPECT_EQ(rig.stored().layoutOverrides[0].speaker, "S1");
    EXPECT_TRUE(rig.model.piece().value("covered").toBool());
    rig.model.setPieceLayout("three");
    ASSERT_EQ(rig.stored().layoutOverrides.size(), 1u);
    EXPECT_EQ(rig.stored().layoutOverrides[0].speaker, std::nullopt);
    rig.model.setPieceLayout("auto"); // never offered
    EXPECT_EQ(rig.stored().layoutOverrides[0].layout, LayoutMode::three);

    rig.model.pieceAutomatic();
    EXPECT_TRUE(rig.stored().layoutOverrides.empty());
}

// Censor words and removed brand files edit the episode style directly, outside the undo history,
// so the one step stays the caption size and undoing it leaves them. Censor words are trimmed,
// lower-cased and kept once, and adding one marks renders stale; removing the logo or intro marks
// nothing.
TEST(ToolPanelModel, EpisodeFilesAndBleepedWordsTakeNoUndoStepAndSurviveAnUndo) {
    PanelRig rig;
    rig.documents.styleValue.logo.path = "/brand/logo.png";
    rig.documents.styleValue.logo.enabled = true;
    rig.documents.styleValue.introOutro.intro = "/brand/intro.mp4";
    // In clip scope the size change goes into the clip's patch, which is why the undo below brings
    // the stored style back to nullopt.
    rig.session->setScope(EditScope::clip);

    // One look change with an undo step first.
    ASSERT_TRUE(rig.session->setStyle("captionSize", "xl"));
    ASSERT_EQ(rig.undoSteps(), 1);

    rig.model.addCensorWord("  DARN ");
    rig.model.addCensorWord("darn");
    EXPECT_EQ(rig.documents.styleValue.cleanup.censorWords, std::vector<std::string>{"darn"});
    EXPECT_EQ(rig.documents.staleMarks, 1) << "bleeped words change every render";
    rig.model.removeLogo();
    EXPECT_EQ(rig.documents.styleValue.logo.path, std::nullopt);
    EXPECT_FALSE(rig.documents.styleValue.logo.enabled);
    rig.model.removeBumper("intro");
    EXPECT_EQ(rig.documents.styleValue.introOutro.intro, std::nullopt);
    EXPECT_EQ(rig.documents.staleMarks, 1) << "brand files mark nothing stale";
    EXPECT_EQ(rig.undoSteps(), 1);

    // Undoing the size keeps the words, the removed logo and intro.
    rig.session->undo();
    EXPECT_EQ(rig.stored().style, std::nullopt);
    EXPECT_EQ(rig.documents.styleValue.cleanup.censorWords, std::vector<std::string>{"darn"});
    EXPECT_EQ(rig.documents.styleValue.logo.path, std::nullopt);
    EXPECT_EQ(rig.documents.styleValue.introOutro.intro, std::nullopt);
}

// A file that cannot be read as an image returns the error text and leaves the style unchanged and
// unsaved. A readable PNG returns an empty result, sets and enables the logo with a path whose
// folder ends in "Brand", and makes no undo step.
TEST(ToolPanelModel, BrandFileThatCannotBeReadChangesNothing) {
    PanelRig rig;
    QTemporaryDir support;
    rig.model.setSupportFolder(support.path());
    const QString notAnImage = support.filePath("clip.mp4");
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const Style before = rig.documents.styleValue;
    // The first file is given as a file URL and the second as a plain path, so useBrandFile
    // accepts both forms.
    EXPECT_EQ(rig.model.useBrandFile("logo", QUrl::fromLocalFile(notAnImage).toString()),
              "That file isn't an image Vantrel can read. Use a PNG, SVG or PDF.");
    EXPECT_EQ(rig.documents.styleValue, before);
    EXPECT_EQ(rig.documents.styleSaves, 0);

    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(support.filePath("logo.png")));
    EXPECT_EQ(rig.model.useBrandFile("logo", support.filePath("logo.png")), "");
    ASSERT_TRUE(rig.documents.styleValue.logo.path);
    EXPECT_TRUE(rig.documents.styleValue.logo.enabled);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(*rig.documents.styleValue.logo.path)).path().endsWith("Brand"));
    EXPECT_EQ(rig.undoSteps(), 0);
}

// The intro/outro switch shows when the episode has an intro or outro, or when this clip has
// turned them off. Turning it off writes introOutroEnabled false into the clip's patch; turning it
// on again drops that override, leaving no patch and saving nothing to the episode.
TEST(ToolPanelModel, IntroOutroSwitchAndKeptWordsAreThisClips) {
    PanelRig rig;
    EXPECT_FALSE(rig.model.brand().value("showIntroToggle").toBool()) << "no intro or outro in the episode";
    rig.documents.styleValue.introOutro.outro = "/brand/outro.mp4";
    EXPECT_TRUE(rig.model.brand().value("showIntroToggle").toBool());

    rig.model.setIntroOutroOn(false);
    ASSERT_TRUE(rig.stored().style);
    EXPECT_EQ(rig.stored().style->introOutroEnabled, false);
    rig.documents.styleValue.introOutro.outro.reset();
    EXPECT_TRUE(rig.model.brand().value("showIntroToggle").toBool()) << "this clip turned them off";
    EXPECT_FALSE(rig.model.brand().value("introOn").toBool());
    rig.model.setIntroOutroOn(true);
    EXPECT_EQ(rig.stored().style, std::nullopt);
    EXPECT_EQ(rig.documents.styleSaves, 0);

    // Kept words are clip data: the plan is seeded with three, keptCount reads them, and
    // cutKeptAgain clears them in one undo step.
    Clip kept = rig.stored();
    kept.keep = {11.0, 12.5, 13.0};
    rig.documents.planValue.setClip("c01", kept);
    EXPECT_EQ(rig.model.keptCount(), 3);
    const int steps = rig.undoSteps();
    rig.model.cutKeptAgain();
    EXPECT_TRUE(rig.stored().keep.empty());
    EXPECT_EQ(rig.undoSteps(), steps + 1);
    EXPECT_EQ(rig.model.keptCount(), 0);
}

// removePauses reports the clip's own cutSilences, true here even though the episode setting is
// false. The hint reads the player's cut list: zero before one is set, then one 0.5 s pause.
TEST(ToolPanelModel, CleanupShowsTheClipsOwnPauseSettingAndThePreviewsCuts) {
    Clip clip = SessionRig::plainClip();
    clip.cutSilences = true;
    PanelRig rig({clip});
    rig.documents.styleValue.cleanup.removePauses = false;
    EXPECT_TRUE(rig.model.removePauses());
    EXPECT_EQ(rig.model.cleanupHint(),
              "0 fillers and 0 pauses cut, 0.0 s in all. Click a struck word in the transcript to keep it.");
    CutList cuts;
    cuts.kept = {{10, 20}};
    cuts.removed = {{{12, 12.5}, CutList::Removal::Reason::pause}};
    rig.player.cutList = cuts;
    EXPECT_TRUE(rig.model.cleanupHint().startsWith("0 fillers and 1 pause cut, 0.5 s in all."));
}

// Preview calls change what is shown but write nothing: no step, no save, and the text keeps its
// stored size of 0.065. Each commit writes the last previewed value once, as a single undo step:
// the hook duration to 6.0 in the episode style and the text size to 0.12.
TEST(ToolPanelModel, ADragPreviewsEachStepAndCommitsOnceWhenItEnds) {
    PanelRig rig;
    rig.documents.styleValue.hook.duration = 2.0;
    for (double seconds : {2.5, 4.0, 6.0}) rig.model.previewHookDuration(seconds);
    EXPECT_EQ(rig.undoSteps(), 0);
    EXPECT_EQ(rig.documents.styleSaves, 0);
    EXPECT_DOUBLE_EQ(rig.model.shownHookDuration(), 6.0) << "the slider shows what the preview shows";
    rig.model.commitHookDuration();
    EXPECT_EQ(rig.undoSteps(), 1);
    EXPECT_DOUBLE_EQ(rig.documents.styleValue.hook.duration, 6.0);

    rig.model.addText();
    const QString id = QString::fromStdString(rig.stored().texts.at(0).id);
    const int steps = rig.undoSteps();
    for (double size : {0.08, 0.1, 0.12}) rig.model.previewTextSize(id, size);
    EXPECT_EQ(rig.undoSteps(), steps);
    EXPECT_DOUBLE_EQ(rig.stored().texts[0].size, 0.065);
    rig.model.commitTextSize(id);
    EXPECT_EQ(rig.undoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ(rig.stored().texts[0].size, 0.12);
}

// captions() reports the effective look: the clean template with its accent named "Box", and words
// per line shown held at 5 while the stored 7 stays as it is.
TEST(ToolPanelModel, CaptionsShowTheEffectiveLookWithHeldWordsPerLine) {
    StylePatch patch;
    patch.captionTemplate = CaptionStyle::Template::clean;
    patch.captionWordsPerLine = 7;
    PanelRig rig({clipWithPatch(patch)});
    const QVariantMap captions = rig.model.captions();
    EXPECT_EQ(captions.value("template").toString(), "clean");
    EXPECT_EQ(captions.value("accentName").toString(), "Box");
    EXPECT_EQ(captions.value("wordsPerLine").toInt(), 5);
    EXPECT_EQ(rig.stored().style->captionWordsPerLine, 7) << "showing never writes";
}

} // namespace
} // namespace vantrel
