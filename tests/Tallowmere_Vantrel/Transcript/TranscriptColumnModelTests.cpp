// The column's behaviour over a fake session: clicks that seek, skip, bring
// back, select and open the spelling field; pause clicks; the word menu and
// the clip's edges; spelling fixes and the offer; the selection bar; speaker
// renaming; the edit-mode switch, search and automation.
#include "FakeTranscriptPort.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::word;

struct Rig {
    test::FakeTranscriptPort port;
    test::FakeInput keys;
    test::MemorySetting setting;
    std::map<std::string, std::string> environment;
    TranscriptColumnModel column;

    explicit Rig(Clip clip, std::vector<Transcript::Word> words, std::vector<TimeSpan> silences = {})
        : port(std::move(clip), transcriptOf(std::move(words), std::move(silences))) {
        column.setClickInput(keys.input());
        column.setEditingSetting(setting.setting());
        column.setEnvironment([this](const char* name) -> std::optional<std::string> {
            auto found = environment.find(name);
            if (found == environment.end()) return std::nullopt;
            return found->second;
        });
        column.setPort(&port);
    }
    static Transcript transcriptOf(std::vector<Transcript::Word> words, std::vector<TimeSpan> silences) {
        Transcript t;
        t.speakers = {{"A", "Ana", 0}, {"B", "Ben", 0}};
        t.words = std::move(words);
        t.silences = std::move(silences);
        return t;
    }
    // The word of the fixed view that starts at `start`.
    Transcript::Word at(double start) const {
        for (const auto& w : port.transcriptValue->fixed(port.clipValue.fixes).words)
            if (std::abs(w.start - start) < 1e-9) return w;
        ADD_FAILURE() << "no word at " << start;
        return {};
    }
    void edit() {
        if (!column.editMode()) column.toggleEditing();
    }
    bool skipped(double start) const { return column.isSkipped(at(start)); }
};

// Ten words from 10 s to 15 s, a clip from 11 to 14 s.
Rig tenWords() { return Rig(test::plainClip(11, 14), test::steadyWords(10, 15)); }

TEST(TranscriptClicks, EditModeClicksSkipAndBringBackAWord) {
    Rig rig = tenWords();
    rig.edit();
    rig.column.click(rig.at(12));
    EXPECT_TRUE(rig.skipped(12));
    EXPECT_EQ(rig.port.clipValue.removed, (std::vector<TimeSpan>{{12, 12.4}}));
    rig.keys.wait(500ms);
    rig.column.click(rig.at(12));
    EXPECT_FALSE(rig.skipped(12)) << "a later second click brings it back";
    EXPECT_EQ(rig.port.clipValue.keep, (std::vector<double>{12}));
    EXPECT_EQ(rig.port.editCount, 2);
    EXPECT_FALSE(rig.column.spelling());
}

TEST(TranscriptClicks, DoubleClickTakesTheFirstClicksEditBackAndOpensSpelling) {
    Rig rig = tenWords();
    rig.edit();
    rig.column.click(rig.at(12));
    rig.keys.wait(200ms);
    rig.column.click(rig.at(12));
    EXPECT_FALSE(rig.skipped(12));
    EXPECT_EQ(rig.port.redoStack.size(), 1u) << "the skip waits on the redo stack";
    EXPECT_EQ(rig.column.spelling(), 12.0);
    EXPECT_EQ(rig.column.draft(), "w120");
    EXPECT_FALSE(rig.column.lastClick());
}

TEST(TranscriptClicks, DoubleClickUndoesNothingWhenAnotherEditCameBetween) {
    Rig rig = tenWords();
    rig.edit();
    rig.column.click(rig.at(12));
    rig.port.commit([&] { Clip c = rig.port.clipValue; c.title = "Other"; return c; }());
    rig.keys.wait(100ms);
    rig.column.click(rig.at(12));
    EXPECT_TRUE(rig.skipped(12));
    EXPECT_EQ(rig.column.spelling(), 12.0);
}

TEST(TranscriptClicks, OutsideEditModeClicksSeek) {
    Rig rig = tenWords();
    rig.port.playing = true;
    rig.column.click(rig.at(12.5));
    ASSERT_EQ(rig.port.seeks.size(), 1u);
    EXPECT_NEAR(rig.port.seeks[0], 1.5, 1e-9);
    EXPECT_EQ(rig.port.pauses, 1) << "playback pauses before the seek";
    EXPECT_EQ(rig.column.anchor(), 12.5);
    rig.keys.wait(100ms);
    rig.column.click(rig.at(12.5));
    EXPECT_EQ(rig.column.spelling(), 12.5) << "the second click opens the spelling field";
    EXPECT_EQ(rig.port.editCount, 0);

    rig.column.cancelSpelling();
    rig.column.click(rig.at(10));
    EXPECT_EQ(rig.port.seeks.size(), 1u) << "a word before the clip doesn't seek";
    EXPECT_EQ(rig.column.anchor(), 10.0);
}

TEST(TranscriptClicks, NoSeekIntoACutOrWithoutAPreview) {
    Rig rig = tenWords();
    rig.edit();
    rig.column.click(rig.at(12));
    rig.column.toggleEditing();
    rig.keys.wait(1s);
    rig.column.click(rig.at(12));
    EXPECT_TRUE(rig.port.seeks.empty()) << "the word's start lies in a removed part";
    EXPECT_EQ(rig.column.anchor(), 12.0);

    rig.port.built = false;
    rig.port.rebuild();
    rig.column.refresh();
    rig.keys.wait(1s);
    rig.column.click(rig.at(13));
    EXPECT_TRUE(rig.port.seeks.empty());
    EXPECT_EQ(rig.column.anchor(), 13.0);
}

TEST(TranscriptClicks, ADoubleClickOutsideTheClipIsTwoClicks) {
    Rig rig = tenWords();
    rig.edit();
    rig.column.click(rig.at(10));
    rig.keys.wait(100ms);
    rig.column.click(rig.at(10));
    EXPECT_FALSE(rig.column.spelling());
    EXPECT_EQ(rig.port.editCount, 0);
}

TEST(TranscriptClicks, ShiftClicksSelectFromTheAnchor) {
    Rig rig = tenWords();
    rig.keys.shift = true;
    rig.column.click(rig.at(12));
    EXPECT_EQ(rig.column.anchor(), 12.0) << "with no anchor a shift-click is a plain click";
    EXPECT_FALSE(rig.column.range());
    EXPECT_EQ(rig.column.headerHint().text, "Shift-click the last");

    rig.column.click(rig.at(11));
    EXPECT_EQ(rig.column.range(), (TimeSpan{11, 12.4})) << "from the clicked word's start to the anchor word's end";
    rig.column.click(rig.at(13.5));
    EXPECT_EQ(rig.column.range(), (TimeSpan{12, 13.9}));
    EXPECT_EQ(rig.column.anchor(), 12.0);
    EXPECT_EQ(rig.port.seeks.size(), 1u) << "only the first, plain click seeks";
    EXPECT_EQ(rig.port.editCount, 0);
    EXPECT_EQ(rig.column.footBar(), "selection");
    EXPECT_EQ(rig.column.selectionCount(), "4 words \u00b7 1.9 s");
}

TEST(TranscriptClicks, PauseClicks) {
    Rig rig(test::plainClip(11, 14), {word("a", 11, 11.4), word("b", 12.6, 13)}, {{11.4, 12.6}});
    const TimeSpan pause{11.4, 12.6};
    rig.column.clickPause(pause, false);
    EXPECT_EQ(rig.port.editCount, 0) << "outside edit mode a kept pause stays";

    rig.edit();
    rig.column.clickPause(pause, false);
    EXPECT_EQ(rig.port.clipValue.removed, (std::vector<TimeSpan>{pause}));
    const auto& items = rig.column.paragraphList().at(0).items;
    ASSERT_TRUE(items.at(1).isPause());
    EXPECT_TRUE(items.at(1).removed) << "a pause cut by hand shows as cut";

    rig.column.toggleEditing();
    rig.column.clickPause(pause, true);
    EXPECT_TRUE(rig.port.clipValue.removed.empty());
    EXPECT_EQ(rig.port.clipValue.keep, (std::vector<double>{11.4})) << "kept against the clean-up too";
}

TEST(TranscriptClicks, CurrentWordFollowsThePlayhead) {
    Rig rig = tenWords();
    const auto current = [&](std::size_t item) {
        const auto row = rig.column.itemsOf(0);
        return row.at(qsizetype(item)).toMap().value("current").toBool();
    };
    rig.port.time = 12.45; // 0.05 s after the word's end
    rig.column.refresh();
    EXPECT_TRUE(current(4));
    rig.port.time = 10.1;
    rig.column.refresh();
    EXPECT_FALSE(current(0)) << "outside the clip";
    rig.edit();
    rig.column.click(rig.at(12));
    rig.port.time = 12.1;
    rig.column.refresh();
    EXPECT_FALSE(current(4)) << "removed";
}

TEST(TranscriptEdges, ClipEdgesMoveOnlyToSpansOfThreeSecondsOrMore) {
    struct Case { double start, end; double wantStart, wantEnd; };
    for (const Case& c : {Case{38, 40, 10, 40}, Case{5, 40, 5, 40}, Case{10, 12.5, 10, 40}, Case{10, 52.3, 10, 52.3},
                          Case{NAN, 40, 10, 40}, Case{40, 10, 10, 40}}) {
        Rig rig(test::plainClip(10, 40), test::steadyWords(0, 60));
        rig.column.setClipEdges(c.start, c.end);
        EXPECT_DOUBLE_EQ(rig.port.clipValue.start, c.wantStart) << c.start << "–" << c.end;
        EXPECT_DOUBLE_EQ(rig.port.clipValue.end, c.wantEnd) << c.start << "–" << c.end;
        EXPECT_EQ(rig.port.editCount, c.wantStart == 10 && c.wantEnd == 40 ? 0 : 1);
    }
}

TEST(TranscriptEdges, MenuStartsTheClipAtAWordAndTheMarkerFollows) {
    Rig rig(test::plainClip(10, 40), test::steadyWords(0, 60));
    EXPECT_EQ(rig.column.spanEdges().firstWordStarts, (std::set<double>{10}));
    rig.column.runMenuAction(rig.at(5), TranscriptTexts::MenuRow::Action::startHere);
    EXPECT_DOUBLE_EQ(rig.port.clipValue.start, 5);
    EXPECT_EQ(rig.column.spanEdges().firstWordStarts, (std::set<double>{5}));
    rig.column.runMenuAction(rig.at(20), TranscriptTexts::MenuRow::Action::skip);
    EXPECT_TRUE(rig.skipped(20)) << "the menu skips outside edit mode";
    rig.column.runMenuAction(rig.at(20), TranscriptTexts::MenuRow::Action::bringBack);
    EXPECT_FALSE(rig.skipped(20));
    EXPECT_EQ(rig.port.editCount, 3);
}

TEST(TranscriptEdges, MenuRowsAndActionsByRowAndItem) {
    Rig rig(test::plainClip(10, 40), test::steadyWords(0, 60));
    // Row 0 holds every word of the window; item 10 is the word at 5 s, before the clip.
    const QVariantList rows = rig.column.menuRows(0, 10);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("title").toString(), "Start the clip here");
    EXPECT_EQ(rows[1].toMap().value("action").toString(), "endHere");
    rig.column.menuAction(0, 10, rows[0].toMap().value("action").toString());
    EXPECT_DOUBLE_EQ(rig.port.clipValue.start, 5);
    EXPECT_TRUE(rig.column.menuRows(0, 999).isEmpty());
    rig.column.menuAction(0, 999, "startHere");
    EXPECT_EQ(rig.port.editCount, 1);
}

TEST(TranscriptEdges, MenuOffersTheSelectionOnlyOnASelectedWord) {
    Rig rig = tenWords();
    rig.column.click(rig.at(12));
    rig.keys.shift = true;
    rig.column.click(rig.at(13));
    const auto titles = [&](double start) {
        std::vector<QString> result;
        for (const auto& row : rig.column.wordMenu(rig.at(start))) result.push_back(row.title);
        return result;
    };
    EXPECT_EQ(titles(12.5).at(1), "Fix the 3 selected words\u2026");
    EXPECT_NE(titles(11).at(1), "Fix the 3 selected words\u2026");
}

TEST(TranscriptSpelling, SavingTheFieldAndTheOffer) {
    std::vector<Transcript::Word> words = {word("teh", 11, 11.4), word("Teh,", 11.5, 11.9), word("cat", 12, 12.4),
                                           word("teh.", 12.5, 12.9), word("teh", 20, 20.4)};
    Rig rig(test::plainClip(11, 14), words);
    rig.column.beginSpelling(rig.at(11));
    rig.column.setDraft("the");
    rig.column.commitSpelling(false);
    EXPECT_EQ(rig.at(11).text, "the");
    ASSERT_TRUE(rig.column.offer());
    EXPECT_EQ(*rig.column.offer(), (TranscriptColumnModel::Offer{"teh", "the", 2})) << "context words don't count";
    EXPECT_EQ(rig.column.footBar(), "offer");
    EXPECT_EQ(rig.column.offerText(), "2 more \u201cteh\u201d in this clip");
    rig.column.fixAll();
    EXPECT_EQ(rig.at(11.5).text, "the,");
    EXPECT_EQ(rig.at(12.5).text, "the.");
    EXPECT_EQ(rig.port.editCount, 2) << "all of them in one step";
    EXPECT_FALSE(rig.column.offer());
}

TEST(TranscriptSpelling, WhatTheFieldSaves) {
    struct Case { const char* name; const char* draft; int edits; std::vector<std::string> shown; bool offer; };
    const std::vector<Case> cases = {
        {"unchanged", "apple", 0, {"apple"}, false},
        {"empty", "  ", 0, {"apple"}, false},
        {"case only", "Apple", 1, {"Apple"}, false},
        // The new second word still reads as the old one, so it is offered.
        {"two words", "  big \t apple ", 1, {"big", "apple"}, true},
    };
    for (const Case& c : cases) {
        Rig rig(test::plainClip(11, 14), {word("apple", 12, 12.6), word("end", 13, 13.4)});
        rig.column.beginSpelling(rig.at(12));
        rig.column.setDraft(c.draft);
        rig.column.commitSpelling(false);
        EXPECT_EQ(rig.port.editCount, c.edits) << c.name;
        std::vector<std::string> shown;
        for (const auto& w : rig.port.transcriptValue->fixed(rig.port.clipValue.fixes).words)
            if (w.start < 13) {
                shown.push_back(w.text);
                EXPECT_FALSE(w.isUnsure()) << c.name;
            }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(rig.column.offer().has_value(), c.offer) << c.name;
        EXPECT_FALSE(rig.column.spelling()) << c.name;
    }
}

TEST(TranscriptSpelling, TabMovesOnEscCancelsFocusLossSaves) {
    Rig rig = tenWords();
    rig.column.beginSpelling(rig.at(12));
    rig.column.commitSpelling(true);
    EXPECT_EQ(rig.column.spelling(), 12.5) << "Tab on an unchanged word opens the next";
    EXPECT_EQ(rig.port.editCount, 0);

    rig.column.setDraft("changed");
    rig.column.cancelSpelling();
    EXPECT_EQ(rig.port.editCount, 0);
    EXPECT_FALSE(rig.column.spelling());

    rig.column.beginSpelling(rig.at(13));
    rig.column.draftFocusChanged(false);
    EXPECT_TRUE(rig.column.spelling()) << "losing focus it never had saves nothing";
    rig.column.draftFocusChanged(true);
    rig.column.setDraft("typed");
    rig.column.draftFocusChanged(false);
    EXPECT_FALSE(rig.column.spelling());
    EXPECT_EQ(rig.at(13).text, "typed");

    rig.column.beginSpelling(rig.at(13.5));
    rig.column.setDraft("last");
    rig.column.commitSpelling(true);
    EXPECT_EQ(rig.at(13.5).text, "last");
    EXPECT_FALSE(rig.column.spelling()) << "the clip's last word closes the field";
}

TEST(TranscriptSpelling, RunEditorAndChangingBack) {
    Rig rig = tenWords();
    rig.column.click(rig.at(12));
    rig.keys.shift = true;
    rig.column.click(rig.at(12.5));
    rig.column.beginRunSpellingSelection();
    EXPECT_EQ(rig.column.footBar(), "run");
    EXPECT_EQ(rig.column.runDraft(), "w120 w125");
    rig.column.cancelRunSpelling();
    EXPECT_EQ(rig.column.footBar(), "selection") << "Esc brings the bar back";

    rig.column.beginRunSpellingSelection();
    rig.column.setRunDraft("one");
    rig.column.commitRunSpelling();
    EXPECT_EQ(rig.at(12).text, "one");
    EXPECT_FALSE(rig.column.range());
    EXPECT_FALSE(rig.column.offer()) << "a run fix makes no offer";
    const auto menu = rig.column.wordMenu(rig.at(12));
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[1].title, "Change back to \u201cw120 w125\u201d");
    rig.column.changeBack(rig.at(12));
    EXPECT_EQ(rig.at(12).text, "w120");
    EXPECT_EQ(rig.port.editCount, 2);

    rig.column.click(rig.at(13));
    rig.column.click(rig.at(13.5));
    rig.column.beginRunSpellingSelection();
    rig.column.setRunDraft("");
    rig.column.commitRunSpelling();
    EXPECT_EQ(rig.port.editCount, 2) << "an empty run saves nothing";
    EXPECT_FALSE(rig.column.range());
}

TEST(TranscriptSelection, BarActionsUseTheWordsOrTheSpan) {
    Rig rig = tenWords();
    const auto select = [&](double from, double to) {
        rig.keys.shift = false;
        rig.column.click(rig.at(from));
        rig.keys.shift = true;
        rig.column.click(rig.at(to));
    };
    rig.edit();
    select(10.5, 13); // a plain click before the clip edits nothing
    EXPECT_EQ(rig.column.selectionCount(), "5 words \u00b7 2.9 s");
    EXPECT_EQ(rig.column.selectionAction(), "Skip");
    rig.column.selectionBarAction();
    EXPECT_EQ(rig.port.clipValue.removed, (std::vector<TimeSpan>{{11, 13.4}})) << "from the first word's start to the last's end";
    EXPECT_FALSE(rig.column.range());
    EXPECT_FALSE(rig.column.anchor());

    select(10.5, 12);
    EXPECT_EQ(rig.column.selectionAction(), "Bring back");
    rig.column.click(rig.at(13.5));
    EXPECT_EQ(rig.column.selectionAction(), "Skip") << "one kept word turns it back";
    rig.column.click(rig.at(12));
    rig.column.selectionBarAction();
    EXPECT_EQ(rig.port.clipValue.keep, (std::vector<double>{11, 11.5, 12}));
    EXPECT_EQ(rig.port.clipValue.removed, (std::vector<TimeSpan>{{12.4, 13.4}}));

    rig.column.toggleEditing();
    select(11, 11.5);
    EXPECT_EQ(rig.column.selectionAction(), "Trim to this");
    const int before = rig.port.editCount;
    rig.column.selectionBarAction();
    EXPECT_EQ(rig.port.editCount, before) << "a span under 3 s trims nothing";
    EXPECT_FALSE(rig.column.range());
    select(10.5, 13.5);
    rig.column.selectionBarAction();
    EXPECT_DOUBLE_EQ(rig.port.clipValue.start, 10.5) << "the span itself, not its words";
    EXPECT_DOUBLE_EQ(rig.port.clipValue.end, 13.9);
}

TEST(TranscriptSpeakers, RenamingTrimsAndIgnoresEmptyNames) {
    Rig rig(test::plainClip(11, 14), {word("a", 11, 11.4, "A"), word("b", 12, 12.4, "B"), word("c", 13, 13.4, "Z")});
    ASSERT_EQ(rig.column.paragraphList().size(), 3u);
    rig.column.beginRename(1);
    EXPECT_EQ(rig.column.renaming(), "B");
    EXPECT_EQ(rig.column.newName(), "Ben");
    rig.column.setNewName("  Dana Lee\t");
    rig.column.commitRename();
    EXPECT_EQ(rig.port.renames, (std::vector<std::pair<std::string, std::string>>{{"B", "Dana Lee"}}));
    EXPECT_EQ(rig.column.rows()->index(1).data(TranscriptParagraphRows::speakerNameRole).toString(), "Dana Lee");
    EXPECT_FALSE(rig.column.renamingOpen());

    rig.column.beginRename(0);
    rig.column.setNewName(" \t");
    rig.column.commitRename();
    EXPECT_EQ(rig.port.renames.size(), 1u);

    rig.column.beginRename(2);
    EXPECT_EQ(rig.column.newName(), "");
    EXPECT_EQ(rig.column.rows()->index(2).data(TranscriptParagraphRows::speakerNameRole).toString(), "Speaker");
    EXPECT_EQ(rig.column.rows()->index(2).data(TranscriptParagraphRows::speakerColorRole).toString(), "#FF6A3D");
}

TEST(TranscriptHeader, EditSwitchSearchAndClipChange) {
    Rig rig = tenWords();
    rig.environment["VANTREL_TRANSCRIPT"] = "edit";
    rig.column.setAutomatedRun(true);
    rig.column.runAutomation();
    EXPECT_TRUE(rig.column.editMode());
    EXPECT_EQ(rig.setting.writes, 0);
    rig.column.toggleEditing();
    EXPECT_TRUE(rig.column.editMode()) << "the stored setting turns on as the snapshot flag goes";
    EXPECT_TRUE(rig.setting.value);
    EXPECT_FALSE(rig.column.snapshotEditing());

    QSignalSpy scrolls(&rig.column, &TranscriptColumnModel::scrollToRow);
    rig.column.toggleSearch();
    rig.column.setQuery("  w13");
    EXPECT_EQ(scrolls.count(), 1) << "the trimmed query finds a word";
    EXPECT_FALSE(rig.column.itemsOf(0).at(6).toMap().value("hit").toBool()) << "marks use the query as typed";
    rig.column.setQuery("W13");
    EXPECT_TRUE(rig.column.itemsOf(0).at(6).toMap().value("hit").toBool());
    rig.column.toggleSearch();
    EXPECT_EQ(rig.column.query(), "");

    rig.column.beginSpelling(rig.at(12));
    rig.port.clipValue.id = "c02";
    rig.column.refresh();
    EXPECT_FALSE(rig.column.spelling()) << "another clip closes the field";
    EXPECT_TRUE(rig.column.editMode());
}

TEST(TranscriptHeader, AutomationOpensEditorsFromTheEnvironment) {
    struct Case { std::map<std::string, std::string> env; int edits; std::optional<double> spelling; const char* foot; };
    const std::vector<Case> cases = {
        {{{"VANTREL_TRANSCRIPT", "Edit"}}, 0, std::nullopt, ""},
        {{{"VANTREL_FIX", "12.1=fixed"}}, 1, std::nullopt, ""},
        {{{"VANTREL_FIX", "12.1="}}, 0, std::nullopt, ""},
        {{{"VANTREL_SPELL", "0:13"}}, 0, 13.0, ""},
        {{{"VANTREL_RUN", "12-13"}}, 0, std::nullopt, "run"},
        {{{"VANTREL_RUN", "12-13-14"}}, 0, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Rig rig = tenWords();
        rig.environment = c.env;
        rig.column.setAutomatedRun(true);
        rig.column.runAutomation();
        EXPECT_FALSE(rig.column.editMode());
        EXPECT_EQ(rig.port.editCount, c.edits) << c.env.begin()->second;
        EXPECT_EQ(rig.column.spelling(), c.spelling) << c.env.begin()->second;
        EXPECT_EQ(rig.column.footBar(), c.foot) << c.env.begin()->second;
    }
    Rig quiet = tenWords();
    quiet.environment = {{"VANTREL_SPELL", "13"}};
    quiet.column.runAutomation();
    EXPECT_FALSE(quiet.column.spelling()) << "only automated runs read the environment";
}

} // namespace
} // namespace vantrel
