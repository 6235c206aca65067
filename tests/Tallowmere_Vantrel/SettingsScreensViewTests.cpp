// The settings, integrations and About screens on screen with sample state
// (screenshot-mode agents, a fake publisher, keys in memory): each grabbed to
// PNG, its texts shown as plain text, and the controls that change what is
// shown.

#include "EpisodeFixtures.h"
#include "FakePublisher.h"
#include "HeldKeyStore.h"
#include "ShownItems.h"
#include "LoopbackHttpServer.h"

#include "Net/AddressRules.h"
#include "Publishing/PublisherFactory.h"
#include "Settings/IntegrationsPaneModel.h"
#include "Settings/SettingsModel.h"
#include "Terminal/TerminalPane.h"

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

std::filesystem::path grabFolder() {
    const std::filesystem::path folder = test::binFolder().parent_path() / "grabs";
    std::filesystem::create_directories(folder);
    return folder;
}

// Every text on screen (popups included), and whether all are plain text.
QStringList shownTexts(QQuickItem* root, bool* allPlain) {
    QStringList texts;
    *allPlain = true;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || item->opacity() == 0) return;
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
    test::ModelPlace place;
    std::unique_ptr<AppModel> app;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    Shown() {
        place.settings->setValue("brollFolder", qpath(place.folder / "B-roll"));
        app = place.makeModel();
    }
    void show(const QUrl& source, QSize size = {1047, 800}) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(app.get())}});
        view->setSource(source);
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QQuickItem* item(const QString& name, int index = 0) const {
        const auto items = test::shownItems(view->contentItem(), name);
        return index < int(items.size()) ? items[index] : nullptr;
    }
    void click(const QString& name, int index = 0) {
        QTest::qWait(30); // layouts settle first
        QQuickItem* target = item(name, index);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void expectTexts(const QStringList& wanted) {
        bool plain = false;
        const QStringList texts = shownTexts(view->contentItem(), &plain);
        for (const QString& text : wanted) EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        EXPECT_TRUE(plain);
    }
    QImage grab(const std::string& name) {
        QTest::qWait(50);
        const QImage image = view->grabWindow();
        EXPECT_TRUE(image.save(qpath(grabFolder() / name)));
        return image;
    }
};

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
    shown.click("installButton");
    ASSERT_NE(shown.item("installCommand"), nullptr);
    EXPECT_EQ(shown.item("terminalPane"), nullptr);
    EXPECT_TRUE(shown.item("installCommand")->property("text").toString().endsWith("@openai/codex@0.172.0"));
    shown.grab("settings-install.png");
    shown.click("runInstall");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("terminalPane") != nullptr; }, 10000));
    auto* pane = qobject_cast<TerminalPane*>(shown.item("terminalPane"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->screenText().contains("stand-in npm"); }, 20000));
    shown.grab("settings-terminal.png");
    // Its end takes the pane away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->hasTerminal(); }, 20000));

    // Controls write at once.
    shown.click("crashReports");
    EXPECT_TRUE(shown.app->crashReports());
    shown.click("aboutButton");
    EXPECT_TRUE(shown.app->showAbout());
}

TEST(SettingsScreen, TheModelPickerTakesAnotherName) {
    Shown shown;
    shown.app->setIsSnapshot(true);
    shown.show(settingsSource);
    auto* picker = shown.item("modelPicker");
    ASSERT_NE(picker, nullptr);
    picker->setProperty("custom", true);
    ASSERT_NE(shown.item("modelField"), nullptr);
    // A name read as an option is refused and the field stays; a plain one is stored.
    picker->setProperty("text", "--help");
    shown.click("useModel");
    EXPECT_TRUE(picker->property("custom").toBool());
    EXPECT_EQ(shown.app->model(AgentKind::claude), std::nullopt);
    picker->setProperty("text", "  claude-opus-4-1 ");
    shown.click("useModel");
    EXPECT_FALSE(picker->property("custom").toBool());
    EXPECT_EQ(shown.app->agentModels().at(AgentKind::claude), "claude-opus-4-1");
    shown.expectTexts({"claude-opus-4-1", "Passed to Claude Code as written"});
}

TEST(IntegrationsScreen, ShowsEachServiceAndTheStockKey) {
    const std::shared_ptr<KeyStore> before = PublisherFactory::keyStore();
    auto keys = std::make_shared<MemoryKeyStore>();
    keys->save("Qm4tVbx8Rz2LnwY6Kd3J-sample", "publora");
    keys->save("pz-key-for-the-sample-screen", "postiz");
    PublisherFactory::setKeyStore(keys);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->integrations()->state().accounts().size() == 3; }, 15000));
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
    ASSERT_NE(subtitle, nullptr);
    EXPECT_FALSE(subtitle->property("truncated").toBool());
    EXPECT_GE(subtitle->property("lineCount").toInt(), 2);
    EXPECT_LE(subtitle->mapToScene({subtitle->width(), 0}).x(), shown.item("integrationsPage")->mapToScene(
        {shown.item("integrationsPage")->width(), 0}).x());
    const QImage integrations = shown.grab("integrations.png");
    EXPECT_EQ(integrations.pixelColor(5, 1400).name(), "#09090b");

    // The key form of Upload-Post, then the stock key entry with a refused key.
    shown.click("addKey");
    ASSERT_NE(shown.item("keyForm"), nullptr);
    shown.expectTexts({"Upload-Post API key", "Paste the key from Upload-Post, API Keys",
                       "Kept in your keyring. Never written to project files, logs or prompts.", "Connect"});
    shown.click("addStockKey");
    pane->setStockText("too-short");
    shown.click("saveStockKey");
    shown.expectTexts({"That key looks too short. Copy it again from pexels.com/api."});
    shown.grab("integrations-forms.png");

    // Remove asks first.
    shown.click("removeKey");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("confirmRemoveKey") != nullptr; }, 5000));
    shown.expectTexts({"Remove the Publora key?",
                       "Scheduled posts stay scheduled with the service. You can add the key again later.", "Keep it"});
    shown.grab("integrations-remove.png");
    shown.click("keepKey");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("confirmRemoveKey") == nullptr; }, 5000));
    EXPECT_TRUE(keys->read("publora").has_value());

    PublisherFactory::setOverride(nullptr);
    PublisherFactory::setKeyStore(before);
}

// The keyring is asked on a thread of its own: while it waits (an unlock
// prompt nobody has answered), the pane still takes clicks and typing, and
// shows the key once it comes.
TEST(IntegrationsScreen, KeepsTakingInputWhileTheKeyringWaits) {
    net::setLoopbackOnly(true);
    test::LoopbackHttpServer server;
    server.queueJson("GET", "/api/v1/platform-connections", 200,
                     R"({"connections":[{"platformId":"tiktok-1","username":"river"}]})");
    auto held = std::make_shared<test::HeldKeyStore>();
    held->keys.save("pk-live-5678", "publora");
    held->hold();
    PublisherFactory::setKeyStore(held);
    struct Restore {
        std::shared_ptr<test::HeldKeyStore> store;
        ~Restore() {
            store->release();
            PublisherFactory::setKeyStore(nullptr);
        }
    } restore{held};

    Shown shown;
    shown.place.settings->setValue("services/publoraBase", QString::fromStdString(server.url("/api/v1")));
    shown.show(integrationsSource, {1047, 1500});
    auto* pane = shown.view->rootObject()->findChild<IntegrationsPaneModel*>("integrationsModel");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting() > 0; }, 5000));

    shown.click("addStockKey");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("stockField") != nullptr; }, 5000));
    test::hands::click(shown.view.get(), shown.item("stockField"));
    test::hands::type(shown.view.get(), "typed while the keyring waits");
    EXPECT_EQ(pane->stockText(), "typed while the keyring waits");
    EXPECT_GT(held->waiting(), 0);
    EXPECT_EQ(pane->integrations()->state().accounts().count(PublisherKind::publora), 0u);

    held->release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& accounts = pane->integrations()->state().accounts();
            const auto found = accounts.find(PublisherKind::publora);
            return found != accounts.end() && found->second.size() == 1;
        },
        10000));
    EXPECT_TRUE(pane->integrations()->hasKey(PublisherKind::publora));
    EXPECT_FALSE(held->calledOnInterfaceThread());
}

TEST(AboutSheet, ShowsTheVersionAndEveryNotice) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "About.qml",
                    "import QtQuick\nimport Vantrel\nItem {\n    property QtObject appModel\n"
                    "    AboutSheet { id: sheet; objectName: \"aboutSheet\" }\n"
                    "    Timer { interval: 10; running: true; onTriggered: sheet.open() }\n}\n");
    QCoreApplication::setApplicationVersion("1.4.2");
    Shown shown;
    shown.show(QUrl::fromLocalFile(qpath(folder / "About.qml")), {800, 700});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("closeAbout") != nullptr; }, 5000));
    shown.expectTexts({"Tallowmere Vantrel", "Version 1.4.2 · Runs on your own Claude Code or Codex plan",
                       "Open source parts and models", "FFmpeg", "GPL 2.0 or later (this build)",
                       "https://ffmpeg.org/legal.html", "Show licence texts", "Done"});
    shown.grab("about.png");
    shown.click("closeAbout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("closeAbout") == nullptr; }, 5000));
    QCoreApplication::setApplicationVersion({});
}
