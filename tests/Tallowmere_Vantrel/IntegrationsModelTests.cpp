// Publishing keys on the integrations screen, with a fake publisher and the
// memory key store: the checks of each service, connect, and remove.

#include "EpisodeFixtures.h"
#include "FakePublisher.h"
#include "ScopedLoopbackOnly.h"

#include "Settings/IntegrationsModel.h"

#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace vantrel;

namespace {

using test::FakePublisher;

struct Integrations {
    // The address rules the application has (earlier tests may have kept requests
    // on this machine); the publishers here are fakes, so nothing leaves it.
    test::ScopedLoopbackOnly addressRules{false};
    test::ModelPlace place;
    std::unique_ptr<AppModel> app = place.makeModel();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::map<PublisherKind, std::shared_ptr<FakePublisher>> publishers;
    std::vector<std::tuple<PublisherKind, QString, std::optional<QString>>> made; // kind, key, Postiz address
    IntegrationsModel model{app.get(), keys, [this](PublisherKind kind, const QString& key, const ServiceSettings& services) {
        made.emplace_back(kind, key, services.postizBase);
        return publisher(kind);
    }};

    std::shared_ptr<FakePublisher> publisher(PublisherKind kind) {
        auto& slot = publishers[kind];
        if (!slot) slot = std::make_shared<FakePublisher>(kind);
        return slot;
    }
    bool connect(PublisherKind kind, const QString& key, const QString& address = {}) {
        std::optional<bool> stored;
        model.connectService(kind, key, address, [&](bool ok) { stored = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 15000));
        return stored.value_or(false);
    }
    void check(PublisherKind kind) {
        bool done = false;
        model.state().check(kind, [&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    }
};

const PublisherAccount river{"t1", Platform::tiktok, "@river", true, std::nullopt};
const PublisherAccount lake{"y1", Platform::youtube, "Lake", true, std::nullopt};

} // namespace

TEST(PublisherState, ChecksRecordAccountsErrorsAndTimes) {
    Integrations it;
    const QDateTime noon = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
    it.model.state().setClock([noon] { return noon; });

    // No key: nothing asked, nothing recorded.
    it.check(PublisherKind::uploadpost);
    EXPECT_EQ(it.model.state().accounts().count(PublisherKind::uploadpost), 0u);
    EXPECT_EQ(it.model.state().checked().count(PublisherKind::uploadpost), 0u);
    EXPECT_TRUE(it.made.empty());

    it.model.keys().save("pk-1", "publora"); // through the session, which remembers what it read
    it.publisher(PublisherKind::publora)->list = {river, lake};
    it.check(PublisherKind::publora);
    EXPECT_EQ(it.model.state().accounts().at(PublisherKind::publora), (std::vector<PublisherAccount>{river, lake}));
    EXPECT_EQ(it.model.state().checked().at(PublisherKind::publora), noon);
    EXPECT_TRUE(it.model.state().busy().empty());

    // A refused key keeps the earlier accounts beside the message.
    it.publisher(PublisherKind::publora)->failure = "Publora didn't accept the API key.";
    it.check(PublisherKind::publora);
    EXPECT_EQ(it.model.state().errors().at(PublisherKind::publora), "Publora didn't accept the API key.");
    EXPECT_EQ(it.model.state().accounts().at(PublisherKind::publora).size(), 2u);

    // An answer with no accounts is an empty list, and clears the error.
    it.publisher(PublisherKind::publora)->failure.reset();
    it.publisher(PublisherKind::publora)->list.clear();
    it.check(PublisherKind::publora);
    EXPECT_TRUE(it.model.state().accounts().at(PublisherKind::publora).empty());
    EXPECT_EQ(it.model.state().errors().count(PublisherKind::publora), 0u);

    // Busy while a check waits; the key is masked for showing.
    it.publisher(PublisherKind::publora)->delayMs = 100;
    it.model.state().check(PublisherKind::publora);
    EXPECT_EQ(it.model.state().busy().count(PublisherKind::publora), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return it.model.state().busy().empty(); }, 15000));
    EXPECT_EQ(it.model.shownKey(PublisherKind::publora), QString(4, QChar(0x2022)));
}

TEST(IntegrationsModel, ConnectStoresAWorkingKeyAndTheFirstServiceBecomesDefault) {
    Integrations it;
    it.publisher(PublisherKind::uploadpost)->list = {river};
    EXPECT_TRUE(it.connect(PublisherKind::uploadpost, "  up-key-1\n"));
    EXPECT_EQ(it.keys->read("uploadpost"), "up-key-1");
    EXPECT_EQ(it.app->defaultPublisher(), PublisherKind::uploadpost);
    EXPECT_EQ(it.model.state().accounts().at(PublisherKind::uploadpost).size(), 1u); // checked again

    // A second service leaves the default alone.
    EXPECT_TRUE(it.connect(PublisherKind::publora, "pk-2"));
    EXPECT_EQ(it.app->defaultPublisher(), PublisherKind::uploadpost);

    // Blank, refused: nothing stored, the message says why.
    EXPECT_FALSE(it.connect(PublisherKind::postiz, " \n"));
    EXPECT_EQ(it.model.state().errors().at(PublisherKind::postiz), "Paste the key first.");
    it.publisher(PublisherKind::postiz)->failure = "Postiz refused pz-secret-key.";
    EXPECT_FALSE(it.connect(PublisherKind::postiz, "pz-secret-key"));
    EXPECT_EQ(it.model.state().errors().at(PublisherKind::postiz), "Postiz refused ••••••••.");
    EXPECT_EQ(it.keys->read("postiz"), std::nullopt);

    // Removing the default's key leaves no default and clears what was shown.
    bool removed = false;
    it.model.removeKey(PublisherKind::uploadpost, [&] { removed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return removed; }, 15000));
    EXPECT_EQ(it.keys->read("uploadpost"), std::nullopt);
    EXPECT_EQ(it.app->defaultPublisher(), std::nullopt);
    EXPECT_FALSE(it.app->defaults().contains("defaultPublisher"));
    EXPECT_EQ(it.model.state().accounts().count(PublisherKind::uploadpost), 0u);
    EXPECT_TRUE(it.model.hasKey(PublisherKind::publora));
}

TEST(IntegrationsModel, ASelfHostedAddressIsKeptOnlyWithAKeyThatWorkedThroughIt) {
    Integrations it;
    // Plain http to another machine would carry the key in the clear: refused before any request.
    EXPECT_FALSE(it.connect(PublisherKind::postiz, "pz-1", "http://postiz.example.org/api"));
    EXPECT_TRUE(it.model.state().errors().at(PublisherKind::postiz).startsWith("Use your Postiz address"));
    EXPECT_TRUE(it.made.empty());
    EXPECT_FALSE(it.app->defaults().contains("postizBase"));

    // A refused key through a new address stores neither.
    it.publisher(PublisherKind::postiz)->failure = "Postiz didn't answer.";
    EXPECT_FALSE(it.connect(PublisherKind::postiz, "pz-1", "  https://postiz.example.org/api\t"));
    ASSERT_EQ(it.made.size(), 1u);
    EXPECT_EQ(std::get<2>(it.made.front()), "https://postiz.example.org/api");
    EXPECT_FALSE(it.app->defaults().contains("postizBase"));

    it.publisher(PublisherKind::postiz)->failure.reset();
    EXPECT_TRUE(it.connect(PublisherKind::postiz, "pz-1", "https://postiz.example.org/api"));
    EXPECT_EQ(it.app->defaults().value("postizBase").toString(), "https://postiz.example.org/api");
    EXPECT_TRUE(it.connect(PublisherKind::postiz, "pz-2", "http://127.0.0.1:5000/api")); // this machine
    EXPECT_EQ(it.app->defaults().value("postizBase").toString(), "http://127.0.0.1:5000/api");

    // The address goes with the key.
    bool removed = false;
    it.model.removeKey(PublisherKind::postiz, [&] { removed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return removed; }, 15000));
    EXPECT_FALSE(it.app->defaults().contains("postizBase"));
}
