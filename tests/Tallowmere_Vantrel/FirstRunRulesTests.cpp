// The first run's decisions as tables: the terminal job's command, the tool
// states and their texts, Continue on the agent page, what an ended command
// changes, and the publishing page's texts.

#include "FirstRun/FirstRunRules.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::FirstRun;

namespace {

using States = std::map<AgentKind, AgentSignIn>;
// Jobs shared by the tables below. Each pairs what the terminal runs (install or signIn) with the
// tool it runs for, and the rules' results are compared against them by value.
const TerminalJob installClaude{TerminalJob::Kind::install, AgentKind::claude};
const TerminalJob installCodex{TerminalJob::Kind::install, AgentKind::codex};
const TerminalJob signInClaude{TerminalJob::Kind::signIn, AgentKind::claude};
const TerminalJob signInCodex{TerminalJob::Kind::signIn, AgentKind::codex};

} // namespace

// continueFromAgent looks only at the chosen tool's state. Only signedIn advances. notInstalled
// and signedOut each return a job for that same tool plus a message. pending returns a message but
// no job, so nothing starts while the check has not answered.
TEST(FirstRunRules, ContinueOnTheAgentPageGoesOnOnlyWhenSignedIn) {
    struct Case {
        ToolState state;
        AgentKind choice;
        bool advance;
        std::optional<TerminalJob> terminal;
        std::optional<QString> message;
    };
    const std::vector<Case> cases{
        {ToolState::pending, AgentKind::claude, false, std::nullopt, "Still checking Claude Code. Try again in a moment."},
        {ToolState::pending, AgentKind::codex, false, std::nullopt, "Still checking Codex. Try again in a moment."},
        {ToolState::notInstalled, AgentKind::codex, false, installCodex,
         "Codex isn't on this computer yet. It's installing now; Continue when it's done."},
        {ToolState::signedOut, AgentKind::claude, false, signInClaude, "Sign in to Claude first. Its login is running below."},
        {ToolState::signedOut, AgentKind::codex, false, signInCodex, "Sign in to ChatGPT first. Its login is running below."},
        {ToolState::signedIn, AgentKind::codex, true, std::nullopt, std::nullopt},
    };
    // Each expectation is tagged with the state's name, so a failing row can be told apart in the
    // output.
    for (const Case& c : cases) {
        const ContinueResult result = continueFromAgent(c.state, c.choice);
        EXPECT_EQ(result.advance, c.advance) << stateName(c.state).toStdString();
        EXPECT_EQ(result.terminal, c.terminal) << stateName(c.state).toStdString();
        EXPECT_EQ(result.message, c.message) << stateName(c.state).toStdString();
    }
}

// toolState reads the map of sign-in answers. A tool with no entry has not been answered yet, so
// an empty map gives pending rather than notInstalled.
TEST(FirstRunRules, StatesAndTheirTexts) {
    const States states{{AgentKind::claude, AgentSignIn::signedIn(QStringLiteral("max"))},
                        {AgentKind::codex, AgentSignIn::notInstalled()}};
    EXPECT_EQ(toolState(states, AgentKind::claude), ToolState::signedIn);
    EXPECT_EQ(toolState(states, AgentKind::codex), ToolState::notInstalled);
    // `{}` is an empty map: nothing is known yet, which is pending for either tool.
    EXPECT_EQ(toolState({}, AgentKind::codex), ToolState::pending);
    EXPECT_EQ(toolState({{AgentKind::codex, AgentSignIn::signedOut()}}, AgentKind::codex), ToolState::signedOut);
    EXPECT_TRUE(isInstalled(states, AgentKind::claude));
    EXPECT_FALSE(isInstalled(states, AgentKind::codex));
    // A tool with no entry counts as not installed, the same as an explicit notInstalled entry.
    EXPECT_FALSE(isInstalled({}, AgentKind::claude));

    // One text per state, four in all. The agent page shows each one after the plan line, joined
    // by a middle dot, as the view test's expected texts show.
    const std::vector<std::pair<ToolState, QString>> texts{
        {ToolState::pending, "Checking"},
        {ToolState::notInstalled, "Not installed"},
        {ToolState::signedOut, "Installed, not signed in"},
        {ToolState::signedIn, "Installed and signed in"},
    };
    for (const auto& [state, text] : texts) EXPECT_EQ(stateText(state), text);

    // The banner names the chosen tool's own login; only the start of the codex banner is matched
    // here.
    EXPECT_EQ(bannerText(AgentKind::claude), "Signing in runs Claude's own login in a terminal here and opens your browser. "
                  "Vantrel never sees your account.");
    EXPECT_TRUE(bannerText(AgentKind::codex).contains("runs ChatGPT's own login"));
    EXPECT_EQ(terminalStatusText(installCodex, AgentKind::codex), "Installing Codex. This takes a minute.");
    // The install of the tool no longer chosen still says what it installs.
    EXPECT_EQ(terminalStatusText(installCodex, AgentKind::claude), "Installing Codex. This takes a minute.");
    // A sign-in job gets the browser text whichever tool is chosen: here the job is for claude
    // while codex is chosen.
    EXPECT_EQ(terminalStatusText(signInClaude, AgentKind::codex), "Finish signing in with your browser, then come back. "
                  "No browser opened? Ctrl+click the link in the terminal.");
    EXPECT_EQ(planLine(AgentKind::claude), "Uses your Claude Pro or Max plan");
    EXPECT_EQ(planLine(AgentKind::codex), "Uses your ChatGPT Plus or Pro plan");
    // Only the codex letter is checked, and it is not the first letter of the kind's name.
    EXPECT_EQ(badgeLetter(AgentKind::codex), "X");
    // stepText takes a zero-based index, so 0 gives "Step 1 of 4" and 3 gives "Step 4 of 4".
    EXPECT_EQ(stepText(0), "Step 1 of 4");
    EXPECT_EQ(stepText(3), "Step 4 of 4");
}

// afterExit takes the job that ended, the fresh sign-in states and the current choice. It returns
// whether the terminal changes and, if it does, which job runs next; nullopt means the terminal
// closes. The rows show four outcomes. If the chosen tool is signed in, the terminal closes
// whatever ended. An install that leaves its tool signed out moves on to that tool's sign-in, even
// when the other tool is chosen. A failed install or a sign-in that is still signed out leaves the
// terminal as it is.
TEST(FirstRunRules, AnEndedCommandMovesTheTerminalOnOrLeavesIt) {
    struct Case {
        const char* what;
        TerminalJob job;
        States states;
        AgentKind choice;
        TerminalChange change;
    };
    // Three sign-in values reused across the rows. `in` is signedIn() with no argument, unlike the
    // "max" one in the test above.
    const AgentSignIn in = AgentSignIn::signedIn(), out = AgentSignIn::signedOut(), missing = AgentSignIn::notInstalled();
    // Row 4 as an example: the codex install is still missing, but claude is chosen and signed in,
    // so the result is {true, nullopt} and the terminal closes.
    const std::vector<Case> cases{
        {"installed, signed out: sign in next", installClaude, {{AgentKind::claude, out}}, AgentKind::claude, {true, signInClaude}},
        {"installed and signed in: closed", installClaude, {{AgentKind::claude, in}}, AgentKind::claude, {true, std::nullopt}},
        {"install failed: stays", installCodex, {{AgentKind::codex, missing}}, AgentKind::codex, {false, std::nullopt}},
        {"install failed but the choice is signed in: closed", installCodex,
         {{AgentKind::codex, missing}, {AgentKind::claude, in}}, AgentKind::claude, {true, std::nullopt}},
        {"install of the other tool ended: its sign-in next", installCodex,
         {{AgentKind::codex, out}, {AgentKind::claude, out}}, AgentKind::claude, {true, signInCodex}},
        {"sign-in ended signed in", signInClaude, {{AgentKind::claude, in}}, AgentKind::claude, {true, std::nullopt}},
        {"sign-in ended signed out: stays", signInClaude, {{AgentKind::claude, out}}, AgentKind::claude, {false, std::nullopt}},
        {"sign-in that ran an install, still missing: stays", signInCodex, {{AgentKind::codex, missing}}, AgentKind::codex,
         {false, std::nullopt}},
    };
    for (const Case& c : cases) {
        // The terminal field is only meaningful together with changes: {false, nullopt} leaves the
        // terminal untouched, while {true, nullopt} closes it.
        const TerminalChange change = afterExit(c.job, c.states, c.choice);
        EXPECT_EQ(change.changes, c.change.changes) << c.what;
        EXPECT_EQ(change.terminal, c.change.terminal) << c.what;
    }
    // signInFinished holds only for a sign-in job whose own tool reads signedIn. A signed-in other
    // tool does not count, and neither does an install job of the same tool.
    EXPECT_TRUE(signInFinished(signInCodex, {{AgentKind::codex, in}}));
    EXPECT_FALSE(signInFinished(signInCodex, {{AgentKind::claude, in}}));
    EXPECT_FALSE(signInFinished(installCodex, {{AgentKind::codex, in}}));
}

// command() turns a job into a program path and its arguments. It finds npm through
// setup.environment's PATH and an installed tool under home/.local/bin; nothing is run here.
TEST(FirstRunRules, TheTerminalRunsOnlyTheToolsFixedCommands) {
    test::TemporaryFolder folder;
    const QString home = QString::fromStdString((folder / "home").string());
    const QString bin = QString::fromStdString((folder / "bin").string());
    // The bin folder, holding the npm script, is the whole PATH, so this npm is the only one that
    // can be found.
    QDir().mkpath(bin);
    test::writeFile(folder / "bin" / "npm", "#!/bin/sh\n");
    // Owner read and execute bits are enough for the file to be found as a program.
    QFile::setPermissions(bin + "/npm", QFile::ReadOwner | QFile::ExeOwner);
    ToolSetup setup;
    // places holds the home and root folders. Installs use home + "/.local" as the npm prefix, as
    // the expected commands show.
    setup.places = {home, QString::fromStdString((folder / "root").string())};
    // Each version string is appended after "@" to its package name, pinning what npm installs.
    setup.claudeVersion = "2.1.346";
    setup.codexVersion = "0.172.0";
    setup.environment.insert("PATH", bin);

    const AgentInstaller::Command installClaudeCommand{
        bin + "/npm", {"install", "-g", "--prefix", home + "/.local", "@anthropic-ai/claude-code@2.1.346"}};
    const AgentInstaller::Command installCodexCommand{
        bin + "/npm", {"install", "-g", "--prefix", home + "/.local", "@openai/codex@0.172.0"}};
    EXPECT_EQ(command(installClaude, setup), installClaudeCommand);
    EXPECT_EQ(command(installCodex, setup), installCodexCommand);
    // Not installed yet: signing in installs first.
    EXPECT_EQ(command(signInCodex, setup), installCodexCommand);

    // Once an executable codex exists under home/.local/bin, codex's sign-in is that binary with
    // "login" and no install. claude is still absent there, so its sign-in still yields the
    // install.
    QDir().mkpath(home + "/.local/bin");
    test::writeFile(folder / "home" / ".local" / "bin" / "codex", "#!/bin/sh\n");
    QFile::setPermissions(home + "/.local/bin/codex", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(command(signInCodex, setup), (AgentInstaller::Command{home + "/.local/bin/codex", {"login"}}));
    EXPECT_EQ(command(signInClaude, setup), installClaudeCommand);
}

// needsRuntime is true for a job that would have to run npm while no npm is on PATH. The runtime
// job itself installs Node.js and npm through sudo and apt, with sudo found on PATH.
TEST(FirstRunRules, WithoutNpmTheInstallAsksForNodeFirst) {
    test::TemporaryFolder folder;
    const QString bin = QString::fromStdString((folder / "bin").string());
    QDir().mkpath(bin);
    // Only sudo is on PATH here, with no npm beside it.
    test::writeFile(folder / "bin" / "sudo", "#!/bin/sh\n");
    QFile::setPermissions(bin + "/sudo", QFile::ReadOwner | QFile::ExeOwner);
    ToolSetup setup;
    setup.places = {QString::fromStdString((folder / "home").string()), QString::fromStdString((folder / "root").string())};
    setup.environment.insert("PATH", bin);

    EXPECT_TRUE(needsRuntime(installClaude, setup));
    EXPECT_TRUE(needsRuntime(signInCodex, setup)); // signing in a missing tool installs it
    const TerminalJob runtimeCodex{TerminalJob::Kind::runtime, AgentKind::codex};
    // The runtime job is what brings npm, so it never needs the runtime itself.
    EXPECT_FALSE(needsRuntime(runtimeCodex, setup));
    EXPECT_EQ(command(runtimeCodex, setup),
              (AgentInstaller::Command{bin + "/sudo", {"apt", "install", "nodejs", "npm"}}));
    // The line shown to the user starts with the bare word sudo, while the command runs sudo by
    // its full path.
    EXPECT_EQ(AgentInstaller::runtimeCommandLine(), "sudo apt install nodejs npm");
    EXPECT_EQ(runtimeNeededText(AgentKind::codex),
              "Codex installs with npm, which needs Node.js, and neither is on this computer yet. This command "
              "installs both:");

    // An installed tool signs in without npm.
    QDir().mkpath(setup.places.home + "/.local/bin");
    test::writeFile(folder / "home" / ".local" / "bin" / "codex", "#!/bin/sh\n");
    QFile::setPermissions(setup.places.home + "/.local/bin/codex", QFile::ReadOwner | QFile::ExeOwner);
    // With the tool present, its sign-in runs the tool itself, so it no longer matters that npm is
    // missing.
    EXPECT_FALSE(needsRuntime(signInCodex, setup));

    // Once npm is added to the same PATH, installs no longer need the runtime either.
    test::writeFile(folder / "bin" / "npm", "#!/bin/sh\n");
    QFile::setPermissions(bin + "/npm", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(needsRuntime(installClaude, setup));
}

// installFailedText picks its reason from the exit status. nullopt means the process was stopped,
// and -1 means it couldn't start. 0 means it finished but what it should bring is absent: the tool
// for an install, npm for a runtime job. Any other status is quoted. Runtime jobs name apt and
// installs name npm.
TEST(FirstRunRules, AFailedInstallSaysHowItEndedAndWhatNext) {
    const TerminalJob runtimeClaude{TerminalJob::Kind::runtime, AgentKind::claude};
    // The closing advice for the first-run page; the next test sets this against the settings
    // page's shorter one.
    const QString next = " The terminal shows why. Try again, pick the other tool, or continue without an agent.";
    const std::vector<std::tuple<TerminalJob, std::optional<int>, QString>> cases{
        {installCodex, 1, "Codex didn't install: npm ended with status 1." + next},
        {installClaude, -1, "Claude Code didn't install: npm couldn't be started." + next},
        {installClaude, std::nullopt, "Claude Code didn't install: npm was stopped before it finished." + next},
        {installCodex, 0, "Codex didn't install: npm finished, but the tool isn't where Vantrel looks for it." + next},
        {runtimeClaude, 100, "Node.js and npm didn't install: apt ended with status 100." + next},
        {runtimeClaude, 0, "Node.js and npm didn't install: npm still isn't on this computer." + next},
    };
    for (const auto& [job, status, text] : cases)
        EXPECT_EQ(installFailedText(job, status), text) << text.toStdString();
}

// afterInstallJob decides from what is found on disk, not from the exit status. A runtime job that
// leaves npm found goes on to that tool's install, even after status 100. An install whose tool is
// found ends with nothing left to do, even after status 1. Otherwise it gives a failure text.
// InstallPlace changes only that text's closing advice.
TEST(FirstRunRules, WhatFollowsAnInstallsJobIsTheSameOnTheFirstRunAndInSettings) {
    const TerminalJob runtimeCodex{TerminalJob::Kind::runtime, AgentKind::codex};
    const QString firstRunNext = " The terminal shows why. Try again, pick the other tool, or continue without an agent.";
    const QString settingsNext = " The terminal shows why. Try again, or install the other tool.";
    // As the rows show, an InstallStep holds a next job and then a text; `{}` holds neither,
    // meaning nothing follows and nothing is said.
    struct Case {
        TerminalJob job;
        std::optional<int> status;
        bool npmFound;
        bool toolFound;
        InstallStep firstRun;
        InstallStep settings;
    };
    const std::vector<Case> cases{
        // Node.js and npm came: the tool's install follows, whatever apt said.
        {runtimeCodex, 0, true, false, {installCodex, {}}, {installCodex, {}}},
        {runtimeCodex, 100, true, false, {installCodex, {}}, {installCodex, {}}},
        {runtimeCodex, 100, false, false,
         {{}, "Node.js and npm didn't install: apt ended with status 100." + firstRunNext},
         {{}, "Node.js and npm didn't install: apt ended with status 100." + settingsNext}},
        {runtimeCodex, std::nullopt, false, false,
         {{}, "Node.js and npm didn't install: apt was stopped before it finished." + firstRunNext},
         {{}, "Node.js and npm didn't install: apt was stopped before it finished." + settingsNext}},
        // The tool is where it is looked for: nothing more to do, whatever npm said.
        {installClaude, 0, true, true, {}, {}},
        {installClaude, 1, true, true, {}, {}},
        {installClaude, 1, true, false,
         {{}, "Claude Code didn't install: npm ended with status 1." + firstRunNext},
         {{}, "Claude Code didn't install: npm ended with status 1." + settingsNext}},
        {installCodex, 0, true, false,
         {{}, "Codex didn't install: npm finished, but the tool isn't where Vantrel looks for it." + firstRunNext},
         {{}, "Codex didn't install: npm finished, but the tool isn't where Vantrel looks for it." + settingsNext}},
        {installCodex, -1, false, false,
         {{}, "Codex didn't install: npm couldn't be started." + firstRunNext},
         {{}, "Codex didn't install: npm couldn't be started." + settingsNext}},
        // A sign-in is no install.
        {signInClaude, 1, true, false, {}, {}},
    };
    for (const Case& c : cases) {
        // The label joins the job kind's number and the status, printing -99 when there is no
        // status.
        const std::string what = std::to_string(int(c.job.kind)) + "/" + std::to_string(c.status.value_or(-99));
        EXPECT_EQ(afterInstallJob(c.job, c.status, c.npmFound, c.toolFound, InstallPlace::firstRun), c.firstRun) << what;
        EXPECT_EQ(afterInstallJob(c.job, c.status, c.npmFound, c.toolFound, InstallPlace::settings), c.settings) << what;
    }
}

// Four services, each with a badge letter, key label, placeholder and chip text. Only publora has
// a chip text; the others have an empty one.
TEST(FirstRunRules, PublishingTexts) {
    const std::vector<std::tuple<PublisherKind, QString, QString, QString, QString>> services{
        {PublisherKind::publora, "P", "Publora API key", "Paste the key from Publora, API, Generate API Key", "Best fit"},
        {PublisherKind::uploadpost, "U", "Upload-Post API key", "Paste the key from Upload-Post, API Keys", ""},
        {PublisherKind::postiz, "Z", "Postiz API key", "Paste the key from Postiz, Settings, Developers, Public API", ""},
        {PublisherKind::postbridge, "B", "Post Bridge API key", "Paste the key from Post Bridge, API keys", ""},
    };
    for (const auto& [kind, letter, label, placeholder, chip] : services) {
        EXPECT_EQ(serviceTexts(kind).letter, letter);
        EXPECT_EQ(keyLabel(kind), label);
        EXPECT_EQ(keyPlaceholder(kind), placeholder);
        EXPECT_EQ(serviceTexts(kind).chip, chip);
    }
    // The price text is checked for this one service only.
    EXPECT_EQ(serviceTexts(PublisherKind::uploadpost).price,
              "Unlimited uploads from $24 a month · Free tier: 10 uploads a month, no TikTok");
    EXPECT_EQ(emptyKeyMessage(PublisherKind::publora), "Paste a Publora key first, or skip for now.");
    // keyWorksMessage uses the singular only for exactly 1; both 0 and 3 take the plural.
    EXPECT_EQ(keyWorksMessage(0), "Key works. 0 connected accounts.");
    EXPECT_EQ(keyWorksMessage(1), "Key works. 1 connected account.");
    EXPECT_EQ(keyWorksMessage(3), "Key works. 3 connected accounts.");
}
