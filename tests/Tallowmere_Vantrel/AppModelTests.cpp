/*
 * Tests of the application model's stored settings and its agent sign-in checks. Each test builds
 * a model from a ModelPlace fixture, whose settings store outlives any model made from it, so a
 * second model can read what the first one wrote. Settings tests either assign values through the
 * model or plant raw values in the store before the model exists, then read them back through the
 * model's getters, its render queue, or a second QSettings opened on the same file. Agent tests
 * replace the sign-in check with a lambda that answers at once, so refreshAgents has finished by
 * the time it returns.
 */
#include "EpisodeFixtures.h"

#include "LinkImport/LinkImporter.h"
#include "Pipeline/RenderQueue.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::ModelPlace;
using vantrel::test::qpath;

// An empty store must read as every default, and building the model writes empty model.claude and
// model.codex keys while leaving the agent key unwritten.
TEST(AppModelSettings, AnEmptyStoreReadsTheDefaultsAndWritesBothModelKeys) {
    ModelPlace place;
    auto model = place.makeModel();
    EXPECT_EQ(model->agent(), AgentKind::claude);
    EXPECT_EQ(model->renderParallel(), 2);
    EXPECT_EQ(model->renderQueue()->parallel(), 2);
    EXPECT_FALSE(model->crashReports());
    EXPECT_EQ(model->episodesRoot(), place.places.defaultEpisodesRoot);
    EXPECT_FALSE(model->setupComplete());
    EXPECT_FALSE(model->defaultPublisher());
    EXPECT_EQ(model->model(AgentKind::claude), std::nullopt);
    EXPECT_EQ(model->model(AgentKind::codex), std::nullopt);
    ASSERT_TRUE(model->selection());
    EXPECT_EQ(*model->selection(), SidebarItem::library());
    EXPECT_TRUE(model->showSidebar());
    EXPECT_TRUE(model->episodes().empty());
    // The scan made the root.
    EXPECT_TRUE(std::filesystem::is_directory(place.root()));

    // sync pushes what the model wrote through to the file before the store is read directly.
    place.settings->sync();
    EXPECT_EQ(place.settings->value("model.claude"), QVariant(QString()));
    EXPECT_EQ(place.settings->value("model.codex"), QVariant(QString()));
    EXPECT_FALSE(place.settings->contains("agent"));
}

TEST(AppModelSettings, AssignedSettingsPersistIntoTheNextModel) {
    ModelPlace place;
    {
        // The inner scope destroys the first model before the store is reread, so the second model
        // starts only from what was persisted.
        auto model = place.makeModel();
        model->setAgent(AgentKind::codex);
        model->setRenderParallel(4);
        model->setCrashReports(true);
        model->setEpisodesRoot(qpath(place.folder / "Elsewhere"));
        model->setSetupComplete(true);
        model->setDefaultPublisher(PublisherKind::postiz);
        // The codex model name carries a leading space and a trailing tab, which must come back as
        // plain gpt-5 in the next model.
        model->setAgentModel(AgentKind::codex, " gpt-5\t");
    }
    place.settings->sync();
    // A separate QSettings on the same file shows the enums are stored as lowercase names, codex
    // and postiz.
    QSettings reread(place.settings->fileName(), QSettings::IniFormat);
    EXPECT_EQ(reread.value("agent").toString(), "codex");
    EXPECT_EQ(reread.value("defaultPublisher").toString(), "postiz");

    auto model = place.makeModel();
    EXPECT_EQ(model->agent(), AgentKind::codex);
    EXPECT_EQ(model->renderParallel(), 4);
    EXPECT_EQ(model->renderQueue()->parallel(), 4);
    EXPECT_TRUE(model->crashReports());
    EXPECT_EQ(model->episodesRoot(), qpath(place.folder / "Elsewhere"));
    EXPECT_TRUE(model->setupComplete());
    EXPECT_EQ(model->defaultPublisher(), PublisherKind::postiz);
    EXPECT_EQ(model->model(AgentKind::codex), QString("gpt-5"));

    // Clearing the publisher removes the key instead of storing an empty value.
    model->setDefaultPublisher(std::nullopt);
    EXPECT_FALSE(place.settings->contains("defaultPublisher"));
}

// Each case plants one raw value before the model is built; text that matches no known value, such
// as capitalised Codex or 2.5 for a count, falls back to the default.
TEST(AppModelSettings, UnexpectedStoredValuesFallBack) {
    struct Case {
        const char* key;
        QVariant stored;
        std::function<void(const AppModel&)> check;
    };
    const std::vector<Case> cases{
        {"agent", "Codex", [](const AppModel& m) { EXPECT_EQ(m.agent(), AgentKind::claude); }},
        {"agent", "codex", [](const AppModel& m) { EXPECT_EQ(m.agent(), AgentKind::codex); }},
        {"renderParallel", "lots", [](const AppModel& m) { EXPECT_EQ(m.renderParallel(), 2); }},
        {"renderParallel", "2.5", [](const AppModel& m) { EXPECT_EQ(m.renderParallel(), 2); }},
        // No bounds are applied: the queue treats 0 as one at a time.
        {"renderParallel", 0, [](const AppModel& m) { EXPECT_EQ(m.renderParallel(), 0); }},
        {"defaultPublisher", "Publora", [](const AppModel& m) { EXPECT_FALSE(m.defaultPublisher()); }},
        {"defaultPublisher", "uploadpost",
         [](const AppModel& m) { EXPECT_EQ(m.defaultPublisher(), PublisherKind::uploadpost); }},
        {"crashReports", "maybe", [](const AppModel& m) { EXPECT_FALSE(m.crashReports()); }},
    };
    // A fresh ModelPlace per case keeps one planted value from leaking into the next, and
    // SCOPED_TRACE names the key and value in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        ModelPlace place;
        place.settings->setValue(c.key, c.stored);
        auto model = place.makeModel();
        c.check(*model);
    }
}

// Only spaces and tabs are trimmed: a name of spaces alone clears the model to nullopt, while a
// trailing newline stays part of the name.
TEST(AppModelSettings, ModelNamesAreTrimmedOfSpacesAndTabsOnly) {
    ModelPlace place;
    auto model = place.makeModel();
    model->setAgentModel(AgentKind::claude, " opus\t");
    EXPECT_EQ(model->model(AgentKind::claude), QString("opus"));
    model->setAgentModel(AgentKind::claude, "   ");
    EXPECT_EQ(model->model(AgentKind::claude), std::nullopt);
    model->setAgentModel(AgentKind::claude, "opus\n");
    EXPECT_EQ(model->model(AgentKind::claude), QString("opus\n"));
}

TEST(AppModelSettings, EqualAssignmentsDoNotNotifyButStillWrite) {
    ModelPlace place;
    auto model = place.makeModel();
    QSignalSpy selection(model.get(), &AppModel::selectionChanged);
    model->setSelection(SidebarItem::library());
    EXPECT_EQ(selection.count(), 0);
    // Moving to an episode emits once; select with the same kind and folder then emits nothing,
    // leaving the count at 1.
    model->setSelection(SidebarItem::episode("/a"));
    model->select("episode", "/a");
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(model->selectionKind(), "episode");
    EXPECT_EQ(model->selectionFolder(), "/a");
    model->setSelection(std::nullopt); // none reads as the library
    EXPECT_EQ(model->selectionKind(), "library");

    // Re-assigning the same root rescans: an episode made meanwhile appears.
    QSignalSpy root(model.get(), &AppModel::episodesRootChanged);
    // This project.json is written after the first scan, so it is found only because reassigning
    // the same root rescans, while episodesRootChanged stays silent.
    test::writeJson(place.root() / "Talk" / "project.json", test::projectRecord("Talk", {}));
    model->setEpisodesRoot(model->episodesRoot());
    EXPECT_EQ(root.count(), 0);
    EXPECT_EQ(model->episodes().size(), 1u);

    // The queue already runs 2 at a time by default, so setting 2 again emits nothing.
    QSignalSpy parallel(model->renderQueue(), &RenderQueue::parallelChanged);
    model->renderQueue()->setParallel(2);
    EXPECT_EQ(parallel.count(), 0);
}

TEST(AppModelAgents, RefreshAsksClaudeThenCodexAndStoresEachAnswer) {
    ModelPlace place;
    auto model = place.makeModel();
    std::vector<AgentKind> asked;
    std::vector<size_t> storedBefore;
    // The stub records each agent asked and how many answers were stored at that moment; 0 then 1
    // shows claude's answer is stored before codex is asked.
    model->setSignInCheck([&](AgentKind agent, std::function<void(AgentSignIn)> answer) {
        asked.push_back(agent);
        storedBefore.push_back(model->agentState().size());
        answer(agent == AgentKind::claude ? AgentSignIn::signedIn("pro") : AgentSignIn::signedOut());
    });
    bool done = false;
    model->refreshAgents([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(asked, (std::vector<AgentKind>{AgentKind::claude, AgentKind::codex}));
    EXPECT_EQ(storedBefore, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(model->agentState().at(AgentKind::claude), AgentSignIn::signedIn("pro"));
    EXPECT_EQ(model->agentState().at(AgentKind::codex), AgentSignIn::signedOut());
}

TEST(AppModelAgents, ScreenshotModeAnswersWithoutRunningAnyTool) {
    ModelPlace place;
    auto model = place.makeModel();
    // In snapshot mode refreshAgents stores fixed answers, claude signed in on max and codex not
    // installed, and the stub fails the test if it is called at all.
    model->setIsSnapshot(true);
    model->setSignInCheck([](AgentKind, std::function<void(AgentSignIn)>) { FAIL() << "no tool may run"; });
    model->refreshAgents();
    EXPECT_EQ(model->agentState().at(AgentKind::claude), AgentSignIn::signedIn("max"));
    EXPECT_EQ(model->agentState().at(AgentKind::codex), AgentSignIn::notInstalled());
}
