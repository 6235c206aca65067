// The settings screen's model over a test app model: the agent refresh with
// its version runs, install and sign-in through the terminal, models, renders
// at the same time, folders, the link tools and crash reports.

#include "EpisodeFixtures.h"

#include "LinkImport/LinkImporter.h"
#include "LinkImport/LinkTools.h"
#include "Pipeline/RenderQueue.h"
#include "Settings/SettingsModel.h"

#include <QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// Tests SettingsModel against an AppModel made by test::ModelPlace, with SettingsPane standing in
// for everything outside the model. Sign-in checks answer from the states map and report not
// installed for any agent without an entry. Version runs are recorded in ran and answered from
// outputs. Folder opens are recorded in opened. The tool setup points the home and root places and
// PATH into the test folder, so an agent counts as present only after tool() writes an executable
// script under home. The tests go through refresh, install and sign-in in the terminal, model
// picks and other settings, folders, and removing the link tools.
struct SettingsPane {
    test::ModelPlace place;
    std::unique_ptr<AppModel> app;
    SettingsModel model;
    std::map<AgentKind, AgentSignIn> states;
    std::map<QString, std::optional<QString>> outputs; // by program; none: did not start
    QStringList ran;
    QStringList opened;

    SettingsPane() {
        place.settings->setValue("brollFolder", qpath(place.folder / "B-roll"));
        app = place.makeModel();
        // The check answers at once, with the state from states or notInstalled when the agent has
        // no entry.
        app->setSignInCheck([this](AgentKind agent, std::function<void(AgentSignIn)> done) {
            const auto found = states.find(agent);
            done(found != states.end() ? found->second : AgentSignIn::notInstalled());
        });
        FirstRun::ToolSetup tools;
        tools.places = {qpath(place.folder / "home"), qpath(place.folder / "root")};
        tools.claudeVersion = "2.0.1";
        tools.codexVersion = "0.172.0";
        // npm is there (it is never run here).
        test::writeFile(place.folder / "bin" / "npm", "#!/bin/sh\n");
        // The owner gets read and execute permission so the script can be run as npm from the PATH
        // set below.
        QFile::setPermissions(qpath(place.folder / "bin" / "npm"), QFile::ReadOwner | QFile::ExeOwner);
        tools.environment.insert("PATH", qpath(place.folder / "bin"));
        model.setToolSetup(tools);
        model.setVersionRun([this](const QString& program, std::function<void(std::optional<QString>)> done) {
            ran << program;
            // A program with no entry in outputs answers "1.0.0\n". An entry holding nullopt
            // stands for a run that did not start.
            done(outputs.count(program) ? outputs[program] : std::optional<QString>("1.0.0\n"));
        });
        model.setFolderOpener([this](const QString& folder) { opened << folder; });
        model.setAppModel(app.get());
    }
    // Writes an executable script at home/relative and returns its path, which is the program the
    // version run records and the terminal command names.
    QString tool(const std::string& relative) {
        const auto path = place.folder / "home" / relative;
        test::writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(qpath(path), QFile::ReadOwner | QFile::ExeOwner);
        return qpath(path);
    }
    void refresh() {
        bool done = false;
        model.refresh([&] { done = true; });
        // The wait is up to ten seconds. An ASSERT in this void helper ends only the helper, and
        // gtest still records the failure for the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }
    // agentRows lists the claude row first and the codex row second.
    QVariantMap row(AgentKind agent) const { return model.agentRows().at(agent == AgentKind::claude ? 0 : 1).toMap(); }
};

} // namespace

TEST(SettingsModel, RefreshReadsEachInstalledToolsVersion) {
    SettingsPane pane;
    // Before any check: "Checking" and the model row still shown.
    EXPECT_EQ(pane.row(AgentKind::claude)["statusLine"], "Checking");
    EXPECT_EQ(pane.row(AgentKind::claude)["state"], "pending");

    // Only claude is written to disk, so only its version is run.
    const QString claude = pane.tool(".local/bin/claude");
    pane.states = {{AgentKind::claude, AgentSignIn::signedIn("max")}, {AgentKind::codex, AgentSignIn::signedOut()}};
    pane.outputs[claude] = "2.0.1 (Claude Code)\n";
    pane.refresh();
    EXPECT_EQ(pane.ran, QStringList{claude}); // codex isn't on disk: not run
    // The version comes from the first word of the output, so "2.0.1 (Claude Code)" gives 2.0.1.
    EXPECT_EQ(pane.row(AgentKind::claude)["statusLine"], "Signed in with your Claude plan · v2.0.1");
    // No "agent" setting has been stored yet, and claude is the default.
    EXPECT_EQ(pane.row(AgentKind::claude)["isDefault"], true);
    EXPECT_EQ(pane.row(AgentKind::codex)["statusLine"], "Uses your ChatGPT plan · Installed, not signed in");

    // A run that did not start keeps the earlier version; an empty output drops it.
    pane.outputs[claude] = std::nullopt;
    pane.refresh();
    // The run that did not start leaves the version read earlier in place.
    EXPECT_EQ(pane.model.versions().at(AgentKind::claude), "2.0.1");
    pane.outputs[claude] = "  \n";
    pane.refresh();
    EXPECT_EQ(pane.model.versions().count(AgentKind::claude), 0u);
    // Output with only blanks removes the version, and the line drops its version suffix.
    EXPECT_EQ(pane.row(AgentKind::claude)["statusLine"], "Signed in with your Claude plan");

    // Screenshot mode: fixed versions, no process.
    pane.ran.clear();
    pane.app->setIsSnapshot(true);
    pane.refresh();
    EXPECT_TRUE(pane.ran.isEmpty());
    // In snapshot mode the versions are fixed, with an entry for claude only, and no program is
    // run.
    EXPECT_EQ(pane.model.versions(), (std::map<AgentKind, QString>{{AgentKind::claude, "2.4.1"}}));
}

TEST(SettingsModel, InstallShowsTheCommandFirstAndSignInNeverInstalls) {
    SettingsPane pane;
    // states is empty, so both agents come back not installed.
    pane.refresh();

    // Sign in on a tool that isn't there: a notice, nothing runs.
    pane.model.signIn("codex");
    EXPECT_FALSE(pane.model.hasTerminal());
    EXPECT_EQ(pane.model.notice(), "Codex isn't installed on this computer. Press Install to add it.");

    // Install shows what will run; only the second press runs it.
    pane.model.install("codex");
    EXPECT_FALSE(pane.model.hasTerminal());
    EXPECT_EQ(pane.model.installName(), "Codex");
    EXPECT_TRUE(pane.model.installCommandLine().endsWith("@openai/codex@0.172.0"))
        << pane.model.installCommandLine().toStdString();
    EXPECT_EQ(pane.model.notice(), "");
    pane.model.confirmInstall();
    ASSERT_TRUE(pane.model.hasTerminal());
    // Confirming clears the staged agent as the terminal opens.
    EXPECT_EQ(pane.model.installAgent(), "");
    const QVariantMap command = pane.model.terminalCommand();
    EXPECT_TRUE(command["arguments"].toStringList().contains("install"));

    // The command ends: the states are asked again, and with the tool there the pane goes.
    pane.states[AgentKind::codex] = AgentSignIn::signedOut();
    // An exit code of 0 makes the model ask for the states again. The wait covers that answer,
    // after which the terminal closes with codex signed out.
    pane.model.terminalEnded(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.model.hasTerminal(); }, 10000));
    EXPECT_EQ(pane.row(AgentKind::codex)["state"], "signedOut");
    EXPECT_EQ(pane.model.installProblem(), "");

    // With the tool there, Sign in runs its log-in; another press replaces the run.
    const QString codex = pane.tool(".local/bin/codex");
    pane.model.signIn("codex");
    ASSERT_TRUE(pane.model.hasTerminal());
    EXPECT_EQ(pane.model.terminalCommand()["program"], codex);
    EXPECT_EQ(pane.model.terminalCommand()["arguments"].toStringList(), QStringList{"login"});
    const int run = pane.model.terminalRun();
    pane.model.signIn("codex");
    // terminalRun counts up when a second signIn replaces the run.
    EXPECT_GT(pane.model.terminalRun(), run);
    pane.model.install("claude");
    // Cancelling clears the staged claude install without running anything.
    pane.model.cancelInstall();
    EXPECT_EQ(pane.model.installAgent(), "");
}

TEST(SettingsModel, ModelsDefaultAndSettingsAreWrittenAtOnce) {
    SettingsPane pane;
    pane.model.pickModel("claude", "sonnet");
    // The pick is written to "model.claude" straight away.
    EXPECT_EQ(pane.place.settings->value("model.claude").toString(), "sonnet");
    EXPECT_EQ(pane.row(AgentKind::claude)["modelLabel"], "Sonnet");
    EXPECT_EQ(pane.row(AgentKind::claude)["modelDetail"], "Claude's latest Sonnet: faster, and lighter on your limit");

    // The typed name is trimmed before it is stored and shown.
    EXPECT_TRUE(pane.model.useTypedModel("claude", "  claude-opus-4-1 "));
    EXPECT_EQ(pane.row(AgentKind::claude)["modelLabel"], "claude-opus-4-1");
    EXPECT_EQ(pane.row(AgentKind::claude)["modelDetail"], "Passed to Claude Code as written");
    // A name the tool would read as an option is not stored.
    EXPECT_FALSE(pane.model.useTypedModel("claude", "--dangerously-skip-permissions"));
    // The refused name left the earlier typed name in the app model.
    EXPECT_EQ(pane.app->agentModels().at(AgentKind::claude), "claude-opus-4-1");
    // A name of only blanks is accepted as empty and shown as Default.
    EXPECT_TRUE(pane.model.useTypedModel("codex", "   "));
    EXPECT_EQ(pane.row(AgentKind::codex)["modelLabel"], "Default");

    pane.model.makeDefault("codex");
    // makeDefault stores the agent's name under "agent", and claude's row stops being the default.
    EXPECT_EQ(pane.place.settings->value("agent").toString(), "codex");
    EXPECT_EQ(pane.row(AgentKind::claude)["isDefault"], false);

    pane.model.chooseRenderParallel(3);
    EXPECT_EQ(pane.place.settings->value("renderParallel").toInt(), 3);
    // The choice is stored and also passed on to the running render queue.
    EXPECT_EQ(pane.app->renderQueue()->parallel(), 3);
    pane.model.chooseRenderParallel(7); // not an option
    // The refused 7 leaves 3 in place.
    EXPECT_EQ(pane.app->renderParallel(), 3);

    // Crash reports start off, and one toggle stores them as on.
    EXPECT_FALSE(pane.model.crashReports());
    pane.model.toggleCrashReports();
    EXPECT_TRUE(pane.place.settings->value("crashReports").toBool());

    pane.model.showAbout();
    EXPECT_TRUE(pane.app->showAbout());
}

TEST(SettingsModel, FoldersAndLinkTools) {
    SettingsPane pane;
    // The path comes from the brollFolder setting written in SettingsPane's constructor.
    EXPECT_EQ(pane.model.brollPath(), qpath(pane.place.folder / "B-roll"));
    EXPECT_FALSE(QFileInfo::exists(pane.model.brollPath()));
    pane.model.openBRollFolder(); // made so there is something to open
    EXPECT_TRUE(QFileInfo(pane.model.brollPath()).isDir());
    // The opener is handed the path of the folder that was just made.
    EXPECT_EQ(pane.opened, QStringList{pane.model.brollPath()});

    const QString chosen = qpath(pane.place.folder / "Elsewhere");
    pane.model.chooseBRollFolder(QUrl::fromLocalFile(chosen));
    // A file URL is stored as its local path.
    EXPECT_EQ(pane.place.settings->value("brollFolder").toString(), chosen);
    EXPECT_EQ(pane.model.brollPath(), chosen);
    pane.model.chooseBRollFolder(QUrl("https://example.org/")); // not a folder here: nothing changes
    EXPECT_EQ(pane.model.brollPath(), chosen);

    test::writeEpisode(pane.place.folder / "Shows", "Pilot", "Pilot");
    pane.model.chooseEpisodesRoot(QUrl::fromLocalFile(qpath(pane.place.folder / "Shows")));
    EXPECT_EQ(pane.app->episodesRoot(), qpath(pane.place.folder / "Shows"));
    // Choosing the root sets it on the app model, which lists the one episode written there.
    EXPECT_EQ(pane.app->episodes().size(), 1u);
    // The shown path has the home folder replaced by ~.
    EXPECT_EQ(pane.model.episodesRootShown(), qpath(pane.place.folder / "Shows").replace(QDir::homePath(), "~"));

    // Not installed: the other form.
    EXPECT_FALSE(pane.model.linkToolsInstalled());
}

TEST(SettingsModel, RemovingTheLinkToolsResetsTheImporter) {
    // This test builds its own model without SettingsPane, so it has no tool setup or hooks.
    test::ModelPlace place;
    const auto tools = place.folder / "support" / "Tools";
    for (const QString& name : {LinkTools::ytdlpAssetName(), QStringLiteral("deno")}) {
        // Each of the two tool files is 1000 bytes, which is where the 2.0 kB in the line below
        // comes from.
        test::writeFile(tools / name.toStdString(), std::string(1000, 'x'));
        QFile::setPermissions(qpath(tools / name.toStdString()), QFile::ReadOwner | QFile::ExeOwner);
    }
    // The yt-dlp version comes from this setting. No Deno version is stored, so the line reads
    // "Deno installed".
    place.settings->setValue("tools.ytdlpVersion", "2025.01.15");
    // sync writes the setting out before makeModel builds the model.
    place.settings->sync();
    auto app = place.makeModel();
    SettingsModel model;
    model.setAppModel(app.get());
    ASSERT_TRUE(model.linkToolsInstalled());
    EXPECT_EQ(model.toolsLine(),
              "yt-dlp 2025.01.15 · Deno installed · 2.0 kB on this computer. yt-dlp updates itself once a day.");

    app->links()->setLink("https://www.youtube.com/watch?v=abc");
    model.removeLinkTools();
    EXPECT_FALSE(model.linkToolsInstalled());
    EXPECT_EQ(app->links()->link(), "");
    // Removing the tools also clears the importer's link and sets it back to idle.
    EXPECT_EQ(app->links()->phaseName(), "idle");
    EXPECT_FALSE(std::filesystem::exists(tools / "deno"));
    // sync comes before contains, so the check reads the stored settings after the removal.
    place.settings->sync();
    EXPECT_FALSE(place.settings->contains("tools.ytdlpVersion"));
}
