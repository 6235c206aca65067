/*
 * Tests how RenderInputs::load builds a clip's render inputs and fingerprint, and how
 * isRenderCurrent and setClipStatus read and write the project documents. Each test builds an
 * Episode, which writes the project, transcript, clip plan and style files into a temporary
 * folder. A test then edits the in-memory transcript or plan, calls save(), and reloads through
 * RenderInputs. Because load reads only from disk, an edit with no save() after it is invisible to
 * the fingerprint.
 */
#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Model/VantrelJSON.h"
#include "Project/ProjectFolder.h"
#include "Render/RenderInputs.h"
#include "Render/RenderManifest.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A small episode: a transcript of one word per second over 40 s and two clips.
struct Episode {
    // Declared before project, because members are built in declaration order and project is built
    // from folder.path().
    test::TemporaryFolder folder;
    ProjectFolder project{folder.path()};
    Transcript transcript;
    ClipPlan plan;

    // Writes project.json first and style.json last; load fails without the project file, and it
    // falls back to the bold preset without the style file.
    Episode() {
        ProjectInfo info;
        info.id = "E1";
        info.title = "Episode";
        info.source.file = "source.mp4";
        info.source.width = 1920;
        info.source.height = 1080;
        info.source.fps = 30;
        VantrelJSON::write(info, project.projectFile());
        // Word i spans i to i+0.6 s. So word 25 (25–25.6 s) lies inside c1's 20–30 s, and word 5
        // (5–5.6 s) lies well before it.
        for (int i = 0; i < 40; ++i) {
            Transcript::Word word;
            word.text = "word" + std::to_string(i);
            word.start = i;
            word.end = i + 0.6;
            word.speaker = "S1";
            transcript.words.push_back(word);
        }
        Clip first;
        first.id = "c1";
        first.start = 20;
        first.end = 30;
        first.hook = "A hook";
        // c2 copies c1 and changes only the id and start, so it spans 5–30 s with the same hook.
        Clip second = first;
        second.id = "c2";
        second.start = 5;
        plan.clips = {first, second};
        save();
        VantrelJSON::write(Preset::clean().style, project.styleFile());
    }
    // Rewrites both the transcript and the plan on every call, whichever one was edited.
    void save() {
        VantrelJSON::write(transcript, project.transcriptFile());
        VantrelJSON::write(plan, project.clipsFile());
    }
    // Loads afresh from disk each time; the default id is c1, the 20–30 s clip.
    std::string fingerprint(const std::string& id = "c1") { return RenderInputs::load(project, id).fingerprint(); }
};

TEST(RenderInputs, FingerprintCoversTheClipItsWordsAndItsStyle) {
    Episode episode;
    const std::string base = episode.fingerprint();
    // The fingerprint is 24 lowercase hexadecimal characters.
    ASSERT_EQ(base.size(), 24u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The stored status is not part of it.
    episode.plan.clips[0].status = ClipStatus::rendered;
    // Only the status changed here, so the fingerprint must match base.
    episode.save();
    EXPECT_EQ(episode.fingerprint(), base);
    episode.plan.clips[0].status = ClipStatus::failed;
    episode.save();
    EXPECT_EQ(episode.fingerprint(), base);

    // A word far before the clip is not; one inside it is.
    episode.transcript.words[5].text = "changed";
    // Word 5 ends at 5.6 s, 14.4 s before c1 starts, so it must not reach c1's fingerprint.
    episode.save();
    EXPECT_EQ(episode.fingerprint(), base);
    episode.transcript.words[25].text = "Word25";
    episode.save();
    const std::string wordChanged = episode.fingerprint();
    EXPECT_NE(wordChanged, base);

    // So is the episode style, and the clip's own fields.
    Style style = Preset::clean().style;
    // Flipping one caption flag changes the episode style and so the fingerprint.
    style.captions.uppercase = !style.captions.uppercase;
    VantrelJSON::write(style, episode.project.styleFile());
    EXPECT_NE(episode.fingerprint(), wordChanged);
    episode.plan.clips[0].hook = "Another hook";
    episode.save();
    const std::string hookChanged = episode.fingerprint();
    EXPECT_NE(hookChanged, wordChanged);

    // Without style.json the bold preset's style is used, the same every time.
    std::filesystem::remove(episode.project.styleFile());
    const RenderInputs first = RenderInputs::load(episode.project, "c1");
    EXPECT_EQ(first.style, Preset::bold().style);
    EXPECT_EQ(first.fingerprint(), episode.fingerprint());
}

// Precedence for removePauses: a clip StylePatch wins over the clip's cutSilences, which wins over
// the episode style.
TEST(RenderInputs, EffectiveStyleTakesPauseRemovalFromPatchThenClip) {
    Episode episode;
    const bool episodeValue = Preset::clean().style.cleanup.removePauses;
    const std::string base = episode.fingerprint();

    // Setting cutSilences to the episode's own value leaves the effective style alone but still
    // changes the fingerprint.
    episode.plan.clips[0].cutSilences = episodeValue;
    episode.save();
    const RenderInputs same = RenderInputs::load(episode.project, "c1");
    EXPECT_EQ(same.style.cleanup.removePauses, episodeValue);
    EXPECT_NE(same.fingerprint(), base); // the clip's own encoding changed

    episode.plan.clips[0].cutSilences = !episodeValue;
    episode.save();
    EXPECT_EQ(RenderInputs::load(episode.project, "c1").style.cleanup.removePauses, !episodeValue);

    StylePatch patch;
    patch.removePauses = false;
    episode.plan.clips[0].style = patch;
    // The patch says false and cutSilences says true, so false must win.
    episode.plan.clips[0].cutSilences = true;
    episode.save();
    EXPECT_FALSE(RenderInputs::load(episode.project, "c1").style.cleanup.removePauses);
}

TEST(RenderInputs, LoadingFailures) {
    Episode episode;
    // The first of two clips with one id is the one rendered.
    episode.plan.clips[1].id = "c1";
    episode.save();
    EXPECT_DOUBLE_EQ(RenderInputs::load(episode.project, "c1").clip.start, 20);

    try {
        RenderInputs::load(episode.project, "c9");
        FAIL() << "expected unsupported";
    } catch (const VantrelError& error) {
        EXPECT_STREQ(error.what(), "There is no clip c9 in clips.json.");
    }
    // A malformed transcript and a missing project file each make load throw.
    test::writeFile(episode.project.transcriptFile(), "{");
    EXPECT_ANY_THROW(RenderInputs::load(episode.project, "c1"));
    std::filesystem::remove(episode.project.projectFile());
    EXPECT_ANY_THROW(RenderInputs::load(episode.project, "c1"));
}

TEST(RenderInputs, ARenderIsCurrentOnlyForTheDocumentsItWasMadeFrom) {
    Episode episode;
    EXPECT_FALSE(isRenderCurrent(episode.project, "c1")); // never rendered

    // A render counts as current only when its manifest fingerprint matches and a file exists at
    // renderFile(id).
    RenderResult result;
    result.clipId = "c1";
    result.fingerprint = episode.fingerprint();
    RenderManifest::record(result, episode.project);
    EXPECT_FALSE(isRenderCurrent(episode.project, "c1")); // no video yet
    test::writeFile(episode.project.renderFile("c1"), "video");
    EXPECT_TRUE(isRenderCurrent(episode.project, "c1"));

    // An edit made after the render (the status still says rendered).
    episode.plan.clips[0].status = ClipStatus::rendered;
    // Moving the end from 30 to 28 changes the fingerprint, so the render is stale even though the
    // status says rendered.
    episode.plan.clips[0].end = 28;
    episode.save();
    EXPECT_FALSE(isRenderCurrent(episode.project, "c1"));
    EXPECT_FALSE(isRenderCurrent(episode.project, "../c1"));
}

TEST(RenderInputs, StatusIsWrittenOnlyWhenItChanges) {
    Episode episode;
    // Only c1 changes; c2 keeps its planned status.
    setClipStatus(episode.project, "c1", ClipStatus::rendering);
    auto plan = VantrelJSON::read<ClipPlan>(episode.project.clipsFile());
    EXPECT_EQ(plan.clip("c1")->status, ClipStatus::rendering);
    EXPECT_EQ(plan.clip("c2")->status, ClipStatus::planned);

    // Unchanged status and missing clips leave the file's bytes alone.
    const std::string marked = test::readFile(episode.project.clipsFile()) + "\n\n";
    test::writeFile(episode.project.clipsFile(), marked);
    setClipStatus(episode.project, "c1", ClipStatus::rendering);
    setClipStatus(episode.project, "gone", ClipStatus::failed);
    EXPECT_EQ(test::readFile(episode.project.clipsFile()), marked);

    // With clips.json gone, setClipStatus throws instead of making a new plan.
    std::filesystem::remove(episode.project.clipsFile());
    EXPECT_ANY_THROW(setClipStatus(episode.project, "c1", ClipStatus::failed));
}

} // namespace
} // namespace vantrel
