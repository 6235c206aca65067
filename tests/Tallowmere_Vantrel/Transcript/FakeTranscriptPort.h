/*
 * An in-memory TranscriptPort for tests: it holds a clip, an optional transcript and a style, and
 * rebuilds a CutList from them whenever the clip changes. commit pushes the old clip onto an undo
 * stack, clears redo, counts the edit, rebuilds and then calls onChanged, while undo restores
 * without counting or calling back. FakeInput and MemorySetting give the code under test a clock,
 * a Shift key and a setting the test drives by hand, and the free functions build words and clips.
 */
#pragma once
// A clip session for the transcript column's tests: a clip, a transcript and
// a style in memory; commits keep an undo stack and "rebuild" the preview's
// cut list; every call is recorded.

#include "Editor/ClipEdits.h"
#include "Transcript/TranscriptColumnModel.h"

#include <chrono>
#include <vector>

namespace vantrel::test {

struct FakeTranscriptPort final : TranscriptPort {
    Clip clipValue;
    std::optional<Transcript> transcriptValue;
    Style style;
    std::optional<CutList> cuts;   // the built preview's; none before a build
    // Setting this to false takes effect only at the next rebuild, through commit or undo, which
    // then leaves cuts empty as before a build.
    bool built = true;
    double time = 0;               // source seconds
    bool playing = false;
    int editCount = 0;
    std::vector<Clip> undoStack, redoStack;
    std::vector<double> seeks;
    int pauses = 0;
    std::vector<std::pair<std::string, std::string>> renames;

    // The constructor builds at once, so sceneCuts is ready before the first commit.
    FakeTranscriptPort(Clip clip, std::optional<Transcript> transcript) : clipValue(std::move(clip)), transcriptValue(std::move(transcript)) {
        rebuild();
    }

    // Cuts come from the clip's effective style over the episode style. Without a transcript there
    // are no cuts.
    void rebuild() {
        if (built && transcriptValue)
            cuts = CutList::make(clipValue, clipValue.effectiveStyle(style), *transcriptValue);
        else
            cuts.reset();
    }

    Clip clip() const override { return clipValue; }
    const Transcript* transcript() const override { return transcriptValue ? &*transcriptValue : nullptr; }
    const Style& episodeStyle() const override { return style; }
    const CutList* sceneCuts() const override { return cuts ? &*cuts : nullptr; }
    double sourceTime() const override { return time; }
    bool isPlaying() const override { return playing; }
    int edits() const override { return editCount; }

    // An unchanged clip is a no-op: no undo entry, no edit counted and no callback.
    void commit(const Clip& edited) override {
        if (edited == clipValue) return;
        undoStack.push_back(clipValue);
        redoStack.clear();
        ++editCount;
        clipValue = edited;
        rebuild();
        if (onChanged) onChanged();
    }
    void setSkipped(bool skip, double start, double end, const std::vector<double>& wordStarts) override {
        // Both directions go through commit, so a skip or a bring-back is undoable and counted
        // like any other edit.
        commit(skip ? ClipEdits::skipping(clipValue, {start, end}) : ClipEdits::bringingBack(clipValue, {start, end}, wordStarts));
    }
    // Undo rebuilds the cuts but doesn't count an edit or call onChanged, so edits() stays as it
    // was.
    void undo() override {
        if (undoStack.empty()) return;
        redoStack.push_back(clipValue);
        clipValue = undoStack.back();
        undoStack.pop_back();
        rebuild();
    }
    void pause() override {
        ++pauses;
        playing = false;
    }
    // Only records the time; sourceTime and playing are left unchanged.
    void seek(double output) override { seeks.push_back(output); }
    // The rename is recorded even without a transcript, and only the first speaker with that id is
    // renamed.
    void renameSpeaker(const std::string& id, const std::string& name) override {
        renames.emplace_back(id, name);
        if (!transcriptValue) return;
        for (auto& speaker : transcriptValue->speakers)
            if (speaker.id == id) {
                speaker.name = name;
                break;
            }
    }
};

// A clock, a Shift key and a double-click interval the test moves by hand.
struct FakeInput {
    bool shift = false;
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds interval{400};

    // The lambdas capture this, so the ClickInput must not outlive this FakeInput. Changes to
    // shift, now or interval show through on the next call.
    ClickInput input() {
        return {[this] { return shift; }, [this] { return now; }, [this] { return interval; }};
    }
    // Moves the clock forward, so tests can land inside or outside the double-click interval.
    void wait(std::chrono::milliseconds span) { now += span; }
};

// A bool setting kept in memory that counts its writes.
struct MemorySetting {
    bool value = false;
    int writes = 0;
    EditingSetting setting() {
        // The comma operator stores the value and then counts the write, on every call, even when
        // the value doesn't change.
        return {[this] { return value; }, [this](bool on) { value = on, ++writes; }};
    }
};

// Builds one transcript word, with an optional speaker.
inline Transcript::Word word(std::string text, double start, double end, std::optional<std::string> speaker = std::nullopt) {
    Transcript::Word w;
    w.text = std::move(text);
    w.start = start;
    w.end = end;
    w.speaker = std::move(speaker);
    return w;
}

// Words of 0.4 s every 0.5 s from `from`, named w<start in tenths>.
inline std::vector<Transcript::Word> steadyWords(double from, double to, std::optional<std::string> speaker = std::nullopt) {
    std::vector<Transcript::Word> words;
    // The 1e-9 margin keeps rounding from adding a word that starts at `to`. steadyWords(0, 1.5)
    // gives w0, w5 and w10 at 0, 0.5 and 1.0.
    for (double t = from; t < to - 1e-9; t += 0.5)
        words.push_back(word("w" + std::to_string(int(std::lround(t * 10))), t, t + 0.4, speaker));
    return words;
}

// Every clip gets the id "c01" and spans the given source seconds, with everything else as
// constructed.
inline Clip plainClip(double start, double end) {
    Clip clip;
    clip.id = "c01";
    clip.start = start;
    clip.end = end;
    return clip;
}

} // namespace vantrel::test
