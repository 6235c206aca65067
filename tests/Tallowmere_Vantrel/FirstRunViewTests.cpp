// The first-run screen on screen: each page grabbed to PNG with its texts,
// and the whole first run end to end against stand-in tools in a throw-away
// home, a publishing service on 127.0.0.1 and a Secret Service started for
// the test.

#include "EpisodeFixtures.h"
#include "HeldKeyStore.h"
#include "KeyringSession.h"
#include "LoopbackHttpServer.h"
#include "WindowInput.h"

#include "Agents/AgentInstaller.h"
#include "FirstRun/FirstRunModel.h"
#include "FirstRun/LookSample.h"
#include "Net/AddressRules.h"
#include "Presets/PresetStore.h"
#include "Publishing/PublisherFactory.h"
#include "Publishing/SecretServiceKeyStore.h"
#include "Terminal/TerminalPane.h"

#include <QFile>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// A depth-first walk that stops at any invisible item, so nothing under a hidden parent is
// collected. Matches on objectName are gathered in tree order, and the index arguments of item and
// click count in that order.
std::vector<QQuickItem*> visibleItems(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->objectName() == name) found.push_back(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    return found;
}

// Every text shown on screen, and whether they are all plain text.
QStringList firstRunTexts(QQuickItem* root, bool* allPlain = nullptr) {
    // With allPlain given, it starts true. Any visible text item whose textFormat is not PlainText
    // turns it false, and it stays true when no text is found at all.
    QStringList texts;
    if (allPlain) *allPlain = true;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // Items at opacity 0 are skipped with everything under them, so a page that is not faded
        // in yet adds no texts.
        if (!item->isVisible() || item->opacity() == 0) return;
        // inherits matches by class name, so items derived from QQuickText count as text too.
        if (item->inherits("QQuickText")) {
            texts << item->property("text").toString();
            if (allPlain && item->property("textFormat").toInt() != Qt::PlainText) *allPlain = false;
        }
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    return texts;
}

// Grabs go into a "grabs" folder beside the test binary's folder; create_directories does nothing
// if the folder already exists.
std::filesystem::path firstRunGrabs() {
    const std::filesystem::path folder = test::binFolder().parent_path() / "grabs";
    std::filesystem::create_directories(folder);
    return folder;
}

// The first-run screen in a window of the main window's size.
struct FirstRunScreen {
    // place makes the AppModel in show's constructor. Members are destroyed in reverse order, so
    // the view goes before the engine it was built on, and the app outlives both.
    test::ModelPlace place;
    std::unique_ptr<AppModel> app;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    // Found by objectName inside the loaded QML once show runs; it stays nullptr until then.
    FirstRunModel* model = nullptr;

    // prepare runs after the model is made and before any QML loads, so sign-in checks and
    // settings are in place when the first page asks for them.
    explicit FirstRunScreen(std::function<void(AppModel&)> prepare = {}) {
        app = place.makeModel();
        if (prepare) prepare(*app);
    }
    // show must run before item, click or grab. step picks the page the screen opens at, counted
    // from 0.
    void show(int step = 0) {
        // The qrc:/ import path lets the screen's QML imports resolve from the built-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The lookup keeps a second show on the same engine from adding the provider again.
        if (!engine.imageProvider("looksample")) engine.addImageProvider("looksample", new LookSampleProvider);
        view = std::make_unique<QQuickView>(&engine, nullptr);
        // The root item follows the view, which is sized at 1280 by 800; the column-centring check
        // depends on that width.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 800);
        // Initial properties are set before setSource, so the root object already has appModel and
        // startStep when it is created.
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(app.get())}, {"startStep", step}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/firstrun/FirstRunScreen.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        model = view->rootObject()->findChild<FirstRunModel*>("firstRunModel");
        ASSERT_NE(model, nullptr);
    }
    // index counts only visible matches; an index past the end gives nullptr rather than failing.
    QQuickItem* item(const QString& name, int index = 0) const {
        const auto items = visibleItems(view->rootObject(), name);
        return index < int(items.size()) ? items[index] : nullptr;
    }
    // The item's centre is mapped to window coordinates and clicked there, so whatever lies on top
    // at that point receives the click, as with a real mouse.
    void click(const QString& name, int index = 0) {
        QQuickItem* target = item(name, index);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Waits up to 15 s for the loaded page to reach full opacity, then 50 ms more before grabbing.
    // The PNG is saved under the grabs folder, and the image is returned for pixel checks.
    QImage grab(const std::string& name) {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto* page = qvariant_cast<QQuickItem*>(item("pageLoader")->property("item"));
            return page && page->opacity() == 1.0;
        }, 15000)) << "the page did not settle for " << name;
        QTest::qWait(50);
        const QImage image = view->grabWindow();
        EXPECT_TRUE(image.save(qpath(firstRunGrabs() / name)));
        return image;
    }
};

// The fake check answers at once from the map, and a tool with no entry is answered notInstalled.
// The map is captured by value so it outlives this call.
void answerSignIn(AppModel& app, std::map<AgentKind, AgentSignIn> states) {
    app.setSignInCheck([states](AgentKind agent, std::function<void(AgentSignIn)> done) {
        const auto found = states.find(agent);
        done(found != states.end() ? found->second : AgentSignIn::notInstalled());
    });
}

// Each wanted text must be among the visible texts, and every visible text must be plain. Other
// texts may be shown as well.
void expectTexts(FirstRunScreen& screen, const QStringList& wanted) {
    // The page has faded in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* page = qvariant_cast<QQuickItem*>(screen.item("pageLoader")->property("item"));
        return page && page->opacity() == 1.0;
    }, 15000));
    // Starts false and is set by firstRunTexts, so the check below cannot pass unless the walk
    // ran.
    bool plain = false;
    const QStringList texts = firstRunTexts(screen.view->rootObject(), &plain);
    for (const QString& text : wanted) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_TRUE(plain);
}

} // namespace

// Opens at step 0 with claude signed in and codex not installed, then walks all four pages,
// checking each page's texts and saving a grab.
TEST(FirstRunView, EachPageShowsItsTextsAndIsGrabbed) {
    FirstRunScreen screen([](AppModel& app) {
        answerSignIn(app, {{AgentKind::claude, AgentSignIn::signedIn()}, {AgentKind::codex, AgentSignIn::notInstalled()}});
    });
    screen.show(0);
    expectTexts(screen, {"Step 1 of 4", "What stays on this computer", "Your video, audio, transcripts and every clip you render.",
                         "Only the transcript text goes to your own Claude or ChatGPT plan.",
                         "Only the clips you schedule go to your publishing account.", "Continue"});
    const QImage opening = screen.grab("firstrun-0-opening.png");
    // A point left of the centred column, at (20, 400), must have this fixed colour.
    EXPECT_EQ(opening.pixelColor(20, 400), QColor("#09090B"));
    // The column is 560 wide and centred.
    QQuickItem* column = screen.item("firstRunColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), 560);
    // With the 1280 window, the column's left edge is expected at (1280 - 560) / 2 = 360, within 8
    // pixels.
    EXPECT_NEAR(column->mapToScene({0, 0}).x(), (1280 - 560) / 2.0, 8);

    screen.click("continueButton");
    // Steps count from 0, so Continue on the opening page gives step 1.
    ASSERT_EQ(screen.model->step(), 1);
    expectTexts(screen, {"Step 2 of 4", "Pick the AI that finds your clips", "Claude Code", "Codex",
                         "Uses your Claude Pro or Max plan · Installed and signed in",
                         "Uses your ChatGPT Plus or Pro plan · Not installed", "Connected", "Install",
                         "Signing in runs Claude's own login in a terminal here and opens your browser. "
                  "Vantrel never sees your account."});
    screen.grab("firstrun-1-agent.png");

    // A missing tool's Continue opens its install in a terminal (a stand-in npm here).
    test::writeFile(screen.place.folder / "bin" / "npm", "#!/bin/sh\necho \"stand-in npm $*\"\n");
    QFile::setPermissions(qpath(screen.place.folder / "bin" / "npm"), QFile::ReadOwner | QFile::ExeOwner);
    FirstRun::ToolSetup tools;
    tools.places = {qpath(screen.place.folder / "home"), qpath(screen.place.folder / "root")};
    tools.environment.insert("PATH", qpath(screen.place.folder / "bin"));
    tools.codexVersion = "0.172.0";
    // From here the model finds npm through this PATH, which holds only the script; codexVersion
    // supplies the version that appears in the package argument.
    screen.model->setToolSetup(tools);
    // Tile 1 is the second visible agent tile, codex, which is the tool that is not installed.
    screen.click("agentTile", 1);
    screen.click("continueButton");
    // The pane appears only once Continue has started the install job.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("terminalPane") != nullptr; }, 15000));
    expectTexts(screen, {"Installing Codex. This takes a minute.",
                         "Codex isn't on this computer yet. It's installing now; Continue when it's done."});
    auto* pane = qobject_cast<TerminalPane*>(screen.item("terminalPane"));
    // Newlines are removed because long lines wrap in the pane and would split the text being
    // matched.
    const auto shownText = [pane] { return pane->screenText().remove(QLatin1Char('\n')); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText().contains("stand-in npm"); }, 20000));
    const QString shown = shownText();
    // The prefix is a temporary path, so only the command's start and the package argument are
    // matched.
    EXPECT_TRUE(shown.contains("stand-in npm install -g --prefix")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("@openai/codex@0.172.0")) << shown.toStdString();
    screen.grab("firstrun-1-agent-terminal.png");

    // Set directly, since Continue would not advance while codex is still installing.
    screen.model->setStep(2);
    // Waiting for the third tile means the look page has been built.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("starterTile", 2) != nullptr; }, 15000));
    expectTexts(screen, {"Step 3 of 4", "Pick a look for your clips", "Bold", "Big uppercase captions", "Clean",
                         "Boxed sentence case", "Minimal", "Small and quiet"});
    // Each summary is read whole in its third of the column.
    for (int tile = 0; tile < 3; ++tile) {
        QQuickItem* summary = screen.item("starterSummary", tile);
        ASSERT_NE(summary, nullptr);
        // truncated is true when the Text item has to elide, so every summary must fit in full.
        EXPECT_FALSE(summary->property("truncated").toBool()) << summary->property("text").toString().toStdString();
    }
    // Waits until the third sample image reports status 1, QML's Image.Ready, so the grab shows
    // the rendered samples.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.item("sample", 2) && screen.item("sample", 2)->property("status").toInt() == 1; }, 10000));
    const QImage look = screen.grab("firstrun-2-look.png");
    // The Bold tile is chosen on a first run: its outline is drawn in the accent colour.
    QQuickItem* bold = screen.item("outline", 0);
    // A point half a pixel into the top edge of the first tile's outline, at mid width.
    const QPoint edge = bold->mapToScene({bold->width() / 2, 0.5}).toPoint();
    EXPECT_EQ(look.pixelColor(edge).name(), "#ff6a3d");

    screen.model->setStep(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("keyField") != nullptr; }, 15000));
    expectTexts(screen, {"Step 4 of 4", "Schedule from Vantrel", "Publora", "Upload-Post", "Postiz", "Best fit",
                         "Publora API key",
                         "Kept in your keyring. Never written to project files, logs or prompts.",
                         "Create a Publora account", "Skip for now", "Connect and finish"});
    screen.grab("firstrun-3-publishing.png");

    // A blank key gets its message and the field is drawn invalid.
    screen.item("keyField")->setProperty("text", "  ");
    screen.click("connectButton");
    EXPECT_EQ(screen.model->publisherMessage(), "Paste a Publora key first, or skip for now.");
    EXPECT_TRUE(screen.item("keyField")->property("invalid").toBool());
    screen.grab("firstrun-3-publishing-error.png");
    // Index 2 is the third service row. Picking another service clears the invalid mark.
    screen.click("serviceRow", 2);
    EXPECT_EQ(screen.model->publisher(), "postiz");
    EXPECT_FALSE(screen.item("keyField")->property("invalid").toBool());
}

// Opens straight at the publishing page. The field's inner input must be in password echo mode,
// and the key must appear neither in its display text nor in any visible text.
TEST(FirstRunView, TheKeyFieldMasksTheKey) {
    FirstRunScreen screen;
    screen.show(3);
    QQuickItem* field = screen.item("keyField");
    ASSERT_NE(field, nullptr);
    field->setProperty("text", "pk-masked-123");
    QObject* input = qvariant_cast<QObject*>(field->property("input"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->property("echoMode").toInt(), 2); // TextInput.Password
    EXPECT_NE(input->property("displayText").toString(), "pk-masked-123");
    EXPECT_FALSE(firstRunTexts(screen.view->rootObject()).join(' ').contains("pk-masked-123"));
}

// The whole first run, end to end: run inside a keyring session by the test below.
TEST(FirstRunInside, EndToEnd) {
    // Skipped unless started inside the keyring session. RunsEndToEndAgainstStandInTools runs this
    // test in a child process with that session.
    if (!test::insideKeyringSession("session")) GTEST_SKIP() << "runs inside the keyring session its outer test starts";
    test::TemporaryFolder folder;
    const QString home = qpath(folder / "home");
    const QString tools = qpath(folder / "tools");
    QDir().mkpath(home);
    QDir().mkpath(tools);
    // Writes a script and gives it owner read, write and execute bits.
    const auto executable = [](const std::filesystem::path& path, const std::string& text) {
        test::writeFile(path, text);
        QFile::setPermissions(qpath(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The stand-in tool: signed in once its log-in had an Enter typed.
    executable(folder / "tools" / "claude",
               "#!/bin/sh\n"
               "dir=$(dirname \"$0\")\n"
               "case \"$1 $2\" in\n"
               "'auth status') if [ -f \"$dir/.signed-in\" ]; then echo '{\"loggedIn\": true, \"subscriptionType\": \"max\"}';"
               " else echo '{\"loggedIn\": false}'; exit 1; fi ;;\n"
               "'auth login') printf 'Press Enter to sign in: '; read answer; touch \"$dir/.signed-in\"; echo \"Signed in\" ;;\n"
               "*) exit 2 ;;\n"
               "esac\n");
    // The stand-in npm: installs the tool into the prefix it is given.
    executable(folder / "tools" / "npm",
               "#!/bin/sh\n"
               "[ \"$1 $2 $3\" = 'install -g --prefix' ] || exit 3\n"
               "mkdir -p \"$4/bin\" && cp '" + (folder / "tools" / "claude").string() + "' \"$4/bin/claude\"\n"
               "echo \"added 1 package ($5)\"\n");

    QProcessEnvironment environment;
    environment.insert("PATH", tools + ":/usr/bin:/bin");
    environment.insert("NO_COLOR", "1");
    // Panes started from here on get this environment; it is reset to nullopt at the end of the
    // test.
    TerminalPane::setBaseEnvironment(environment);
    const AgentInstaller::Places places{home, qpath(folder / "root")};

    // The server answers the queued GET with one connection, which gives "1 connected account"
    // below.
    test::LoopbackHttpServer server;
    server.queueJson("GET", "/api/v1/platform-connections", 200,
                     R"({"connections":[{"platformId":"tiktok-1","username":"river"}]})");

    FirstRunScreen screen([&](AppModel& app) {
        app.setSignInCheck([places, environment](AgentKind agent, std::function<void(AgentSignIn)> done) {
            AgentInstaller::signInStatus(agent, places, environment, std::move(done));
        });
        // Points the key check at the loopback server rather than the real service.
        app.defaults().setValue("services/publoraBase", QString::fromStdString(server.url("/api/v1")));
    });
    screen.show(0);
    FirstRun::ToolSetup setup{places, "2.1.346", "0.172.0", environment};
    screen.model->setToolSetup(setup);
    // A 200 ms interval keeps the waits below short.
    screen.model->setPollInterval(200);

    screen.click("continueButton");
    // The first Continue opens the agent page, where the check finds no claude under home yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.model->agentStates().value("claude") == "notInstalled"; }, 10000));

    // Continue on a missing tool installs it in the terminal; then signing in is next.
    screen.click("continueButton");
    ASSERT_EQ(screen.model->terminalKind(), "install");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.model->terminalKind() == "signIn"; }, 20000));
    EXPECT_TRUE(QFile::exists(home + "/.local/bin/claude"));
    EXPECT_EQ(screen.model->agentStates().value("claude"), "signedOut");

    // The log-in starts by itself in a fresh pane; the Enter typed there reaches it.
    TerminalPane* loginPane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        loginPane = qobject_cast<TerminalPane*>(screen.item("terminalPane"));
        return loginPane && loginPane->screenText().contains("Press Enter to sign in");
    }, 10000));
    // The sign-in runs in a new pane, so none of the install's output is carried over.
    EXPECT_FALSE(loginPane->screenText().contains("added 1 package"));
    // The installed tool is run by its full path with auth login --claudeai.
    EXPECT_TRUE(loginPane->screenText().remove('\n').contains("/.local/bin/claude auth login --claudeai"))
        << loginPane->screenText().toStdString();
    // The script reads one line, creates its signed-in file and exits. The next check then reads
    // signedIn and the terminal closes.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(loginPane, &enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.model->hasTerminal(); }, 10000));
    EXPECT_EQ(screen.model->agentStates().value("claude"), "signedIn");

    // With claude signed in, Continue advances and stores "claude" as the agent default.
    screen.click("continueButton");
    ASSERT_EQ(screen.model->step(), 2);
    EXPECT_EQ(screen.app->defaults().value("agent").toString(), "claude");

    // The look is stored when its tile is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("starterTile", 1) != nullptr; }, 15000));
    // Tile 1 is the second look; the click stores its id at once, before Continue is pressed.
    screen.click("starterTile", 1);
    EXPECT_EQ(screen.app->presets()->defaultPresetID(), "clean");
    screen.click("continueButton");
    ASSERT_EQ(screen.model->step(), 3);

    // The key is tested on 127.0.0.1 and goes into the Secret Service only.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("keyField") != nullptr; }, 15000));
    // Leading spaces and the trailing newline are trimmed before use, as the header check below
    // shows.
    screen.item("keyField")->setProperty("text", "  pk-end-to-end-4242\n");
    screen.click("connectButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.app->setupComplete(); }, 20000))
        << screen.model->publisherMessage().toStdString();
    EXPECT_EQ(screen.model->publisherMessage(), "Key works. 1 connected account.");
    // Exactly one request reached the server, and it carried the trimmed key in the x-publora-key
    // header.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("x-publora-key"), "pk-end-to-end-4242");
    EXPECT_EQ(screen.app->defaultPublisher(), PublisherKind::publora);
    EXPECT_EQ(SecretServiceKeyStore().read("publora"), "pk-end-to-end-4242");
    TerminalPane::setBaseEnvironment(std::nullopt);
}

// The key store is held, so storing the key blocks until release. Meanwhile the field must still
// take typing, and afterwards the store must turn out to have been called away from the interface
// thread.
TEST(FirstRunView, KeepsTakingInputWhileTheKeyringWaits) {
    net::setLoopbackOnly(true);
    test::LoopbackHttpServer server;
    server.queueJson("GET", "/api/v1/platform-connections", 200,
                     R"({"connections":[{"platformId":"tiktok-1","username":"river"}]})");
    auto held = std::make_shared<test::HeldKeyStore>();
    // While held, the store's calls wait until release, so the connect stays in progress.
    held->hold();
    PublisherFactory::setKeyStore(held);
    // The destructor releases and unsets the store even when an ASSERT ends the test early. That
    // way no call is left waiting and later tests get the default store.
    struct Restore {
        std::shared_ptr<test::HeldKeyStore> store;
        ~Restore() {
            store->release();
            PublisherFactory::setKeyStore(nullptr);
        }
    } restore{held};

    FirstRunScreen screen([&](AppModel& app) {
        // An empty map answers notInstalled for both tools; the agent page is not visited in this
        // test.
        answerSignIn(app, {});
        app.defaults().setValue("services/publoraBase", QString::fromStdString(server.url("/api/v1")));
    });
    screen.show(3);
    // A 10 ms finish delay keeps the wait for setupComplete short.
    screen.model->setFinishDelay(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("keyField") != nullptr; }, 15000));
    QQuickItem* field = screen.item("keyField");
    // Real mouse and key events through the window, unlike setProperty, so focus and typing go
    // through the field as a user's would.
    test::hands::click(screen.view.get(), field);
    test::hands::type(screen.view.get(), "pk-live-2468");
    screen.click("connectButton");
    // A waiting call means the key check has passed and storing has begun inside the held store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting() > 0; }, 15000));

    // The key is being stored; the field still takes typing meanwhile.
    test::hands::press(screen.view.get(), Qt::Key_Backspace);
    // The backspace took effect while the store was blocked, so the interface thread kept handling
    // input.
    EXPECT_EQ(field->property("text").toString(), "pk-live-246");
    EXPECT_TRUE(screen.model->connecting());
    EXPECT_FALSE(screen.app->setupComplete());

    held->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.app->setupComplete(); }, 15000))
        << screen.model->publisherMessage().toStdString();
    // The stored key is the one sent when Connect was clicked; the later backspace does not change
    // it.
    EXPECT_EQ(held->keys.read("publora"), "pk-live-2468");
    // The key was checked once, not again when the store was released.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(held->calledOnInterfaceThread());
}

// Runs FirstRunInside.EndToEnd in a child process inside a keyring session, with the temporary
// folder passed in, and checks that it passed.
TEST(FirstRunView, RunsEndToEndAgainstStandInTools) {
    if (!test::hasKeyringPrograms())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing (packages dbus and gnome-keyring)";
    test::TemporaryFolder home;
    const test::InnerRun run = test::runInner("FirstRunInside.EndToEnd", "session", qpath(home.path()), true);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The summary line is checked as well as the exit code: a skipped inner test also exits 0 but
    // does not report one passed test.
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    // The key is in no file in the clear: the keyring's file is encrypted, settings never hold it.
    EXPECT_FALSE(test::anyFileHolds(qpath(home.path()), "pk-end-to-end-4242"));
}

namespace {

// A desktop's programs for the install roads: stand-ins in a folder that is
// the whole PATH of the tools' children, so no real npm of this machine is found.
struct StandInDesktop {
    // The folder is declared first, so it exists when home, bin and places are built from it.
    test::TemporaryFolder folder;
    QString home = qpath(folder / "home");
    QString bin = qpath(folder / "bin");
    QProcessEnvironment environment;
    AgentInstaller::Places places{home, qpath(folder / "root")};

    // Sets the panes' base environment straight away; the destructor resets it.
    StandInDesktop() {
        QDir().mkpath(home);
        QDir().mkpath(bin);
        environment.insert("PATH", bin);
        environment.insert("NO_COLOR", "1");
        TerminalPane::setBaseEnvironment(environment);
        // A tool that is installed and signed out.
        program("claude-package", "case \"$1 $2\" in 'auth status') echo '{\"loggedIn\": false}'; exit 1 ;; esac\n");
    }
    ~StandInDesktop() { TerminalPane::setBaseEnvironment(std::nullopt); }
    // Each program is a sh script in bin with owner read, write and execute bits, so PATH lookups
    // find it.
    void program(const std::string& name, const std::string& body) {
        const auto path = folder / "bin" / name;
        test::writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(qpath(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An npm that installs the tool into the prefix it is given.
    std::string workingNpm() const {
        // mkdir and cp are called by full path because PATH holds only bin. The installed claude
        // is a copy of claude-package, which reports itself signed out.
        return "[ \"$1 $2 $3\" = 'install -g --prefix' ] || exit 3\n"
               "/usr/bin/mkdir -p \"$4/bin\" && /usr/bin/cp '" + (folder / "bin" / "claude-package").string() +
               "' \"$4/bin/claude\"\n"
               "echo \"added 1 package ($5)\"\n";
    }
    // The check captures this, so the desktop must outlive the AppModel's use of it.
    void checkSignInWithStandIns(AppModel& app) {
        app.setSignInCheck([this](AgentKind agent, std::function<void(AgentSignIn)> done) {
            AgentInstaller::signInStatus(agent, places, environment, std::move(done));
        });
    }
    void showAgentPage(FirstRunScreen& screen) {
        screen.show(1);
        screen.model->setToolSetup(FirstRun::ToolSetup{places, "2.1.346", "0.172.0", environment});
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("installButton") != nullptr; }, 15000));
    }
};

} // namespace

TEST(FirstRunView, WithoutNpmTheAgentPageInstallsNodeInThePaneAndThenTheTool) {
    StandInDesktop desktop;
    // sudo runs its command (the real one would ask for the password in the pane); apt brings npm.
    desktop.program("sudo", "exec \"$@\"\n");
    // Any other arguments make apt exit 100. With the right ones it writes a working npm from
    // NPM_BODY into bin, so npm is on PATH once it has run.
    desktop.program("apt",
                    "[ \"$*\" = 'install nodejs npm' ] || exit 100\n"
                    "dir=$(/usr/bin/dirname \"$0\")\n"
                    "printf '#!/bin/sh\\n%s' \"$NPM_BODY\" > \"$dir/npm\" && /usr/bin/chmod 700 \"$dir/npm\"\n"
                    "echo 'Setting up npm'\n");
    // The environment changed after the constructor, so it is handed to TerminalPane again on the
    // next line.
    desktop.environment.insert("NPM_BODY", QString::fromStdString(desktop.workingNpm()));
    TerminalPane::setBaseEnvironment(desktop.environment);
    FirstRunScreen screen([&](AppModel& app) { desktop.checkSignInWithStandIns(app); });
    desktop.showAgentPage(screen);

    // Install on the first tile. With no npm, an offer to install Node.js appears instead of a
    // terminal.
    screen.click("installButton", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("runtimeOffer") != nullptr; }, 10000));
    EXPECT_EQ(screen.item("terminalPane"), nullptr); // nothing runs that cannot
    EXPECT_EQ(screen.item("terminalSpinner"), nullptr);
    expectTexts(screen, {"Claude Code installs with npm, which needs Node.js, and neither is on this computer yet. "
                         "This command installs both:"});
    EXPECT_EQ(screen.item("runtimeCommand")->property("text").toString(), "sudo apt install nodejs npm");
    screen.grab("firstrun-1-agent-needs-node.png");

    screen.click("runRuntimeButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("terminalPane") != nullptr; }, 10000));
    expectTexts(screen, {"Installing Node.js and npm. Type your password in the terminal when it asks."});
    // Node.js and npm came: the tool's install follows in a fresh pane, and signing in after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.model->terminalKind() == "signIn"; }, 30000))
        << screen.model->installProblem().toStdString();
    EXPECT_TRUE(QFile::exists(desktop.home + "/.local/bin/claude"));
    EXPECT_EQ(screen.model->agentStates().value("claude"), "signedOut");
    // The tool's log-in follows in a fresh pane of its own.
    TerminalPane* pane = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pane = qobject_cast<TerminalPane*>(screen.item("terminalPane"));
        return pane && pane->screenText().remove('\n').contains("/.local/bin/claude auth login --claudeai");
    }, 10000)) << (pane ? pane->screenText().toStdString() : "no pane");
    // No problem is left showing after the whole chain.
    EXPECT_EQ(screen.item("installProblem"), nullptr);
}

TEST(FirstRunView, AFailedInstallSaysWhyStopsTheSpinnerAndLetsTheUserGoOn) {
    StandInDesktop desktop;
    // Each run appends a line to npm-runs, prints an npm error and exits with status 1.
    desktop.program("npm", "echo run >> \"$(/usr/bin/dirname \"$0\")/npm-runs\"\n"
                           "echo 'npm ERR! 404 Not Found - GET https://registry.npmjs.org/@anthropic-ai%2fclaude-code'\n"
                           "exit 1\n");
    FirstRunScreen screen([&](AppModel& app) { desktop.checkSignInWithStandIns(app); });
    desktop.showAgentPage(screen);

    screen.click("installButton", 0);
    // The problem shows once npm has exited and the tool is not found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("installProblem") != nullptr; }, 20000));
    expectTexts(screen, {"Claude Code didn't install: npm ended with status 1. The terminal shows why. Try again, "
                         "pick the other tool, or continue without an agent."});
    // The spinner is gone once the job has ended.
    EXPECT_EQ(screen.item("terminalSpinner"), nullptr);
    auto* pane = qobject_cast<TerminalPane*>(screen.item("terminalPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->screenText().remove('\n').contains("npm ERR! 404 Not Found")) << pane->screenText().toStdString();
    screen.grab("firstrun-1-agent-install-failed.png");

    // Try again runs npm once more, in a fresh pane.
    screen.click("retryInstallButton");
    // Two lines in npm-runs means npm ran a second time, and the problem is shown again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return test::readFile(desktop.folder / "bin" / "npm-runs") == "run\nrun\n" && screen.item("installProblem");
    }, 20000));

    // Going on without an agent stores none.
    screen.click("continueWithoutAgentButton");
    // Going on moves to step 2 even though no agent is signed in.
    ASSERT_EQ(screen.model->step(), 2);
    // finishSetup is called directly, skipping the remaining pages.
    screen.model->finishSetup();
    EXPECT_TRUE(screen.app->setupComplete());
    // No agent was stored, so the default reads back as an empty string.
    EXPECT_EQ(screen.app->defaults().value("agent").toString(), "");
}
