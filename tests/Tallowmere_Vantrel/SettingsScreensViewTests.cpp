// The settings, integrations and About screens on screen with sample state
// (screenshot-mode agents, a fake publisher, keys in memory): each grabbed to
// PNG, its texts shown as plain text, and the controls that change what is
// shown.

#include "EpisodeFixtures.h"
#include "FakePublisher.h"
#include "HeldKeyStore.h"
#include "ShownItems.h"
#include "LoopbackHttpServer.h"

#include "Agents/AgentInstaller.h"
#include "Net/AddressRules.h"
#include "Publishing/PublisherFactory.h"
#include "Settings/IntegrationsPaneModel.h"
#include "Settings/SettingsModel.h"
#include "Terminal/TerminalPane.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "WindowInput.h"

using namespace vantrel;
using vantrel::test::qpath;

namespace {

std::filesystem::path settingsGrabs() {
    const std::filesystem::path folder = test::binFolder().parent_path() / "grabs";
    std::filesystem::create_directories(folder);
    return folder;
}

// Every text on screen (popups included), and whether all are plain text.
QStringList settingsTexts(QQuickItem* root, bool* allPlain) {
    // The walk reports texts in tree order; callers only test membership, so that order does not
    // matter.
    QStringList texts;
    *allPlain = true;
    // A std::function is used so that the lambda can call itself. Any item that is hidden or fully
    // transparent is skipped together with its whole subtree, which keeps the text of closed
    // popups out of the list.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || item->opacity() == 0) return;
        // Only QQuickText and QQuickTextEdit are read. One of them whose textFormat is anything
        // but Qt::PlainText (rich or auto-detected) clears *allPlain, which is how "<b>river</b>"
        // is proven to show literally.
        if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
            texts << item->property("text").toString();
            if (item->property("textFormat").toInt() != Qt::PlainText) *allPlain = false;
        }
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    return texts;
}

// One screen of the module in a window of the main window's detail size.
struct Shown {
    // The members are destroyed in reverse order: view first, then engine, app and place. The view
    // therefore goes before the engine it was made with and before the model it holds.
    test::ModelPlace place;
    std::unique_ptr<AppModel> app;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    // brollFolder is written before makeModel runs, so the model is built with the B-roll folder
    // already set inside the temporary place.
    Shown() {
        place.settings->setValue("brollFolder", qpath(place.folder / "B-roll"));
        app = place.makeModel();
    }
    // The default size is the main window's detail area; tests pass a taller size when the whole
    // page has to fit on screen.
    void show(const QUrl& source, QSize size = {1047, 800}) {
        // Adding the "qrc:/" import path lets QML that says "import Vantrel" resolve the module's
        // types.
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        // Initial properties are set before setSource, so appModel is already there when the root
        // object is created rather than assigned afterwards.
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(app.get())}});
        view->setSource(source);
        // An ASSERT inside this helper returns only from show(). The calling test goes on and
        // fails later, on its own null checks.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The index counts the shown items that share one objectName, for example the second
    // "installButton". A nullptr result is how tests check that something is not on screen.
    QQuickItem* item(const QString& name, int index = 0) const {
        const auto items = test::shownItems(view->contentItem(), name);
        return index < int(items.size()) ? items[index] : nullptr;
    }
    void click(const QString& name, int index = 0) {
        QTest::qWait(30); // layouts settle first
        QQuickItem* target = item(name, index);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // The item's centre is mapped to scene coordinates because QTest::mouseClick takes
        // positions in window coordinates.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Each wanted string must equal a whole shown text, not a substring of one, and every visible
    // text must also be plain text.
    void expectTexts(const QStringList& wanted) {
        bool plain = false;
        const QStringList texts = settingsTexts(view->contentItem(), &plain);
        for (const QString& text : wanted) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        EXPECT_TRUE(plain);
    }
    // The 50 ms wait lets pending frames render before the grab. A PNG that fails to save is a
    // non-fatal failure, and the image is still returned for pixel checks.
    QImage grab(const std::string& name) {
        QTest::qWait(50);
        const QImage image = view->grabWindow();
        EXPECT_TRUE(image.save(qpath(settingsGrabs() / name)));
        return image;
    }
};

// Both screens are loaded from the application's compiled resources, the same QML the application
// itself shows.
const QUrl settingsSource(QStringLiteral("qrc:/Vantrel/qml/settings/SettingsView.qml"));
const QUrl integrationsSource(QStringLiteral("qrc:/Vantrel/qml/integrations/IntegrationsView.qml"));

} // namespace

TEST(SettingsScreen, ShowsTheAgentsRenderingLinkToolsAndPrivacy) {
    Shown shown;
    shown.app->setIsSnapshot(true); // Claude Code signed in, Codex not installed, version 2.4.1
    shown.app->setAgentModel(AgentKind::claude, "sonnet");
    shown.show(settingsSource, {1047, 1300});
    auto* model = shown.view->rootObject()->findChild<SettingsModel*>("settingsModel");
    ASSERT_NE(model, nullptr);
    // Version lines arrive asynchronously, so the text checks wait up to 10 s for the model to
    // hold Claude Code's version.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->versions().count(AgentKind::claude) == 1; }, 10000));

    shown.expectTexts({"Settings", "AI agent", "Runs on your own plan. Switch for one episode on its Import setup.",
                       "Claude Code", "Signed in with your Claude plan · v2.4.1", "Default", "Connected", "Codex",
                       "Uses your ChatGPT plan · Not installed", "Install", "Model", "Sonnet", "Rendering",
                       "Clips rendered at the same time", "Episode folders", "B-roll folder", "Change", "Open",
                       "Importing from links", "yt-dlp and Deno", "Privacy", "Send anonymous crash reports",
                       "About Tallowmere Vantrel"});
    // Codex isn't installed: one model row only, under Claude Code.
    EXPECT_EQ(test::shownItems(shown.view->contentItem(), "modelRow").size(), 1u);
    const QImage settings = shown.grab("settings.png");
    // Row 1200 lies below the page content in this 1300-high window, so it samples the background.
    EXPECT_EQ(settings.pixelColor(5, 1200).name(), "#09090b"); // the window's dark ground, not a blank one

    // Install shows the command before anything runs; the second press runs it in the terminal.
    // The stand-in stays a moment so the running pane can be grabbed.
    test::writeFile(shown.place.folder / "bin" / "npm", "#!/bin/sh\necho \"stand-in npm $*\"\nsleep 1\n");
    QFile::setPermissions(qpath(shown.place.folder / "bin" / "npm"), QFile::ReadOwner | QFile::ExeOwner);
    FirstRun::ToolSetup tools;
    tools.places = {qpath(shown.place.folder / "home"), qpath(shown.place.folder / "root")};
    tools.environment.insert("PATH", qpath(shown.place.folder / "bin"));
    tools.codexVersion = "0.172.0";
    model->setToolSetup(tools);
    // The first press only shows the command. No terminal pane exists until runInstall is pressed.
    shown.click("installButton");
    ASSERT_NE(shown.item("installCommand"), nullptr);
    EXPECT_EQ(shown.item("terminalPane"), nullptr);
    EXPECT_TRUE(shown.item("installCommand")->property("text").toString().endsWith("@openai/codex@0.172.0"));
    shown.grab("settings-install.png");
    shown.click("runInstall");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("terminalPane") != nullptr; }, 10000));
    auto* pane = qobject_cast<TerminalPane*>(shown.item("terminalPane"));
    // Up to 20 s for the script's echo to reach the pane's screen text, which proves the command
    // really ran in the terminal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->screenText().contains("stand-in npm"); }, 20000));
    shown.grab("settings-terminal.png");
    // The stand-in installs nothing: its end says so, and the spinner stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("installProblem") != nullptr; }, 20000));
    // The script exits with status 0 but leaves no codex executable in either place, so the
    // message says npm finished and names where the tool is missing, rather than giving an exit
    // status.
    EXPECT_EQ(shown.item("installProblem")->property("text").toString(),
              "Codex didn't install: npm finished, but the tool isn't where Vantrel looks for it. "
              "The terminal shows why. Try again, or install the other tool.");
    EXPECT_EQ(shown.item("terminalSpinner"), nullptr);

    // Controls write at once.
    shown.click("crashReports");
    // Clicking the crash-reports control sets the application model's flag at once, with no
    // separate save step.
    EXPECT_TRUE(shown.app->crashReports());
    shown.click("aboutButton");
    EXPECT_TRUE(shown.app->showAbout());
}

// A stock Debian desktop without Node.js: Install offers the command that
// brings it and runs it in the pane; npm's first try fails and says why, and
// Try again installs the tool.
TEST(SettingsScreen, WithoutNpmInstallBringsNodeFirstAndAFailedInstallCanBeTriedAgain) {
    // The test builds a fake system out of shell scripts: sudo passes its command through, apt
    // brings npm, and npm fails once before it succeeds.
    Shown shown;
    const auto bin = shown.place.folder / "bin";
    const auto home = shown.place.folder / "home";
    // Each program gets a "#!/bin/sh" line and owner read, write and execute permissions.
    const auto program = [&](const std::string& name, const std::string& body) {
        test::writeFile(bin / name, "#!/bin/sh\n" + body);
        QFile::setPermissions(qpath(bin / name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The tool as npm installs it: there, and signed out.
    program("claude-package", "case \"$1 $2\" in 'auth status') echo '{\"loggedIn\": false}'; exit 1 ;; esac\n");
    // sudo runs its command (the real one asks for the password in the pane); apt brings an
    // npm that fails once, then installs the tool into the prefix it is given.
    program("sudo", "exec \"$@\"\n");
    // npm-body leaves a marker file beside itself on its first run and fails with status 1. Later
    // runs demand "install -g --prefix <dir> <package>", copy claude-package to <dir>/bin/claude
    // and print the package name.
    program("npm-body",
            "dir=$(/usr/bin/dirname \"$0\")\n"
            "if [ ! -f \"$dir/npm-failed\" ]; then : > \"$dir/npm-failed\"; echo 'npm ERR! network timeout'; exit 1; fi\n"
            "[ \"$1 $2 $3\" = 'install -g --prefix' ] || exit 3\n"
            "/usr/bin/mkdir -p \"$4/bin\" && /usr/bin/cp \"$dir/claude-package\" \"$4/bin/claude\"\n"
            "echo \"added 1 package ($5)\"\n");
    // apt accepts only the exact arguments "install nodejs npm", and exits 100 on anything else.
    // It creates npm by copying npm-body, so npm exists on PATH only after the runtime command has
    // run. sudo here simply execs the command it is given.
    program("apt", "[ \"$*\" = 'install nodejs npm' ] || exit 100\n"
                   "dir=$(/usr/bin/dirname \"$0\")\n"
                   "/usr/bin/cp \"$dir/npm-body\" \"$dir/npm\" && echo 'Setting up npm'\n");
    QDir().mkpath(qpath(home));
    // The base environment lists only the temporary bin folder on PATH, so nothing from the real
    // system is found. NO_COLOR is set as well.
    QProcessEnvironment environment;
    environment.insert("PATH", qpath(bin));
    environment.insert("NO_COLOR", "1");
    TerminalPane::setBaseEnvironment(environment);
    // The base environment is set through a static call. The destructor clears it even when an
    // ASSERT leaves the test early, so later tests do not inherit this PATH.
    struct Restore {
        ~Restore() { TerminalPane::setBaseEnvironment(std::nullopt); }
    } restore;
    const AgentInstaller::Places places{qpath(home), qpath(shown.place.folder / "root")};
    // The sign-in check runs the real status lookup against these places and environment. Once
    // installed, claude-package answers "auth status" with loggedIn false, which makes the row
    // show Sign in.
    shown.app->setSignInCheck([places, environment](AgentKind agent, std::function<void(AgentSignIn)> done) {
        AgentInstaller::signInStatus(agent, places, environment, std::move(done));
    });
    shown.show(settingsSource, {1047, 1300});
    auto* model = shown.view->rootObject()->findChild<SettingsModel*>("settingsModel");
    ASSERT_NE(model, nullptr);
    // The four fields are the places, the Claude Code and Codex versions, and the environment, in
    // that order.
    model->setToolSetup(FirstRun::ToolSetup{places, "2.1.346", "0.172.0", environment});
    // The wait is for a second Install button, which means both tools' rows have settled as not
    // installed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("installButton", 1) != nullptr; }, 10000));

    // Nothing that cannot work runs: the page says what is missing and how it comes.
    shown.click("installButton", 0);
    // With no npm on PATH, pressing Install (index 0, the Claude Code row) offers the runtime
    // command instead of the tool's install. No run button and no terminal appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("runtimeCommand") != nullptr; }, 5000));
    EXPECT_EQ(shown.item("runtimeCommand")->property("text").toString(), "sudo apt install nodejs npm");
    shown.expectTexts({"Claude Code installs with npm, which needs Node.js, and neither is on this computer yet. "
                       "This command installs both:"});
    EXPECT_EQ(shown.item("runInstall"), nullptr);
    EXPECT_EQ(shown.item("terminalPane"), nullptr);
    shown.grab("settings-install-needs-node.png");

    // The runtime command runs in the pane: sudo runs apt, apt brings npm, and the tool's install
    // follows in the same terminal with npm's failing first try.
    shown.click("runRuntimeButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("terminalPane") != nullptr; }, 10000));
    // npm came and the tool's install followed; its first try fails and says why.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("installProblem") != nullptr; }, 30000));
    // npm's status 1 is quoted in the message, and the pane keeps npm's own error line so the user
    // can see why it failed.
    EXPECT_EQ(shown.item("installProblem")->property("text").toString(),
              "Claude Code didn't install: npm ended with status 1. The terminal shows why. "
              "Try again, or install the other tool.");
    EXPECT_EQ(shown.item("terminalSpinner"), nullptr);
    auto* pane = qobject_cast<TerminalPane*>(shown.item("terminalPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->screenText().contains("npm ERR! network timeout")) << pane->screenText().toStdString();
    shown.grab("settings-install-failed.png");

    // On retry the marker already exists, so npm installs into the prefix. hasTerminal turning
    // false marks the end of a successful run, and on timeout the install problem is printed to
    // help find the cause.
    shown.click("retryInstallButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->hasTerminal(); }, 30000)) << model->installProblem().toStdString();
    // The prefix the install used is home/.local, so the tool lands where the lookup's home place
    // expects it.
    EXPECT_TRUE(QFile::exists(qpath(home / ".local" / "bin" / "claude")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("signInButton") != nullptr; }, 10000));
    EXPECT_EQ(shown.item("installProblem"), nullptr);
}

TEST(SettingsScreen, TheModelPickerTakesAnotherName) {
    Shown shown;
    shown.app->setIsSnapshot(true);
    shown.show(settingsSource);
    auto* picker = shown.item("modelPicker");
    ASSERT_NE(picker, nullptr);
    // Setting custom to true on the picker opens the free-text field directly, without clicking
    // through the picker's menu.
    picker->setProperty("custom", true);
    ASSERT_NE(shown.item("modelField"), nullptr);
    // A name read as an option is refused and the field stays; a plain one is stored.
    picker->setProperty("text", "--help");
    // "--help" begins with a dash and could be read as an option, so it is refused: the picker
    // stays in custom mode and no model is stored.
    shown.click("useModel");
    EXPECT_TRUE(picker->property("custom").toBool());
    EXPECT_EQ(shown.app->model(AgentKind::claude), std::nullopt);
    // Surrounding spaces are trimmed before the name is stored, and the picker then leaves custom
    // mode.
    picker->setProperty("text", "  claude-opus-4-1 ");
    shown.click("useModel");
    EXPECT_FALSE(picker->property("custom").toBool());
    EXPECT_EQ(shown.app->agentModels().at(AgentKind::claude), "claude-opus-4-1");
    shown.expectTexts({"claude-opus-4-1", "Passed to Claude Code as written"});
}

TEST(IntegrationsScreen, ShowsEachServiceAndTheStockKey) {
    // The global key store is swapped for one held in memory and put back at the end, so no real
    // keyring is touched.
    const std::shared_ptr<KeyStore> before = PublisherFactory::keyStore();
    auto keys = std::make_shared<MemoryKeyStore>();
    keys->save("Qm4tVbx8Rz2LnwY6Kd3J-sample", "publora");
    keys->save("pz-key-for-the-sample-screen", "postiz");
    PublisherFactory::setKeyStore(keys);
    // The fake publisher stands in for Publora with three accounts. One of them has a markup-like
    // name, which the plain-text check requires to be shown exactly as written.
    auto sample = std::make_shared<test::FakePublisher>(PublisherKind::publora);
    sample->list = {{"t1", Platform::tiktok, "@river", true, std::nullopt},
                    {"y1", Platform::youtube, "River Talks", true, std::nullopt},
                    {"i1", Platform::instagram, "<b>river</b>", true, std::nullopt}};
    PublisherFactory::setOverride(sample);

    Shown shown;
    shown.app->setDefaultPublisher(PublisherKind::publora);
    shown.show(integrationsSource, {1047, 1500});
    auto* pane = shown.view->rootObject()->findChild<IntegrationsPaneModel*>("integrationsModel");
    ASSERT_NE(pane, nullptr);
    // Accounts load asynchronously, so the test waits up to 15 s for the state to hold three
    // entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->integrations()->state().accounts().size() == 3; }, 15000));
    // An error set on Postiz moves its card to "Needs attention" and shows the message under it.
    pane->integrations()->state().setError(PublisherKind::postiz, "Postiz didn't answer. Check the address.");

    shown.expectTexts({"Integrations", "Publishing", "Pick one as the default. You can choose another for any batch.",
                       "Publora", "Default", "Connected", "@river", "<b>river</b>", "Upload-Post", "Not connected",
                       "Create an Upload-Post account", "Add key", "Postiz", "Needs attention",
                       "Postiz didn't answer. Check the address.", "Post Bridge", "Not available yet",
                       "Coming in a later update", "Make default", "Check again", "Replace key", "Remove key",
                       "Stock footage", "Pexels", "Get a free key at pexels.com/api"});
    // No key is shown beyond its last four characters.
    for (const QString& text : test::shownTexts(shown.view->contentItem(), "keyChipText"))
        EXPECT_TRUE(text.startsWith(QString(8, QChar(0x2022)))) << text.toStdString();
    // Where keys are kept is read whole: the subtitle wraps inside the page's column.
    QQuickItem* subtitle = shown.item("pageSubtitle");
    // The subtitle must wrap instead of being cut off: it is not truncated, it has at least two
    // lines, and its right edge lies within the page's right edge.
    ASSERT_NE(subtitle, nullptr);
    EXPECT_FALSE(subtitle->property("truncated").toBool());
    EXPECT_GE(subtitle->property("lineCount").toInt(), 2);
    EXPECT_LE(subtitle->mapToScene({subtitle->width(), 0}).x(), shown.item("integrationsPage")->mapToScene(
        {shown.item("integrationsPage")->width(), 0}).x());
    const QImage integrations = shown.grab("integrations.png");
    EXPECT_EQ(integrations.pixelColor(5, 1400).name(), "#09090b");

    // The key form of Upload-Post, then the stock key entry with a refused key.
    shown.click("addKey");
    // The first "addKey" belongs to Upload-Post, the first service without a key, so its form is
    // the one shown.
    ASSERT_NE(shown.item("keyForm"), nullptr);
    shown.expectTexts({"Upload-Post API key", "Paste the key from Upload-Post, API Keys",
                       "Kept in your keyring. Never written to project files, logs or prompts.", "Connect"});
    shown.click("addStockKey");
    // The stock text is set through the pane model rather than typed; "too-short" is refused with
    // the Pexels hint.
    pane->setStockText("too-short");
    shown.click("saveStockKey");
    shown.expectTexts({"That key looks too short. Copy it again from pexels.com/api."});
    shown.grab("integrations-forms.png");

    // Remove asks first.
    shown.click("removeKey");
    // The first "removeKey" is Publora's, and a confirmation appears before anything is removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("confirmRemoveKey") != nullptr; }, 5000));
    shown.expectTexts({"Remove the Publora key?",
                       "Scheduled posts stay scheduled with the service. You can add the key again later.", "Keep it"});
    shown.grab("integrations-remove.png");
    shown.click("keepKey");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("confirmRemoveKey") == nullptr; }, 5000));
    // Choosing "Keep it" closes the confirmation and leaves the stored key untouched.
    EXPECT_TRUE(keys->read("publora").has_value());

    // Both overrides are reset so that later tests get the factory's own publisher and key store.
    PublisherFactory::setOverride(nullptr);
    PublisherFactory::setKeyStore(before);
}

// The keyring is asked on a thread of its own: while it waits (an unlock
// prompt nobody has answered), the pane still takes clicks and typing, and
// shows the key once it comes.
TEST(IntegrationsScreen, KeepsTakingInputWhileTheKeyringWaits) {
    // Network access is limited to loopback, and the queued reply stands in for Publora's
    // connections endpoint, returning one account.
    net::setLoopbackOnly(true);
    test::LoopbackHttpServer server;
    server.queueJson("GET", "/api/v1/platform-connections", 200,
                     R"({"connections":[{"platformId":"tiktok-1","username":"river"}]})");
    // The held store keeps its reads waiting until release() is called, much like a keyring unlock
    // prompt that nobody answers.
    auto held = std::make_shared<test::HeldKeyStore>();
    held->keys.save("pk-live-5678", "publora");
    held->hold();
    PublisherFactory::setKeyStore(held);
    // The destructor releases any waiting read and resets the key store even if an ASSERT ends the
    // test early.
    struct Restore {
        std::shared_ptr<test::HeldKeyStore> store;
        ~Restore() {
            store->release();
            PublisherFactory::setKeyStore(nullptr);
        }
    } restore{held};

    Shown shown;
    // The Publora base address points at the local server, so once the key arrives the account
    // list is fetched from there.
    shown.place.settings->setValue("services/publoraBase", QString::fromStdString(server.url("/api/v1")));
    shown.show(integrationsSource, {1047, 1500});
    auto* pane = shown.view->rootObject()->findChild<IntegrationsPaneModel*>("integrationsModel");
    ASSERT_NE(pane, nullptr);
    // waiting() above zero means a key read is blocked right now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting() > 0; }, 5000));

    shown.click("addStockKey");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("stockField") != nullptr; }, 5000));
    // A real click and real typing go through the window. If the keyring read blocked the
    // interface thread, these would never arrive while the read is held.
    test::hands::click(shown.view.get(), shown.item("stockField"));
    test::hands::type(shown.view.get(), "typed while the keyring waits");
    EXPECT_EQ(pane->stockText(), "typed while the keyring waits");
    EXPECT_GT(held->waiting(), 0);
    // No Publora accounts exist yet, because their fetch needs the key that is still held.
    EXPECT_EQ(pane->integrations()->state().accounts().count(PublisherKind::publora), 0u);

    // Releasing the held read delivers the key, which is followed by a fetch of the one account
    // from the local server.
    held->release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& accounts = pane->integrations()->state().accounts();
            const auto found = accounts.find(PublisherKind::publora);
            return found != accounts.end() && found->second.size() == 1;
        },
        10000));
    EXPECT_TRUE(pane->integrations()->hasKey(PublisherKind::publora));
    // The store records which thread asked for the key; it must not be the interface thread.
    EXPECT_FALSE(held->calledOnInterfaceThread());
}

TEST(AboutSheet, ShowsTheVersionAndEveryNotice) {
    test::TemporaryFolder folder;
    // AboutSheet is a popup that opens only on open(), so a small wrapper opens it from a 10 ms
    // timer. The appModel property exists so that the view's initial property has somewhere to go.
    test::writeFile(folder / "About.qml",
                    "import QtQuick\nimport Vantrel\nItem {\n    property QtObject appModel\n"
                    "    AboutSheet { id: sheet; objectName: \"aboutSheet\" }\n"
                    "    Timer { interval: 10; running: true; onTriggered: sheet.open() }\n}\n");
    // The sheet's version line is built from the application version, and that value is cleared
    // again at the end of the test.
    QCoreApplication::setApplicationVersion("1.4.2");
    Shown shown;
    shown.show(QUrl::fromLocalFile(qpath(folder / "About.qml")), {800, 700});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("closeAbout") != nullptr; }, 5000));
    shown.expectTexts({"Tallowmere Vantrel", "Version 1.4.2 · Runs on your own Claude Code or Codex plan",
                       "Open source parts and models", "FFmpeg", "GPL 2.0 or later (this build)",
                       "https://ffmpeg.org/legal.html", "Show licence texts", "Done"});
    shown.grab("about.png");
    shown.click("closeAbout");
    // Done closes the sheet, so its close button is no longer among the shown items.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("closeAbout") == nullptr; }, 5000));
    QCoreApplication::setApplicationVersion({});
}
