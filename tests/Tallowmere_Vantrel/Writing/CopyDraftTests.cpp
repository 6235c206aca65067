// The writing tab's draft of copy.json against a file the test holds: taking
// over the episode's copy, writing each edit, adopting a file the agent wrote
// meanwhile instead of writing over it, and telling a failed write.

#include "Writing/CopyDraft.h"

#include "../PipelineFixtures.h"

#include "Model/VantrelJSON.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantrel {
namespace {

CopyFile copyTitled(const std::string& title) {
    CopyFile copy;
    copy.episode.titles = {title};
    return copy;
}

// copy.json in memory: each write makes a new stamp, as an atomic replace does.
struct MemoryFile {
    std::optional<CopyFile> content;
    std::uint64_t generation = 0;
    int writes = 0;
    bool failing = false;
    bool unreadable = false;

    void replace(const CopyFile& copy) {
        content = copy;
        ++generation;
    }
    CopyDraft::File port() {
        CopyDraft::File file;
        file.stamp = [this]() -> std::optional<DocumentStamp> {
            if (!content) return std::nullopt;
            return DocumentStamp{0, 0, generation};
        };
        file.read = [this] { return unreadable ? std::nullopt : content; };
        file.write = [this](const CopyFile& copy) {
            if (failing) throw std::runtime_error("No space left on device");
            ++writes;
            replace(copy);
        };
        return file;
    }
};

TEST(CopyDraft, TakesTheCopyWhenShownAndFollowsNewOnes) {
    MemoryFile file;
    file.replace(copyTitled("One"));
    CopyDraft draft(file.port());
    EXPECT_FALSE(draft.show(std::nullopt));
    EXPECT_FALSE(draft.loaded());
    EXPECT_TRUE(draft.show(copyTitled("One")));
    EXPECT_FALSE(draft.show(copyTitled("Two"))); // already loaded
    EXPECT_EQ(draft.draft(), copyTitled("One"));

    struct Step {
        std::optional<CopyFile> stored;
        bool running;
        bool changes;
        std::string title;
    } steps[] = {
        {std::nullopt, false, false, "One"},     // a missing copy keeps the draft
        {copyTitled("Two"), true, true, "Two"},  // a new copy while the agent runs
        {copyTitled("Two"), true, false, "Two"}, // equal while it runs: nothing
        {copyTitled("Three"), false, true, "Three"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(draft.follow(step.stored, step.running), step.changes) << step.title;
        EXPECT_EQ(draft.draft().episode.titles.front(), step.title);
    }
    EXPECT_EQ(file.writes, 0);
}

TEST(CopyDraft, EditsAreWrittenOnlyOnceLoadedAndWhenTheyDiffer) {
    MemoryFile file;
    file.replace(copyTitled("One"));
    CopyDraft draft(file.port());
    // Before the draft holds the episode's copy nothing is written.
    EXPECT_EQ(draft.edit(copyTitled("Early"), copyTitled("One")).outcome, CopyDraft::Outcome::nothing);
    EXPECT_EQ(file.writes, 0);

    draft.follow(copyTitled("One"), false);
    EXPECT_EQ(draft.edit(copyTitled("One"), copyTitled("One")).outcome, CopyDraft::Outcome::nothing);
    EXPECT_EQ(draft.edit(copyTitled("One!"), copyTitled("One")).outcome, CopyDraft::Outcome::saved);
    EXPECT_EQ(file.content, copyTitled("One!"));
    // The next keystroke goes on from the draft's own write.
    EXPECT_EQ(draft.edit(copyTitled("One!!"), copyTitled("One!")).outcome, CopyDraft::Outcome::saved);
    EXPECT_EQ(file.writes, 2);
    EXPECT_EQ(file.content, copyTitled("One!!"));
}

TEST(CopyDraft, AFileTheAgentWroteMeanwhileIsAdoptedNotOverwritten) {
    MemoryFile file;
    file.replace(copyTitled("Draft"));
    CopyDraft draft(file.port());
    draft.follow(copyTitled("Draft"), false);
    // The rewrite lands before the episode's watcher has read it.
    file.replace(copyTitled("Rewritten"));
    const auto result = draft.edit(copyTitled("Draft typed"), copyTitled("Draft"));
    EXPECT_EQ(result.outcome, CopyDraft::Outcome::adopted);
    EXPECT_EQ(draft.draft(), copyTitled("Rewritten"));
    EXPECT_EQ(file.content, copyTitled("Rewritten"));
    EXPECT_EQ(file.writes, 0);
    // From there edits are written again.
    EXPECT_EQ(draft.edit(copyTitled("Rewritten, typed"), copyTitled("Draft")).outcome, CopyDraft::Outcome::saved);
    EXPECT_EQ(file.content, copyTitled("Rewritten, typed"));

    // A half-written file is no version to adopt: the edit is written.
    file.replace(copyTitled("Half"));
    file.unreadable = true;
    EXPECT_EQ(draft.edit(copyTitled("Mine"), copyTitled("Rewritten, typed")).outcome, CopyDraft::Outcome::saved);
    file.unreadable = false;
    EXPECT_EQ(file.content, copyTitled("Mine"));
}

TEST(CopyDraft, AFailedWriteIsToldAndTheNextEditTriesAgain) {
    MemoryFile file;
    file.replace(copyTitled("One"));
    CopyDraft draft(file.port());
    draft.follow(copyTitled("One"), false);
    file.failing = true;
    const auto failed = draft.edit(copyTitled("Two"), copyTitled("One"));
    EXPECT_EQ(failed.outcome, CopyDraft::Outcome::failed);
    EXPECT_EQ(failed.problem, "No space left on device");
    EXPECT_EQ(draft.draft(), copyTitled("Two")); // the user's text stays
    EXPECT_EQ(file.content, copyTitled("One"));
    file.failing = false;
    EXPECT_EQ(draft.edit(copyTitled("Two!"), copyTitled("One")).outcome, CopyDraft::Outcome::saved);
    EXPECT_EQ(file.content, copyTitled("Two!"));
}

TEST(CopyDraft, TheRealFileIsWrittenAtomicallyAndReadBack) {
    test::TemporaryFolder temp;
    const auto path = temp / "copy.json";
    VantrelJSON::write(copyTitled("One"), path);
    CopyDraft draft(CopyDraft::fileAt(path));
    draft.show(copyTitled("One"));
    EXPECT_EQ(draft.edit(copyTitled("Two"), copyTitled("One")).outcome, CopyDraft::Outcome::saved);
    EXPECT_EQ(VantrelJSON::read<CopyFile>(path), copyTitled("Two"));
    // Another writer's version is adopted.
    VantrelJSON::write(copyTitled("Agent"), path);
    EXPECT_EQ(draft.edit(copyTitled("Three"), copyTitled("Two")).outcome, CopyDraft::Outcome::adopted);
    EXPECT_EQ(VantrelJSON::read<CopyFile>(path), copyTitled("Agent"));
}

} // namespace
} // namespace vantrel
