// Finding the agent tools, reading their sign-in answers, the sign-in and
// install command lines, and the running application's agent chip over the
// stand-in tool installed in a temporary home.

#include "Agents/AgentInstaller.h"
#include "App/AppFolders.h"
#include "EpisodeFixtures.h"
#include "MainWindowLoader.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantrel;
namespace fs = std::filesystem;
using AgentInstaller::Output;

namespace {

struct ToolPlace {
    test::TemporaryFolder temp;
    // temp is declared first, so its folder exists when these paths are built from it. The home is
    // the first argument and the root the second, matching the "~" and "/" forms that install
    // takes.
    AgentInstaller::Places places{test::qpath(temp / "home"), test::qpath(temp / "root")};

    ToolPlace() {
        fs::create_directories(temp / "home");
        fs::create_directories(temp / "root");
    }
    // The stand-in at a path under the home ("~/…") or the root ("/…").
    QString install(const std::string& where, bool executable = true) {
        // where must be non-empty. "~/.local/bin/claude" skips two characters and becomes
        // temp/home/.local/bin/claude, while "/usr/bin/claude" skips one and becomes
        // temp/root/usr/bin/claude, so every tool stays inside the temporary folder.
        const fs::path path = where[0] == '~' ? temp / "home" / where.substr(2) : temp / "root" / where.substr(1);
        fs::create_directories(path.parent_path());
        if (executable)
            fs::create_symlink(test::binFolder() / "stand-in-agent", path);
        else
            test::writeFile(path, "#!/bin/sh\n");
        return test::qpath(path);
    }
};

// Sets an environment variable while it lives.
struct ScopedEnv {
    QByteArray name, previous;
    bool had;
    // had is kept apart from previous because an unset variable and one set to an empty value both
    // read back as an empty QByteArray; the destructor restores the second and unsets the first.
    ScopedEnv(const char* key, const QByteArray& value) : name(key), previous(qgetenv(key)), had(qEnvironmentVariableIsSet(key)) {
        qputenv(key, value);
    }
    ~ScopedEnv() {
        if (had)
            qputenv(name.constData(), previous);
        else
            qunsetenv(name.constData());
    }
};

// The first item of that name under `item`, in the visual tree.
QQuickItem* installerItem(QQuickItem* item, const QString& name) {
    // Depth-first and pre-order, and the item itself is tested first, so a search started at the
    // chip only finds names inside the chip.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = installerItem(child, name)) return found;
    return nullptr;
}

// Waits up to 20 seconds for the callback while turning the event loop; with no answer the EXPECT
// fails and signedOut is returned, so the caller's own comparison still runs.
AgentSignIn askSignIn(AgentKind agent, const AgentInstaller::Places& places, const QProcessEnvironment& environment) {
    std::optional<AgentSignIn> answer;
    AgentInstaller::signInStatus(agent, places, environment, [&](AgentSignIn state) { answer = state; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    return answer.value_or(AgentSignIn::signedOut());
}

} // namespace

TEST(AgentInstaller, TheFirstExecutableCandidateWins) {
    ToolPlace place;
    const QString home = place.places.home;
    const QString root = place.places.root;
    // The two tools search in different orders: claude starts in the home, codex starts in the
    // root, and both end at /usr/bin.
    EXPECT_EQ(AgentInstaller::candidatePaths(AgentKind::claude, place.places),
              (QStringList{home + "/.local/bin/claude", home + "/.claude/local/claude", root + "/opt/homebrew/bin/claude",
                           root + "/usr/local/bin/claude", home + "/.npm-global/bin/claude", root + "/usr/bin/claude"}));
    EXPECT_EQ(AgentInstaller::candidatePaths(AgentKind::codex, place.places),
              (QStringList{root + "/opt/homebrew/bin/codex", root + "/usr/local/bin/codex", home + "/.local/bin/codex",
                           home + "/.npm-global/bin/codex", root + "/usr/bin/codex"}));

    // Nothing installed: no tool, no sign-in command, and no process is asked.
    EXPECT_EQ(AgentInstaller::executable(AgentKind::claude, place.places), std::nullopt);
    EXPECT_EQ(AgentInstaller::loginCommand(AgentKind::codex, place.places), std::nullopt);
    bool answered = false;
    // With nothing installed the callback runs before signInStatus returns, which is why answered
    // is checked straight away without waiting.
    AgentInstaller::signInStatus(AgentKind::codex, place.places, {}, [&](AgentSignIn state) {
        EXPECT_EQ(state, AgentSignIn::notInstalled());
        answered = true;
    });
    EXPECT_TRUE(answered);

    // /usr/bin/claude is last in claude's list, but with the home copy not executable it is the
    // only usable candidate, so it wins until ~/.local/bin/claude, first in the list, is
    // installed.
    place.install("/usr/bin/claude");
    place.install("~/.npm-global/bin/claude", false); // not executable: passed over
    EXPECT_EQ(AgentInstaller::executable(AgentKind::claude, place.places), root + "/usr/bin/claude");
    const QString local = place.install("~/.local/bin/claude");
    EXPECT_EQ(AgentInstaller::executable(AgentKind::claude, place.places), local);

    place.install("~/.local/bin/codex");
    // Both codex copies are executable; /usr/local/bin precedes ~/.local/bin in codex's list, so
    // usrLocal wins and becomes the program of its login command.
    const QString usrLocal = place.install("/usr/local/bin/codex");
    EXPECT_EQ(AgentInstaller::executable(AgentKind::codex, place.places), usrLocal);
    EXPECT_EQ(AgentInstaller::loginCommand(AgentKind::codex, place.places),
              (AgentInstaller::Command{usrLocal, {"login"}}));
    EXPECT_EQ(AgentInstaller::loginCommand(AgentKind::claude, place.places),
              (AgentInstaller::Command{local, {"auth", "login", "--claudeai"}}));
}

TEST(AgentInstaller, TheToolOnTheUsersPathComesBeforeTheUsualPlaces) {
    ToolPlace place;
    const QString nvm = test::qpath(place.temp / "home/.nvm/versions/node/v20.11.0/bin");
    // A relative entry would find a tool in whatever folder a child runs in.
    place.places.searchPath = {"bin", nvm};
    const QString home = place.places.home;
    // Only the head is compared: the relative "bin" adds no candidate, and nvm's entry comes
    // before the home's own places.
    EXPECT_EQ(AgentInstaller::candidatePaths(AgentKind::claude, place.places).mid(0, 3),
              (QStringList{nvm + "/claude", home + "/.local/bin/claude", home + "/.claude/local/claude"}));

    const QString local = place.install("~/.local/bin/claude");
    EXPECT_EQ(AgentInstaller::executable(AgentKind::claude, place.places), local);
    const QString onPath = place.install("~/.nvm/versions/node/v20.11.0/bin/claude");
    // The tool in the searchPath folder beats the one already installed in ~/.local/bin, and the
    // login command follows it.
    EXPECT_EQ(AgentInstaller::executable(AgentKind::claude, place.places), onPath);
    EXPECT_EQ(AgentInstaller::loginCommand(AgentKind::claude, place.places),
              (AgentInstaller::Command{onPath, {"auth", "login", "--claudeai"}}));
    EXPECT_EQ(AgentInstaller::executable(AgentKind::codex, place.places), std::nullopt);

    // npm as the children's PATH finds it, never in the current folder.
    fs::create_directories(place.temp / "cwd-bin");
    test::writeFile(place.temp / "cwd-bin/npm", "#!/bin/sh\n");
    fs::permissions(place.temp / "cwd-bin/npm", fs::perms::owner_all);
    QProcessEnvironment environment;
    // The empty entry, "." and "cwd-bin" all name folders relative to the current folder, which is
    // set to temp below, where cwd-bin/npm does exist; npmPath must still find nothing.
    environment.insert("PATH", ":.:cwd-bin");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(test::qpath(place.temp.path()));
    EXPECT_EQ(AgentInstaller::npmPath(environment), std::nullopt);
    environment.insert("PATH", "cwd-bin:" + test::qpath(place.temp / "cwd-bin"));
    EXPECT_EQ(AgentInstaller::npmPath(environment), test::qpath(place.temp / "cwd-bin/npm"));
    // EXPECTs don't end the test, so this line still runs when a check above fails.
    QDir::setCurrent(previous);
}

TEST(AgentInstaller, SignInAnswersAreReadAsEachToolWritesThem) {
    struct Case {
        const char* name;
        AgentKind agent;
        Output output;
        AgentSignIn expected;
    };
    // claude is read from JSON on standard output: only a boolean loggedIn of true signs in,
    // whatever the status, and the plan is kept only when subscriptionType is a string. codex is
    // read from the combined text and needs status 0, so a status-1 "Logged in" and a status-0
    // "Not logged in" are both signed out.
    const std::vector<Case> cases{
        {"claude with a plan", AgentKind::claude, {0, R"({"loggedIn":true,"subscriptionType":"max"})", ""},
         AgentSignIn::signedIn(QString("max"))},
        {"claude, whatever its status", AgentKind::claude, {1, R"({"loggedIn":true})", ""}, AgentSignIn::signedIn()},
        {"claude with a plan that is not text", AgentKind::claude, {0, R"({"loggedIn":true,"subscriptionType":3})", ""},
         AgentSignIn::signedIn()},
        {"claude signed out", AgentKind::claude, {1, R"({"loggedIn":false,"authMethod":"none"})", ""},
         AgentSignIn::signedOut()},
        {"claude with a text flag", AgentKind::claude, {0, R"({"loggedIn":"true"})", ""}, AgentSignIn::signedOut()},
        {"claude printing text", AgentKind::claude, {0, "Logged in", "Logged in"}, AgentSignIn::signedOut()},
        {"claude printing a list", AgentKind::claude, {0, "[true]", "[true]"}, AgentSignIn::signedOut()},
        {"codex signed in", AgentKind::codex, {0, "", "LOGGED IN using ChatGPT"}, AgentSignIn::signedIn()},
        {"codex failing", AgentKind::codex, {1, "Logged in", "Logged in"}, AgentSignIn::signedOut()},
        {"codex not logged in, status 0", AgentKind::codex, {0, "Not logged in", "Not logged in"},
         AgentSignIn::signedOut()},
        {"codex silent", AgentKind::codex, {0, "", ""}, AgentSignIn::signedOut()},
    };
    for (const Case& c : cases) {
        // The parsers are called directly with no process, so each Output is exactly the status,
        // standard output and combined text written in the table.
        const AgentSignIn state = c.agent == AgentKind::codex ? AgentInstaller::codexSignIn(c.output)
                                                              : AgentInstaller::claudeSignIn(c.output);
        EXPECT_EQ(state, c.expected) << c.name;
    }
}

TEST(AgentInstaller, TheToolsAreAskedThroughTheirOwnCommands) {
    ToolPlace place;
    place.install("~/.local/bin/claude");
    place.install("~/.local/bin/codex");
    const fs::path record = place.temp / "calls.jsonl";
    QProcessEnvironment environment = AppFolders::childEnvironment(QProcessEnvironment::systemEnvironment(), "/engine",
                                                                   place.places.home);
    // With this variable set, each call to the tool appends a JSON line to record, which is read
    // back below.
    environment.insert("STANDIN_RECORD", test::qpath(record));

    EXPECT_EQ(askSignIn(AgentKind::claude, place.places, environment), AgentSignIn::signedOut());
    EXPECT_EQ(askSignIn(AgentKind::codex, place.places, environment), AgentSignIn::signedOut());
    // These two variables turn the tool's answer into signed in with plan "pro"; codex's answer
    // carries no plan.
    environment.insert("STANDIN_SIGNED_IN", "1");
    environment.insert("STANDIN_PLAN", "pro");
    EXPECT_EQ(askSignIn(AgentKind::claude, place.places, environment), AgentSignIn::signedIn(QString("pro")));
    EXPECT_EQ(askSignIn(AgentKind::codex, place.places, environment), AgentSignIn::signedIn());

    const std::string calls = test::readFile(record);
    // claude was asked "auth status --json" and codex "login status", each through the path found
    // under the home, and the calls carried NO_COLOR set to 1.
    EXPECT_NE(calls.find(R"("argv":[")" + place.places.home.toStdString() + R"(/.local/bin/claude","auth","status","--json"])"),
              std::string::npos);
    EXPECT_NE(calls.find(R"(/.local/bin/codex","login","status"])"), std::string::npos);
    EXPECT_NE(calls.find(R"("NO_COLOR":"1")"), std::string::npos);
}

TEST(AgentInstaller, RunningACommandKeepsItsStreamsApartAndReportsALaunchFailure) {
    std::optional<std::optional<Output>> result;
    // Exit status 3 comes back as the status, stdoutText holds only standard output, and combined
    // holds both streams in the order they were written.
    AgentInstaller::run({"/bin/sh", {"-c", "printf out; printf err >&2; exit 3"}}, QProcessEnvironment::systemEnvironment(),
                        [&](std::optional<Output> output) { result = output; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    ASSERT_TRUE(*result);
    EXPECT_EQ((*result)->status, 3);
    EXPECT_EQ((*result)->stdoutText, "out");
    EXPECT_EQ((*result)->combined, "outerr");

    result.reset();
    // A program that can't be started gives nullopt, not an Output with some status.
    AgentInstaller::run({"/nonexistent/tool", {}}, {}, [&](std::optional<Output> output) { result = output; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(*result);

    // A tool that never answers is given up on.
    result.reset();
    // The last argument is a limit of 200 ms; the 30-second sleep outlasts it, and the callback
    // gets nullopt.
    AgentInstaller::run({"/bin/sleep", {"30"}}, {}, [&](std::optional<Output> output) { result = output; }, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(*result);
}

TEST(AgentInstaller, InstallingTakesAPinnedPackageFromTheRegistryIntoTheUsersPrefix) {
    ToolPlace place;
    const fs::path npm = place.temp / "node/bin/npm";
    fs::create_directories(npm.parent_path());
    test::writeFile(npm, "#!/bin/sh\n");
    fs::permissions(npm, fs::perms::owner_all);
    QProcessEnvironment environment;
    // The first PATH entry doesn't exist; npm is found in the second, and its absolute path
    // becomes the command's program.
    environment.insert("PATH", "/nowhere:" + test::qpath(npm.parent_path()));

    // The version follows the package name after "@", and --prefix points the global install at
    // home/.local, the folder whose bin claude's candidate list checks first.
    const auto command = AgentInstaller::installCommand(AgentKind::claude, place.places, "2.1.346", environment);
    EXPECT_EQ(command, (AgentInstaller::Command{test::qpath(npm),
                                                {"install", "-g", "--prefix", place.places.home + "/.local",
                                                 "@anthropic-ai/claude-code@2.1.346"}}));
    EXPECT_EQ(AgentInstaller::installCommand(AgentKind::codex, place.places, "0.172.0", environment).arguments.last(),
              "@openai/codex@0.172.0");

    QSettings settings(test::qpath(place.temp / "settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(AgentInstaller::pinnedVersion(AgentKind::claude, settings), "2.1.346");
    EXPECT_EQ(AgentInstaller::pinnedVersion(AgentKind::codex, settings), "0.172.0");
    settings.setValue("tools.codexVersion", " 0.180.1 ");
    EXPECT_EQ(AgentInstaller::pinnedVersion(AgentKind::codex, settings), "0.180.1");
    // A bare word, a value starting with a dash, one carrying shell text and one with only two
    // parts are all refused, and the default is kept.
    for (const char* bad : {"latest", "--foo", "1.2.3 && rm -rf ~", "1.2"}) {
        settings.setValue("tools.claudeVersion", bad);
        EXPECT_EQ(AgentInstaller::pinnedVersion(AgentKind::claude, settings), "2.1.346") << bad;
    }
}

TEST(AgentChip, TheRunningApplicationShowsTheSignedInAgentFromTheUsersHome) {
    ToolPlace tools;
    tools.install("~/.local/bin/claude");
    // makeModel's own check runs against the process environment, so HOME points at the temp home
    // where claude is installed; the three ScopedEnv objects put the variables back when the test
    // ends.
    const ScopedEnv home("HOME", tools.places.home.toUtf8());
    const ScopedEnv signedIn("STANDIN_SIGNED_IN", "1");
    const ScopedEnv plan("STANDIN_PLAN", "max");

    test::ModelPlace place;
    auto model = place.makeModel(); // the model's own sign-in check, no stand-in hook
    model->setSetupComplete(true);
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* chip = installerItem(window->contentItem(), "agentChip");
    ASSERT_NE(chip, nullptr);
    QQuickItem* state = installerItem(chip, "state");
    ASSERT_NE(state, nullptr);
    // The chip's state text is polled until it reads "Connected"; on a timeout, the last text seen
    // is printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->property("text").toString() == "Connected"; }, 20000))
        << state->property("text").toString().toStdString();
    EXPECT_EQ(installerItem(chip, "name")->property("text").toString(), "Claude Code");
    EXPECT_EQ(model->agentState().at(AgentKind::claude), AgentSignIn::signedIn(QString("max")));
    // Only claude was installed, so codex is reported as not installed rather than signed out.
    EXPECT_EQ(model->agentState().at(AgentKind::codex), AgentSignIn::notInstalled());

    const QString png = test::qpath(tools.temp / "window.png");
    ASSERT_TRUE(window->grabWindow().save(png));
    if (qEnvironmentVariableIsSet("VANTREL_KEEP_GRABS")) QFile::copy(png, qEnvironmentVariable("VANTREL_KEEP_GRABS"));
}
