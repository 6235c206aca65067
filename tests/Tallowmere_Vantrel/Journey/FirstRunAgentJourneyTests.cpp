// A new user's agent page in the main window, with Node.js and the agent
// where a version manager puts them: stand-in npm, node, sudo and a
// signed-out claude, small shell scripts in a folder shaped like nvm's, on a
// PATH of the test's own. Everything is done by real clicks and keys.

#include "JourneyWindow.h"

#include "FirstRun/FirstRunModel.h"
#include "Terminal/TerminalPane.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

namespace fs = std::filesystem;

void script(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    writeFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// A signed-out claude: its login says where to go, notes its run, and waits
// for a line (the code a user pastes), which it notes too.
std::string signedOutClaude(const fs::path& notes) {
    return "case \"$*\" in\n"
           "'auth status --json') echo '{\"loggedIn\": false}'; exit 1 ;;\n"
           "'auth login --claudeai')\n"
           "  echo login >> '" + notes.string() + "'\n"
           "  i=1; while [ $i -le 60 ]; do echo \"login line $i\"; i=$((i+1)); done\n"
           "  echo 'Open https://claude.example/oauth to sign in, then paste the code:'\n"
           "  read code; echo \"code $code\" >> '" + notes.string() + "'; exit 0 ;;\n"
           "esac\nexit 2\n";
}

// A home whose agent and Node.js live in nvm's folder, first on PATH; no
// agent in ~/.local/bin.
struct NvmHome {
    fs::path nvmBin;
    fs::path notes;

    void prepare(FreshHome& home, bool claudeInstalled) {
        for (const char* tool : {"claude", "codex"}) fs::remove(home.bin / tool);
        nvmBin = home.home / ".nvm/versions/node/v20.11.0/bin";
        notes = home.temp / "claude-notes";
        script(nvmBin / "node", "echo v20.11.0\n");
        // npm installs the signed-out claude into the prefix it is given.
        const fs::path package = home.temp / "claude-package";
        script(package, signedOutClaude(notes));
        script(nvmBin / "npm", "[ \"$1 $2 $3\" = 'install -g --prefix' ] || exit 3\n"
                               "/usr/bin/mkdir -p \"$4/bin\" && /usr/bin/cp '" + package.string() +
                                   "' \"$4/bin/claude\"\n"
                                   "echo \"added 1 package ($5)\"\n");
        if (claudeInstalled) script(nvmBin / "claude", signedOutClaude(notes));
        home.environment.set("PATH", QByteArray::fromStdString(nvmBin.string()) + ":/usr/bin:/bin");
    }
};

// The main window of a user who hasn't set up yet: the first-run screen.
JourneyWindow::Options firstRun(std::function<void(FreshHome&)> prepare) {
    JourneyWindow::Options options;
    options.setupComplete = false;
    options.prepare = std::move(prepare);
    return options;
}

// The first-run screen at its agent page, reached by clicking Continue.
QQuickItem* openAgentPage(JourneyWindow& journey) {
    QQuickItem* next = journey.waitShown("continueButton");
    if (!next) return nullptr;
    journey.click(next);
    return journey.waitShown("agentPage");
}

// A file's text; empty while it isn't there.
std::string noted(const fs::path& path) { return fs::exists(path) ? test::readFile(path) : std::string(); }

QQuickItem* tileOf(JourneyWindow& journey, const QString& name) {
    for (QQuickItem* tile : journey.shownAll("agentTile"))
        if (tile->property("agent").toMap().value("agent").toString() == name) return tile;
    return nullptr;
}

QQuickItem* childShown(JourneyWindow& journey, QQuickItem* parent, const QString& name) {
    for (QQuickItem* item : journey.shownAll(name))
        for (QQuickItem* at = item; at; at = at->parentItem())
            if (at == parent) return item;
    return nullptr;
}

QString tileLine(JourneyWindow& journey, const QString& agent) {
    QQuickItem* tile = tileOf(journey, agent);
    QQuickItem* line = tile ? childShown(journey, tile, "agentLine") : nullptr;
    return line ? line->property("text").toString() : QString();
}

TerminalPane* shownPane(JourneyWindow& journey) {
    return qobject_cast<TerminalPane*>(journey.shown("terminalPane"));
}

} // namespace

TEST(FirstRunAgentJourney, FindsTheAgentAndNpmWhereTheUsersPathHasThem) {
    NvmHome nvm;
    JourneyWindow journey(firstRun([&](FreshHome& home) { nvm.prepare(home, true); }));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(openAgentPage(journey), nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tileLine(journey, "claude").endsWith("Checking"); }, 10000));
    EXPECT_EQ(tileLine(journey, "claude"), "Uses your Claude Pro or Max plan · Installed, not signed in");
    EXPECT_NE(childShown(journey, tileOf(journey, "claude"), "signInButton"), nullptr);

    // Codex is missing: its install runs the npm of the user's PATH, with no offer of apt.
    QQuickItem* install = childShown(journey, tileOf(journey, "codex"), "installButton");
    ASSERT_NE(install, nullptr);
    journey.click(install);
    TerminalPane* pane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pane = shownPane(journey)) != nullptr; }, 10000));
    EXPECT_EQ(journey.shown("runtimeOffer"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->screenText().remove('\n').contains("added 1 package"); }, 10000))
        << pane->screenText().toStdString();
    // The stand-in npm puts no codex where it is looked for: the problem shows
    // under the pane, which gives up rows for it; the command's first line,
    // scrolled off, is there for the user who scrolls back with the keys.
    ASSERT_NE(journey.waitShown("installProblem"), nullptr);
    ASSERT_TRUE(journey.hasKeyboard(pane));
    const QString command = QString::fromStdString("$ " + (nvm.nvmBin / "npm").string() + " install -g --prefix");
    for (int page = 0; page < 5 && !pane->shownText().remove('\n').contains(command); ++page)
        journey.press(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_TRUE(pane->shownText().remove('\n').contains(command)) << pane->shownText().toStdString();
}

TEST(FirstRunAgentJourney, AfterTheInstallTheLoginStartsInThePaneAndHasTheKeyboard) {
    NvmHome nvm;
    JourneyWindow journey(firstRun([&](FreshHome& home) { nvm.prepare(home, false); }));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(openAgentPage(journey), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileLine(journey, "claude").endsWith("Not installed"); }, 10000))
        << tileLine(journey, "claude").toStdString();

    journey.click(childShown(journey, tileOf(journey, "claude"), "installButton"));
    // npm finishes; the login runs by itself in a fresh pane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return noted(nvm.notes) == "login\n"; }, 20000))
        << (shownPane(journey) ? shownPane(journey)->screenText().toStdString() : "no pane");
    TerminalPane* pane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pane = shownPane(journey);
        return pane && pane->screenText().contains("paste the code:");
    }, 10000));
    EXPECT_FALSE(pane->screenText().contains("added 1 package"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString((journey.home.bin / "claude").string())));

    // What the user types goes to the login, without a click in the pane first.
    EXPECT_TRUE(journey.hasKeyboard(pane));
    journey.type("abc123");
    journey.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noted(nvm.notes) == "login\ncode abc123\n"; }, 10000))
        << noted(nvm.notes);
}

TEST(FirstRunAgentJourney, ShiftAndCtrlAloneKeepAScrolledBackView) {
    NvmHome nvm;
    JourneyWindow journey(firstRun([&](FreshHome& home) { nvm.prepare(home, true); }));
    ASSERT_NE(journey.window, nullptr);
    ASSERT_NE(openAgentPage(journey), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return childShown(journey, tileOf(journey, "claude"), "signInButton"); }, 10000));
    journey.click(childShown(journey, tileOf(journey, "claude"), "signInButton"));
    TerminalPane* pane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pane = shownPane(journey);
        return pane && pane->screenText().contains("paste the code:");
    }, 10000));
    ASSERT_TRUE(journey.hasKeyboard(pane));

    // Shift+Page Up twice (each a Shift press, then Page Up): two pages back.
    journey.press(Qt::Key_PageUp, Qt::ShiftModifier);
    const int onePage = pane->scrolledBack();
    ASSERT_GT(onePage, 0);
    journey.press(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(pane->scrolledBack(), 2 * onePage);
    const QString shown = pane->shownText();
    EXPECT_FALSE(shown.contains("paste the code:"));

    // Ctrl and Shift alone, as on the way to Ctrl+Shift+C, leave the view where it is.
    journey.press(Qt::Key_Control);
    journey.press(Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(pane->scrolledBack(), 2 * onePage);
    EXPECT_EQ(pane->shownText(), shown);

    // A key the program gets brings the live screen back.
    journey.type("x");
    EXPECT_EQ(pane->scrolledBack(), 0);
    EXPECT_TRUE(pane->shownText().contains("paste the code:"));

    // A taller window gives the terminal more rows, the footer still in view.
    const qreal before = pane->height();
    journey.window->resize(1280, 1100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->height() >= before + 250; }, 5000)) << pane->height();
    QQuickItem* next = journey.shown("continueButton");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(journey.inside(next));
}

TEST(FirstRunAgentJourney, ThePasswordTypedAfterRunItHereReachesSudoAndAFailureKeepsTheFooterInView) {
    NvmHome nvm;
    JourneyWindow journey(firstRun([&](FreshHome& home) { nvm.prepare(home, false); }));
    ASSERT_NE(journey.window, nullptr);
    // No npm on this desktop: only sudo, which notes the password it reads and fails.
    const fs::path desktop = journey.home.temp / "desktop-bin";
    const fs::path password = journey.home.temp / "password";
    script(desktop / "sudo", "printf '[sudo] password for ada: '\nread pw\necho \"$pw\" > '" + password.string() +
                                 "'\necho 'Sorry, try again.'\nexit 1\n");
    QProcessEnvironment environment;
    environment.insert("PATH", QString::fromStdString(desktop.string()));
    environment.insert("HOME", qpath(journey.home.home));
    TerminalPane::setBaseEnvironment(environment);
    struct Restore {
        ~Restore() { TerminalPane::setBaseEnvironment(std::nullopt); }
    } restore;
    auto* model = qobject_cast<FirstRunModel*>(journey.object("firstRunModel"));
    ASSERT_NE(model, nullptr);
    AgentInstaller::Places places{qpath(journey.home.home), qpath(journey.home.temp / "root"),
                                  {QString::fromStdString(desktop.string())}};
    model->setToolSetup(FirstRun::ToolSetup{places, "2.1.346", "0.172.0", environment});

    ASSERT_NE(openAgentPage(journey), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileLine(journey, "claude").endsWith("Not installed"); }, 10000));
    journey.click(childShown(journey, tileOf(journey, "claude"), "installButton"));
    QQuickItem* runIt = journey.waitShown("runRuntimeButton");
    ASSERT_NE(runIt, nullptr);
    journey.click(runIt);
    TerminalPane* pane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pane = shownPane(journey);
        return pane && pane->screenText().contains("[sudo] password for ada:");
    }, 10000));

    // The keys go to sudo without a click in the pane.
    journey.type("hunter2");
    journey.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noted(password) == "hunter2\n"; }, 10000))
        << pane->screenText().toStdString();

    // It failed: why, and the way on, with Back and Continue still in the 800-px window.
    ASSERT_NE(journey.waitShown("installProblem"), nullptr);
    for (const char* name : {"retryInstallButton", "continueWithoutAgentButton", "backButton", "continueButton"}) {
        QQuickItem* item = journey.shown(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(journey.inside(item)) << name;
    }
}
