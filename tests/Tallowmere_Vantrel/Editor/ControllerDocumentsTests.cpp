// The clip session over a real episode folder and its controller: saves go
// through the controller's locked edits, failures come back as messages, and
// the session hears the controller's reloads.
#include "../PipelineFixtures.h"
#include "Editor/ControllerDocuments.h"
#include "Pipeline/EpisodeController.h"
#include "SessionFakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::qpath;

// Members are built in declaration order, so the model exists before the episode folder is written
// under the same root; each test gets its own folder, model and fakes.
struct OpenEpisode {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = test::writeEpisode(place.root(), "Talk", "Talk");
    test::FakePlayer player;
    test::FakeTicks ticks;
    test::FakeFollower follower;
    test::FakeStills stills;

    // The status given lands on c01, and every test that passes none starts from a rendered clip.
    explicit OpenEpisode(ClipStatus status = ClipStatus::rendered) {
        writeClip("first hook", status);
        VantrelJSON::write(test::timedTranscript(40), path / "transcript.json");
    }
    // Replaces clips.json wholesale with a one-clip plan (preset bold, c01 from 1 to 4 s), so
    // tests can change the file behind the controller and then reload or save.
    void writeClip(const std::string& hook, ClipStatus status) {
        ClipPlan plan;
        plan.preset = "bold";
        Clip clip;
        clip.id = "c01";
        clip.start = 1;
        clip.end = 4;
        clip.hook = hook;
        clip.status = status;
        plan.clips.push_back(clip);
        VantrelJSON::write(plan, path / "clips.json");
    }
    // The model hands out the controller for this folder, and the pointer is dereferenced without
    // a null check.
    EpisodeController& controller() { return *model->controller(qpath(path)); }
    ClipPlan stored() const { return VantrelJSON::read<ClipPlan>(path / "clips.json"); }
    // Builds a non-automated session on c01 over the given documents and the fakes, then attaches
    // it, which is what lets the adapter pass reloads on to it.
    std::unique_ptr<ClipSession> open(ControllerDocuments& documents) {
        auto session =
            std::make_unique<ClipSession>(SessionPorts{&documents, &player, &ticks, &follower, &stills, false, {}}, "c01");
        documents.attach(session.get());
        return session;
    }
};

TEST(ControllerDocuments, AnEditIsSavedUnderTheLockKeepingTheStoredStatus) {
    OpenEpisode episode;
    ControllerDocuments documents(episode.controller());
    documents.requestTool(EditorTool::layout);
    auto session = episode.open(documents);
    EXPECT_EQ(session->tool(), EditorTool::layout);
    // The tool requested before the session opened was consumed by the session, so a second take
    // yields nothing.
    EXPECT_FALSE(documents.takeRequestedTool()) << "the request is taken once";

    // The engine marked the clip failed after the controller last read it.
    episode.writeClip("first hook", ClipStatus::failed);
    // The clip held in memory still says rendered, so the save has to take the failed status from
    // disk.
    Clip edited = session->clip();
    edited.hook = "sharper hook";
    ASSERT_TRUE(session->commit(edited));
    const Clip stored = *episode.stored().clip("c01");
    EXPECT_EQ(stored.hook, "sharper hook");
    EXPECT_EQ(stored.status, ClipStatus::failed) << "the stored status stays, not the one held in memory";
    EXPECT_EQ(session->clip().hook, "sharper hook") << "the plan is read again after the save";
    EXPECT_TRUE(session->saveError().isEmpty());
}

TEST(ControllerDocuments, TheSessionHearsEveryReloadThatChangedSomething) {
    OpenEpisode episode;
    ControllerDocuments documents(episode.controller());
    auto session = episode.open(documents);
    // The spy counts clipChanged emissions; the check below asks for at least one, not exactly
    // one.
    QSignalSpy heard(session.get(), &ClipSession::clipChanged);

    episode.writeClip("written by the agent", ClipStatus::planned);
    episode.controller().reload();
    EXPECT_GE(heard.count(), 1);
    EXPECT_EQ(session->clip().hook, "written by the agent");

    // A session gone: the adapter no longer reaches it.
    session.reset();
    episode.writeClip("again", ClipStatus::planned);
    // With no assertion after it, this reload only has to run without reaching the destroyed
    // session.
    episode.controller().reload();
}

TEST(ControllerDocuments, FailedSavesComeBackAsMessagesNamingTheFile) {
    OpenEpisode episode;
    EpisodeController& controller = episode.controller();
    ControllerDocuments documents(controller);
    auto session = episode.open(documents);

    // clips.json no longer decodes: the session shows where, and nothing is written over it.
    test::writeFile(episode.path / "clips.json", R"({"preset": "bold", "clips": [{"id": 7}]})");
    Clip edited = session->clip();
    edited.hook = "lost?";
    // commit reports false, and a failed save leaves no undo step.
    EXPECT_FALSE(session->commit(edited));
    EXPECT_TRUE(session->saveError().startsWith("The change wasn't saved: clips.json couldn't be read at"))
        << session->saveError().toStdString();
    EXPECT_FALSE(session->canUndo());
    // Marking renders stale reads the same broken file and fails with a message starting with
    // clips.json.
    const auto stale = documents.markRendersStale();
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->rfind("clips.json", 0), 0u) << *stale;

    // style.json can't be replaced (a folder stands in its place): the style held stays.
    const Style before = controller.style();
    fs::create_directories(episode.path / "style.json");
    Style changed = before;
    changed.captions.enabled = !changed.captions.enabled;
    // saveStyle returns the failure message, and the controller's style still compares equal to
    // the copy taken before.
    const auto styleFailure = documents.saveStyle(changed);
    ASSERT_TRUE(styleFailure);
    EXPECT_EQ(styleFailure->rfind("style.json", 0), 0u) << *styleFailure;
    EXPECT_EQ(controller.style(), before);
}

TEST(ControllerDocuments, RendersGoStaleOnlyWhereSomethingWasRendered) {
    struct Case {
        ClipStatus stored;
        ClipStatus after;
    };
    // Only a rendered clip becomes planned; planned and failed clips keep their status, both in
    // clips.json and in the controller's plan.
    for (const Case& row : {Case{ClipStatus::rendered, ClipStatus::planned}, Case{ClipStatus::planned, ClipStatus::planned},
                            Case{ClipStatus::failed, ClipStatus::failed}}) {
        OpenEpisode episode(row.stored);
        ControllerDocuments documents(episode.controller());
        EXPECT_EQ(documents.markRendersStale(), std::nullopt) << "nothing to mark is no failure";
        EXPECT_EQ(episode.stored().clip("c01")->status, row.after);
        EXPECT_EQ(episode.controller().plan().clip("c01")->status, row.after);
    }
}

} // namespace
} // namespace vantrel
