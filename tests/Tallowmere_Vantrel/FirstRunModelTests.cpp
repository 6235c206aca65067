// The first-run screen's model over a real app model with answers of the
// tools' sign-in checks given by the test: the agent page's moves, the
// sign-in polling, the look chosen, and the publishing key checked with a
// fake publisher and kept in the memory key store.

#include "EpisodeFixtures.h"
#include "FakePublisher.h"

#include "FirstRun/FirstRunModel.h"
#include "Presets/PresetStore.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace vantrel;

namespace {

using test::FakePublisher;

// Every save throws the dismissed keychain error, standing for a locked keyring whose unlock
// prompt was closed.
class RefusingKeyStore : public MemoryKeyStore {
public:
    void save(const QString&, const QString&) override { throw KeychainError(KeychainError::Reason::dismissed); }
};

struct FirstRunPlace {
    test::ModelPlace place;
    std::unique_ptr<AppModel> app;
    // Sign-in answers per agent; an agent missing from the map answers as not installed.
    std::map<AgentKind, AgentSignIn> answers;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    // One fake shared by every publisher the maker returns, so tests can set its accounts, failure
    // and delay and count its listings.
    std::shared_ptr<FakePublisher> publisher = std::make_shared<FakePublisher>(PublisherKind::publora);
    std::vector<std::pair<PublisherKind, QString>> made;
    FirstRunModel model;

    FirstRunPlace() {
        app = place.makeModel();
        // The checks answer from the event loop, as the tools do.
        app->setSignInCheck([this](AgentKind agent, std::function<void(AgentSignIn)> done) {
            // The answer is looked up when the timer fires, not when the check starts, so answers
            // changed before a refresh or poll take effect.
            QTimer::singleShot(1, [this, agent, done] {
                const auto found = answers.find(agent);
                done(found != answers.end() ? found->second : AgentSignIn::notInstalled());
            });
        });
        model.setAppModel(app.get());
        model.setKeyStore(keys);
        // A 30 ms finish delay keeps the waits short but still lets a test see setupComplete false
        // just after a key succeeds.
        model.setFinishDelay(30);
        model.setPublisherMaker([this](PublisherKind kind, const QString& key) {
            // Records each service and key the model asks a publisher for, then hands back the
            // same fake.
            made.emplace_back(kind, key);
            return publisher;
        });
    }
    // Refreshes every agent's sign-in and waits up to 15 seconds for the callback, so the model's
    // states reflect the current answers.
    void refreshed() {
        bool done = false;
        app->refreshAgents([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    }
};

} // namespace

TEST(FirstRunModel, StartsAtTheOpeningPageWithTheStoredAgentAndFreshStates) {
    FirstRunPlace run;
    run.app->setAgent(AgentKind::codex);
    EXPECT_EQ(run.model.step(), 0);
    // Before begin(), the stored agent is not yet read, and no check has answered.
    EXPECT_EQ(run.model.agentChoice(), "claude");
    EXPECT_EQ(run.model.agentStates().value("claude"), "pending");

    run.answers = {{AgentKind::claude, AgentSignIn::signedIn()}, {AgentKind::codex, AgentSignIn::signedOut()}};
    // begin() takes the stored agent as the choice and starts the checks whose answers fill
    // agentStates.
    run.model.begin();
    EXPECT_EQ(run.model.agentChoice(), "codex");
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.model.agentStates().value("codex") == "signedOut"; }, 15000));
    EXPECT_EQ(run.model.agentStates().value("claude"), "signedIn");

    // Only the buttons move between pages; Back stops at the opening page.
    run.model.next();
    EXPECT_EQ(run.model.step(), 1);
    run.model.next(); // the agent page goes on only through its own Continue
    EXPECT_EQ(run.model.step(), 1);
    // Two goBack calls from page 1 stop at page 0.
    run.model.goBack();
    run.model.goBack();
    EXPECT_EQ(run.model.step(), 0);
}

TEST(FirstRunModel, ContinueOnTheAgentPageOpensWhatIsMissingAndStoresTheAgentOnceSignedIn) {
    FirstRunPlace run;
    run.model.setStep(1);
    run.model.selectAgent("codex");
    // Before any check has ended.
    run.model.continueFromAgent();
    // With no check ended, Continue only shows a wait message and opens no terminal.
    EXPECT_EQ(run.model.agentMessage(), "Still checking Codex. Try again in a moment.");
    EXPECT_FALSE(run.model.hasTerminal());

    run.answers = {{AgentKind::claude, AgentSignIn::signedOut()}, {AgentKind::codex, AgentSignIn::notInstalled()}};
    run.refreshed();
    run.model.continueFromAgent();
    // A missing tool opens an install terminal whose command names the agent.
    EXPECT_EQ(run.model.terminalKind(), "install");
    EXPECT_EQ(run.model.terminalStatus(), "Installing Codex. This takes a minute.");
    EXPECT_EQ(run.model.agentMessage(), "Codex isn't on this computer yet. It's installing now; Continue when it's done.");
    EXPECT_EQ(run.model.terminalCommand().value("agent"), "codex");

    // Picking the other tile keeps the install and clears the message.
    QSignalSpy terminalChanges(&run.model, &FirstRunModel::terminalChanged);
    run.model.selectAgent("claude");
    EXPECT_EQ(run.model.agentMessage(), "");
    EXPECT_EQ(run.model.terminalKind(), "install");
    EXPECT_EQ(run.model.bannerText(), "Signing in runs Claude's own login in a terminal here and opens your browser. "
                  "Vantrel never sees your account.");

    // Continue on a signed-out agent opens its sign-in and leaves the settings' agent empty.
    run.model.continueFromAgent();
    EXPECT_EQ(run.model.terminalKind(), "signIn");
    EXPECT_EQ(run.model.agentMessage(), "Sign in to Claude first. Its login is running below.");
    EXPECT_EQ(run.app->defaults().value("agent").toString(), "");

    // The same job again changes nothing (no new pane, no new run).
    terminalChanges.clear();
    // signIn for the job already open emits no terminalChanged; openBrowserAgain restarts it,
    // raising terminalRun by one.
    run.model.signIn("claude");
    EXPECT_EQ(terminalChanges.count(), 0);
    const int runs = run.model.terminalRun();
    run.model.openBrowserAgain();
    EXPECT_EQ(run.model.terminalRun(), runs + 1);

    run.answers[AgentKind::claude] = AgentSignIn::signedIn(QStringLiteral("pro"));
    run.refreshed();
    // Once signed in, Continue moves to page 2 and stores the agent both in the app model and in
    // the settings.
    run.model.continueFromAgent();
    EXPECT_EQ(run.model.step(), 2);
    EXPECT_EQ(run.model.agentMessage(), "");
    EXPECT_EQ(run.app->agent(), AgentKind::claude);
    EXPECT_EQ(run.app->defaults().value("agent").toString(), "claude");
}

TEST(FirstRunModel, AnEndedInstallLeadsToSignInAndPollingClosesTheTerminal) {
    FirstRunPlace run;
    // Polls every 20 ms, so a changed answer is seen well within the waits.
    run.model.setPollInterval(20);
    run.model.setStep(1);
    run.answers = {{AgentKind::claude, AgentSignIn::notInstalled()}, {AgentKind::codex, AgentSignIn::notInstalled()}};
    run.refreshed();
    run.model.install("claude");
    ASSERT_EQ(run.model.terminalKind(), "install");

    // The installer failed: the section stays with its output.
    run.model.recheckAfterExit("install", "claude");
    QTest::qWait(100);
    EXPECT_EQ(run.model.terminalKind(), "install");

    // It worked: the tool is there, signed out, so signing in comes next.
    run.answers[AgentKind::claude] = AgentSignIn::signedOut();
    run.model.recheckAfterExit("install", "claude");
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.model.terminalKind() == "signIn"; }, 15000));
    EXPECT_EQ(run.model.terminalStatus(), "Finish signing in with your browser, then come back. "
                  "No browser opened? Ctrl+click the link in the terminal.");

    // Signed in in the browser: the polling closes the terminal without a click.
    QTest::qWait(100);
    EXPECT_TRUE(run.model.hasTerminal());
    run.answers[AgentKind::claude] = AgentSignIn::signedIn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !run.model.hasTerminal(); }, 15000));

    // No polling off the agent page or for an install.
    run.answers[AgentKind::claude] = AgentSignIn::signedOut();
    run.refreshed();
    run.model.signIn("claude");
    // The sign-in was opened and the page then left, so the signed-in answer must not close the
    // terminal.
    run.model.setStep(2);
    run.answers[AgentKind::claude] = AgentSignIn::signedIn();
    QTest::qWait(150);
    EXPECT_TRUE(run.model.hasTerminal());
}

TEST(FirstRunModel, PickingALookStoresItAtOnce) {
    FirstRunPlace run;
    // Picking writes default_preset_id to presets.json in the application-support folder at once
    // and emits defaultPresetIDChanged once.
    QSignalSpy changed(&run.model, &FirstRunModel::defaultPresetIDChanged);
    EXPECT_EQ(run.model.defaultPresetID(), "bold");
    ASSERT_EQ(run.model.starters().size(), 3);
    EXPECT_EQ(run.model.starters()[1].toMap().value("name"), "Clean");
    run.model.pickPreset("clean");
    EXPECT_EQ(run.model.defaultPresetID(), "clean");
    EXPECT_EQ(changed.count(), 1);
    const auto file = std::filesystem::path(run.place.places.applicationSupport.toStdString()) / "presets.json";
    EXPECT_NE(test::readFile(file).find("\"default_preset_id\": \"clean\""), std::string::npos);

    // The same tile again saves again; a new store reads the choice back.
    std::filesystem::remove(file);
    run.model.pickPreset("clean");
    EXPECT_TRUE(std::filesystem::exists(file));
    PresetStore again(run.place.places.applicationSupport);
    again.load();
    EXPECT_EQ(again.defaultPresetID(), "clean");
}

TEST(FirstRunModel, AWorkingKeyIsKeptTheServiceBecomesDefaultAndSetUpEnds) {
    FirstRunPlace run;
    run.model.setStep(3);
    run.model.selectAgent("codex");
    // One listed account gives the one-account wording.
    run.publisher->list.resize(1);
    // Whitespace around the key is trimmed before it reaches the maker and the key store.
    run.model.connectAndFinish(" \tpk-live-123\n");
    EXPECT_TRUE(run.model.connecting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.model.publisherMessageKind() == "ok"; }, 15000));
    EXPECT_EQ(run.model.publisherMessage(), "Key works. 1 connected account.");
    ASSERT_EQ(run.made.size(), 1u);
    EXPECT_EQ(run.made[0].second, "pk-live-123");
    EXPECT_EQ(run.keys->read("publora"), "pk-live-123");
    EXPECT_EQ(run.app->defaultPublisher(), PublisherKind::publora);
    EXPECT_FALSE(run.app->setupComplete()); // the message shows a moment first
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.app->setupComplete(); }, 15000));
    EXPECT_EQ(run.app->agent(), AgentKind::codex);
    EXPECT_TRUE(run.app->defaults().value("setupComplete").toBool());
    EXPECT_EQ(run.app->defaults().value("defaultPublisher").toString(), "publora");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run.model.connecting(); }, 15000));

    // No key is written to the settings file.
    run.app->defaults().sync();
    EXPECT_EQ(test::readFile(run.place.folder / "settings.ini").find("pk-live-123"), std::string::npos);
}

TEST(FirstRunModel, KeysThatFailStoreNothing) {
    struct Case {
        const char* what;
        QString key;
        std::optional<QString> failure;
        bool refusingStore;
        QString message;
        int calls;
    };
    // calls counts the listings: 0 for a blank key, refused before any publisher is asked, and 1
    // otherwise.
    const std::vector<Case> cases{
        {"blank key", " \n\t ", std::nullopt, false, "Paste a Publora key first, or skip for now.", 0},
        {"rejected key", "pk-bad", "Publora didn't accept the API key. Check it and try again.", false,
         "Publora didn't accept the API key. Check it and try again.", 1},
        {"keyring refuses", "pk-good", std::nullopt, true, "Your keyring didn't save the key: it is locked and its unlock prompt was closed. "
         "Unlock your keyring (GNOME Keyring or KWallet), then try again.", 1},
        {"service repeats the key", "pk-secret-987", "Publora said: unknown key pk-secret-987", false,
         "Publora said: unknown key ••••••••", 1},
    };
    for (const Case& c : cases) {
        FirstRunPlace run;
        run.model.setStep(3);
        if (c.refusingStore) run.model.setKeyStore(std::make_shared<RefusingKeyStore>());
        run.publisher->failure = c.failure;
        run.model.connectAndFinish(c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.model.publisherMessageKind() == "error"; }, 15000)) << c.what;
        EXPECT_EQ(run.model.publisherMessage(), c.message) << c.what;
        EXPECT_EQ(run.publisher->calls, c.calls) << c.what;
        EXPECT_EQ(run.keys->read("publora"), std::nullopt) << c.what;
        EXPECT_EQ(run.app->defaultPublisher(), std::nullopt) << c.what;
        // Waits past the 30 ms finish delay, so a finish scheduled after an error would have shown
        // by now.
        QTest::qWait(60);
        EXPECT_FALSE(run.app->setupComplete()) << c.what;
        EXPECT_FALSE(run.model.connecting()) << c.what;

        // Another service clears the message (the typed key stays in the field).
        run.model.selectPublisher("postiz");
        EXPECT_EQ(run.model.publisherMessage(), "");
        EXPECT_EQ(run.model.keyLabel(), "Postiz API key");
    }
}

TEST(FirstRunModel, TheServiceATestStartedWithIsTheOneKept) {
    FirstRunPlace run;
    run.model.setStep(3);
    run.model.selectPublisher("uploadpost");
    // The listing takes 150 ms, long enough to change the service and go back while it runs; the
    // key and default still go to the service the test began with.
    run.publisher->delayMs = 150;
    run.publisher->list.resize(3);
    run.model.connectAndFinish("up-key");
    run.model.selectPublisher("postiz");
    run.model.goBack(); // going back does not stop it
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.app->setupComplete(); }, 15000));
    EXPECT_EQ(run.made[0].first, PublisherKind::uploadpost);
    EXPECT_EQ(run.keys->read("uploadpost"), "up-key");
    EXPECT_EQ(run.keys->read("postiz"), std::nullopt);
    EXPECT_EQ(run.app->defaultPublisher(), PublisherKind::uploadpost);
}

TEST(FirstRunModel, SkippingFinishesWithoutTouchingKeysOrTheDefaultPublisher) {
    FirstRunPlace run;
    run.app->setDefaultPublisher(PublisherKind::postiz);
    // Read back under the service name, so this is the old key of the service set as default
    // above.
    run.keys->save("old-key", "postiz");
    run.model.setStep(3);
    run.model.selectAgent("codex");
    run.model.finishSetup();
    run.model.finishSetup(); // twice is harmless
    EXPECT_TRUE(run.app->setupComplete());
    EXPECT_EQ(run.app->agent(), AgentKind::codex);
    EXPECT_EQ(run.app->defaultPublisher(), PublisherKind::postiz);
    EXPECT_EQ(run.keys->read("postiz"), "old-key");
    EXPECT_EQ(run.keys->read("publora"), std::nullopt);
    // Skipping never asks the fake for accounts.
    EXPECT_EQ(run.publisher->calls, 0);
    EXPECT_EQ(run.model.signUpText(), "Create a Publora account");
    run.model.selectPublisher("postbridge"); // not offered on this page
    EXPECT_EQ(run.model.publisher(), "postbridge");
    // No sign-up address for a service the page does not offer.
    EXPECT_EQ(run.model.signUpAddress(), "");
}
