// The integrations screen's model with a fake publisher and the memory key
// store: each service's block, the key form, removal with its question, and
// the stock-video key.

#include "EpisodeFixtures.h"
#include "FakePublisher.h"

#include "Publishing/PublisherFactory.h"
#include "Settings/IntegrationsPaneModel.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using test::FakePublisher;

namespace {

// A store whose saves fail, as a locked or missing keyring does.
class RefusingStore : public MemoryKeyStore {
public:
    // Only save is overridden: every save throws a KeychainError with the denied reason, while
    // reads and removals behave as in MemoryKeyStore, so a test can see how the pane reports a
    // keyring that refuses.
    void save(const QString&, const QString&) override { throw KeychainError(KeychainError::Reason::denied); }
};

// Holds the pane model together with the app model, key store and one FakePublisher per kind that
// the model will talk to.
struct IntegrationsScreen {
    test::ModelPlace place;
    std::unique_ptr<AppModel> app = place.makeModel();
    // Shared so a test can hand in a RefusingStore or a store filled before the screen exists, and
    // still read it back afterwards.
    std::shared_ptr<MemoryKeyStore> keys;
    std::map<PublisherKind, std::shared_ptr<FakePublisher>> publishers;
    IntegrationsPaneModel model;

    // The factory given to setServices ignores the key and settings and returns the same per-kind
    // publisher, so a test may set a publisher's list or failure before or after the model asks
    // for it; the store and factory are in place before setAppModel attaches the app model.
    explicit IntegrationsScreen(std::shared_ptr<MemoryKeyStore> store = std::make_shared<MemoryKeyStore>()) : keys(store) {
        model.setServices(keys, [this](PublisherKind kind, const QString&, const ServiceSettings&) {
            return publisher(kind);
        });
        model.setAppModel(app.get());
    }
    // Creates the FakePublisher for a kind on first use and returns that same object afterwards,
    // so settings made on it persist across checks.
    std::shared_ptr<FakePublisher> publisher(PublisherKind kind) {
        auto& slot = publishers[kind];
        if (!slot) slot = std::make_shared<FakePublisher>(kind);
        return slot;
    }
    // Rows come in the order these tests rely on: 0 Publora, 1 Upload-Post, 2 Postiz, 3 Post
    // Bridge.
    QVariantMap row(int index) const { return model.services().at(index).toMap(); }
    // Waits up to 15 s for refreshAll to report done, then waits again until keysShown holds,
    // because the keyring answers arrive separately.
    void refresh() {
        bool done = false;
        model.refreshAll([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        // The keyring is read on its own thread; its answers may come after the accounts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keysShown(); }, 15000));
    }
    // True when every row whose service has a key in the store also shows hasKey; rows without a
    // stored key are never waited on, so an empty store passes at once.
    bool keysShown() const {
        for (const QVariant& service : model.services()) {
            const QVariantMap row = service.toMap();
            if (keys->read(row["service"].toString()) && !row["hasKey"].toBool()) return false;
        }
        return true;
    }
    // Subscribes to connectFinished only for this call and disconnects afterwards, because the
    // slot writes into the local `stored`; returns false if no answer comes within 15 s.
    bool connect(const QString& service, const QString& key) {
        std::optional<bool> stored;
        auto c = QObject::connect(&model, &IntegrationsPaneModel::connectFinished,
                                  [&](const QString&, bool ok) { stored = ok; });
        model.setKeyText(key);
        model.connectService(service);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 15000));
        QObject::disconnect(c);
        return stored.value_or(false);
    }
};

// paneRiver is healthy with no message; paneLake is unhealthy, and its message becomes the tooltip
// of its account chip.
const PublisherAccount paneRiver{"t1", Platform::tiktok, "@river", true, std::nullopt};
const PublisherAccount paneLake{"y1", Platform::youtube, "Lake", false, QStringLiteral("Reconnect Lake at the service")};

} // namespace

TEST(IntegrationsPane, EachServiceBlockFollowsItsKeyAccountsAndErrors) {
    // Keys stored before the screen opens, as a user's keyring holds them: the
    // screen remembers what it read, so a key put behind its back could be missed.
    auto keyring = std::make_shared<MemoryKeyStore>();
    keyring->save("Qm4tVbx8Rz2LnwY6Kd3J-publora", "publora");
    keyring->save("short-key", "uploadpost");
    IntegrationsScreen screen(keyring);
    screen.publisher(PublisherKind::publora)->list = {paneRiver, paneLake};
    screen.publisher(PublisherKind::uploadpost)->failure = "Upload-Post didn't accept the API key.";
    // With Publora as default its row carries the Default badge; Upload-Post's stays empty.
    screen.app->setDefaultPublisher(PublisherKind::publora);
    screen.refresh();

    const QVariantMap publora = screen.row(0);
    EXPECT_EQ(publora["name"], "Publora");
    EXPECT_EQ(publora["badge"], "Default");
    // The long key is shown as eight bullets plus its last four characters.
    EXPECT_EQ(publora["shownKey"], QString(8, QChar(0x2022)) + "lora");
    EXPECT_EQ(publora["statusText"], "Needs attention"); // Lake reports a problem
    const QVariantList chips = publora["accounts"].toList();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0].toMap()["symbol"], "music.note");
    EXPECT_EQ(chips[0].toMap()["tooltip"], "TikTok");
    EXPECT_EQ(chips[1].toMap()["healthy"], false);
    EXPECT_EQ(chips[1].toMap()["tooltip"], "Reconnect Lake at the service");

    // "short-key" has 9 characters and is expected fully masked as 9 bullets with no tail, unlike
    // the longer key above.
    const QVariantMap upload = screen.row(1);
    EXPECT_EQ(upload["shownKey"], QString(9, QChar(0x2022)));
    EXPECT_EQ(upload["error"], "Upload-Post didn't accept the API key.");
    EXPECT_EQ(upload["statusText"], "Needs attention");
    EXPECT_EQ(upload["badge"], "");

    // No key is stored for Postiz, so it reads as not connected and offers the sign-up link
    // instead.
    const QVariantMap postiz = screen.row(2);
    EXPECT_EQ(postiz["statusText"], "Not connected");
    EXPECT_EQ(postiz["signUpText"], "Create a Postiz account");
    EXPECT_FALSE(postiz["signUpAddress"].toString().isEmpty());

    const QVariantMap bridge = screen.row(3);
    EXPECT_EQ(bridge["statusText"], "Not available yet");
    EXPECT_EQ(bridge["meta"], "Coming in a later update");
    EXPECT_EQ(bridge["showActions"], false);
    EXPECT_EQ(bridge["signUpText"], "");
    // refreshAll never calls the publisher of a service marked not available.
    EXPECT_EQ(screen.publisher(PublisherKind::postbridge)->calls, 0); // never asked
}

TEST(IntegrationsPane, TheKeyFormConnectsAndOneFormIsOpenAtATime) {
    IntegrationsScreen screen;
    screen.model.openForm("publora");
    screen.model.setKeyText("typed");
    // Only one form is open at a time; opening a second discards the text typed into the first.
    screen.model.openForm("postiz"); // the other form closes, the field starts empty
    EXPECT_EQ(screen.model.editing(), "postiz");
    EXPECT_EQ(screen.model.keyText(), "");
    EXPECT_EQ(screen.row(0)["editing"], false);
    screen.model.openForm("postbridge"); // offers no form
    EXPECT_EQ(screen.model.editing(), "postiz");

    // A refused key keeps the form open with the message; nothing is stored.
    screen.model.openForm("uploadpost");
    screen.publisher(PublisherKind::uploadpost)->failure = "Upload-Post didn't accept the API key.";
    // The refused connect leaves the form open on Upload-Post and stores nothing, so hasKey stays
    // false.
    EXPECT_FALSE(screen.connect("uploadpost", "up-key"));
    EXPECT_EQ(screen.model.editing(), "uploadpost");
    EXPECT_EQ(screen.row(1)["error"], "Upload-Post didn't accept the API key.");
    EXPECT_EQ(screen.row(1)["hasKey"], false);

    // A working key closes the form, shows masked and becomes the default.
    screen.publisher(PublisherKind::uploadpost)->failure.reset();
    screen.publisher(PublisherKind::uploadpost)->list = {paneRiver};
    // The leading space and trailing newline are trimmed before storing, so the shown tail "ough"
    // comes from the trimmed key; with no default set before, this first working key becomes the
    // default.
    EXPECT_TRUE(screen.connect("uploadpost", " up-key-that-is-long-enough\n"));
    EXPECT_EQ(screen.model.editing(), "");
    EXPECT_EQ(screen.row(1)["shownKey"], QString(8, QChar(0x2022)) + "ough");
    EXPECT_EQ(screen.row(1)["isDefault"], true);
    EXPECT_EQ(screen.row(1)["statusText"], "Connected");
    EXPECT_EQ(screen.row(1)["error"], "");

    // Make default moves the badge.
    screen.keys->save("pk", "publora");
    screen.model.makeDefault("publora");
    EXPECT_EQ(screen.row(0)["badge"], "Default");
    EXPECT_EQ(screen.row(1)["badge"], "");
}

TEST(IntegrationsPane, RemovingAKeyAsksFirst) {
    IntegrationsScreen screen;
    screen.keys->save("up-key", "uploadpost");
    screen.model.setAppModel(nullptr);
    screen.model.setAppModel(screen.app.get()); // a new screen reads the store again
    screen.app->setDefaultPublisher(PublisherKind::uploadpost);

    // askRemove only fills the confirmation title; keepKey closes the question and the stored key
    // stays.
    screen.model.askRemove("uploadpost");
    EXPECT_EQ(screen.model.confirmTitle(), "Remove the Upload-Post key?");
    screen.model.keepKey();
    EXPECT_EQ(screen.model.confirmRemove(), "");
    EXPECT_EQ(screen.keys->read("uploadpost"), "up-key");

    screen.model.askRemove("uploadpost");
    // removeConfirmed closes the question at once while the store removal finishes later; once it
    // does, the row reads not connected and the default is cleared.
    screen.model.removeConfirmed();
    EXPECT_EQ(screen.model.confirmRemove(), "");
    // The keyring is called off the interface thread: its answer comes later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.keys->read("uploadpost"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.row(1)["statusText"] == "Not connected"; }, 5000));
    EXPECT_EQ(screen.app->defaultPublisher(), std::nullopt);
}

TEST(IntegrationsPane, TheStockKeyNeedsTwentyCharactersAndAFailedSaveSaysSo) {
    IntegrationsScreen screen;
    EXPECT_EQ(screen.model.stockKeyShown(), "");
    EXPECT_EQ(screen.model.stockLinkTitle(), "Get a free key at pexels.com/api");

    screen.model.addStockKey();
    // Trimmed, this text is 19 characters, one short of the 20 required, so it is refused and
    // nothing is saved.
    screen.model.setStockText("  1234567890123456789\t");
    screen.model.saveStockKey();
    EXPECT_EQ(screen.model.stockMessage(), "That key looks too short. Copy it again from pexels.com/api.");
    EXPECT_EQ(screen.keys->read("pexels"), std::nullopt);
    // The message and the typed text stay across Cancel and Add key.
    screen.model.cancelStockKey();
    screen.model.addStockKey();
    // The typed text is kept untrimmed, exactly as entered.
    EXPECT_EQ(screen.model.stockText(), "  1234567890123456789\t");
    EXPECT_FALSE(screen.model.stockMessage().isEmpty());

    // Trimmed to exactly 20 characters it is accepted; the store receives the trimmed key and the
    // pane shows eight bullets plus "7890".
    screen.model.setStockText(" 12345678901234567890 ");
    screen.model.saveStockKey();
    // The save finishes off the interface thread; the form closes only after it succeeds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.model.addingStockKey(); }, 5000));
    EXPECT_EQ(screen.keys->read("pexels"), "12345678901234567890");
    EXPECT_EQ(screen.model.stockKeyShown(), QString(8, QChar(0x2022)) + "7890");
    EXPECT_EQ(screen.model.stockText(), "");
    EXPECT_EQ(screen.model.stockMessage(), "");
    EXPECT_FALSE(screen.model.addingStockKey());

    screen.model.removeStockKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.keys->read("pexels"); }, 5000));
    EXPECT_EQ(screen.model.stockKeyShown(), "");

    // With a store whose save throws, the message names the refusal, the form stays open and no
    // key is shown.
    IntegrationsScreen refusing(std::make_shared<RefusingStore>());
    refusing.model.addStockKey();
    refusing.model.setStockText("12345678901234567890");
    refusing.model.saveStockKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !refusing.model.stockMessage().isEmpty(); }, 5000));
    EXPECT_EQ(refusing.model.stockMessage(), "Your keyring didn't save the key: it refused access to Vantrel. Unlock your keyring "
                                            "(GNOME Keyring or KWallet) and allow Vantrel, then try again.");
    EXPECT_TRUE(refusing.model.addingStockKey());
    EXPECT_EQ(refusing.model.stockKeyShown(), "");
}

TEST(IntegrationsPane, ScreenshotModeShowsTheSampleKeyForTheDefaultService) {
    IntegrationsScreen screen;
    auto sample = std::make_shared<FakePublisher>(PublisherKind::publora);
    sample->list = {paneRiver};
    // The factory override supplies the sample publisher; the store holds no key, yet the default
    // service's row shows a masked sample key.
    PublisherFactory::setOverride(sample);
    screen.app->setDefaultPublisher(PublisherKind::publora);
    screen.refresh();
    EXPECT_EQ(screen.row(0)["shownKey"], QString(8, QChar(0x2022)) + "Kd3J");
    EXPECT_EQ(screen.row(0)["statusText"], "Connected");
    EXPECT_EQ(screen.row(1)["hasKey"], false); // only the default gets the sample key
    // Clears the override set above so it does not carry into later tests.
    PublisherFactory::setOverride(nullptr);
}
