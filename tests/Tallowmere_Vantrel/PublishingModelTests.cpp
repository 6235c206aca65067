/*
 * Checks the publishing model's parts that need no real service: service names and home pages,
 * per-platform caption and title lookup, account JSON round trips, the publishers that never call
 * a service, key cleaning, the in-memory key store and the keyring error texts. The factory tests
 * run against the ServiceStub's local server, so every request a made publisher sends can be read
 * back as a route with its headers. Service addresses are read from a throwaway INI file.
 */
#include "PublishingFixtures.h"
#include "ScopedLoopbackOnly.h"
#include "Publishing/FixedPublishers.h"
#include "Publishing/PostizClient.h"
#include "Publishing/PublisherFactory.h"
#include "Publishing/PubloraClient.h"
#include "Publishing/UploadPostClient.h"

#include <QSettings>

using namespace vantrel;
using namespace vantrel::test;

// Display names and raw names differ. publisherKindFromRaw takes only the lowercase raw form, so
// the display name "Upload-Post" maps to no kind. Post Bridge has no home page.
TEST(PublishingModel, ServicesByNameAndHomePage) {
    EXPECT_EQ(displayName(PublisherKind::uploadpost), "Upload-Post");
    EXPECT_EQ(displayName(PublisherKind::postbridge), "Post Bridge");
    EXPECT_EQ(publisherKindFromRaw("Upload-Post"), std::nullopt);
    EXPECT_EQ(publisherKindFromRaw("uploadpost"), PublisherKind::uploadpost);
    EXPECT_EQ(homePage(PublisherKind::postbridge), std::nullopt);
    for (const auto kind : {PublisherKind::publora, PublisherKind::uploadpost, PublisherKind::postiz}) {
        ASSERT_TRUE(homePage(kind));
        EXPECT_TRUE(homePage(kind)->startsWith("https://"));
        EXPECT_FALSE(homePage(kind)->contains("/?via="));
    }
}

TEST(PublishingModel, CaptionsFallBackToTheFirstEntryInPlatformOrder) {
    PublishRequest request;
    // With no text entries at all, caption gives an empty string rather than failing.
    EXPECT_EQ(request.caption(Platform::x), "");
    // x has a caption but no title; youtube has both. The entries are listed x first.
    request.text = {{Platform::x, {std::nullopt, "x words"}}, {Platform::youtube, {"T", "yt words"}}};
    EXPECT_EQ(request.caption(Platform::x), "x words");
    // tiktok has no entry, so caption takes the first entry in platform order. The expected "yt
    // words" shows that youtube comes before x in that order, whatever order the entries were
    // listed in.
    EXPECT_EQ(request.caption(Platform::tiktok), "yt words");
    EXPECT_EQ(request.title(Platform::youtube), "T");
    EXPECT_EQ(request.title(Platform::x), std::nullopt);
    // Titles never fall back: tiktok, with no entry, gets no title even though youtube has one.
    EXPECT_EQ(request.title(Platform::tiktok), std::nullopt);
}

TEST(PublishingModel, AccountsAsJson) {
    const PublisherAccount healthy{"tiktok-1", Platform::tiktok, "@river", true, std::nullopt};
    // With no message in the optional fifth field, toJson writes just these four keys.
    EXPECT_EQ(healthy.toJson(), (Json{{"id", "tiktok-1"}, {"platform", "tiktok"}, {"name", "@river"}, {"healthy", true}}));
    EXPECT_EQ(PublisherAccount::fromJson(healthy.toJson()), healthy);
    // An id holding a pipe, healthy set to false and a message all survive the round trip.
    const PublisherAccount sick{"7|x", Platform::x, "X", false, "Reconnect it."};
    EXPECT_EQ(PublisherAccount::fromJson(sick.toJson()), sick);
    // A missing "healthy" key throws DocumentError. An unknown platform name throws some
    // std::exception; the test doesn't pin which one.
    EXPECT_THROW(PublisherAccount::fromJson({{"id", "1"}, {"platform", "tiktok"}, {"name", "n"}}), DocumentError);
    EXPECT_THROW(PublisherAccount::fromJson({{"id", "1"}, {"platform", "myspace"}, {"name", "n"}, {"healthy", true}}),
                 std::exception);
}

// UnavailablePublisher fails in three ways. accounts throws PublisherError, publish returns the
// same text as its error instead of throwing, and status reports failed("Not available").
TEST(PublishingModel, PublishersWithoutAService) {
    const UnavailablePublisher bridge(PublisherKind::postbridge);
    try {
        bridge.accounts();
        FAIL();
    } catch (const PublisherError& error) {
        EXPECT_EQ(error.message(), "Post Bridge isn't available yet.");
    }
    EXPECT_EQ(bridge.publish({}).error, "Post Bridge isn't available yet.");
    EXPECT_EQ(bridge.status("any"), PublishStatus::failed("Not available"));

    // SnapshotPublisher serves three fixed accounts. Its publish makes no receipts, and status
    // reports waiting for the id tried here.
    const SnapshotPublisher sample(PublisherKind::publora);
    const auto accounts = sample.accounts();
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[2], (PublisherAccount{"youtube-1", Platform::youtube, "The Riverbend", true, std::nullopt}));
    EXPECT_TRUE(sample.publish({}).receipts.empty());
    EXPECT_EQ(sample.status("p"), PublishStatus::waiting());
}

// cleanedKey trims leading and trailing whitespace (tab, CR, LF, spaces) and keeps inner spaces;
// empty input stays "". A control character or the 0x2028 character inside the key gives nullopt,
// so the key is refused rather than cleaned.
TEST(PublishingKeys, KeysAreTrimmedAndRefusedWithControlCharacters) {
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"  abc123\r\n", "abc123"}, {"\tkey with inner space ", "key with inner space"}, {"", ""},
        {"ab\ncd", std::nullopt}, {"ab\x01" "cd", std::nullopt}, {QString("ab") + QChar(0x2028) + "cd", std::nullopt}};
    for (const auto& [typed, key] : cases) EXPECT_EQ(cleanedKey(typed), key) << typed.toStdString();

    // save takes the key first and the service name second. A second save under the same name
    // replaces the first. An empty key is stored and reads back as "" rather than nullopt.
    // Removing a name that was never saved leaves the other entries as they were.
    MemoryKeyStore keys;
    EXPECT_EQ(keys.read("postiz"), std::nullopt);
    keys.save("one", "postiz");
    keys.save("two", "postiz");
    keys.save("", "pexels");
    EXPECT_EQ(keys.read("postiz"), "two");
    EXPECT_EQ(keys.read("pexels"), "");
    keys.remove("postiz");
    keys.remove("publora");
    EXPECT_EQ(keys.read("postiz"), std::nullopt);
    EXPECT_EQ(keys.read("pexels"), "");
}

// What the user reads when the keyring didn't take a key: what happened and
// what to do about it, never a bare code (except for causes it doesn't name).
TEST(KeyStoreTexts, SayWhatHappenedAndWhatToDo) {
    using Reason = KeychainError::Reason;
    // Each reason is built with code 7, and only the "other" text shows it.
    const std::vector<std::pair<Reason, QString>> cases{
        {Reason::noService, "Your keyring didn't save the key: no keyring service is running on this computer. "
                            "Start GNOME Keyring or KWallet (signing in to the desktop usually does), then try again."},
        {Reason::dismissed, "Your keyring didn't save the key: it is locked and its unlock prompt was closed. "
                            "Unlock your keyring (GNOME Keyring or KWallet), then try again."},
        {Reason::denied, "Your keyring didn't save the key: it refused access to Vantrel. Unlock your keyring "
                         "(GNOME Keyring or KWallet) and allow Vantrel, then try again."},
        {Reason::timedOut, "Your keyring didn't answer in time, so the key wasn't saved. It may be waiting to be "
                           "unlocked: unlock your keyring (GNOME Keyring or KWallet), then try again."},
        {Reason::other, "Your keyring didn't save the key (error 7). Make sure GNOME Keyring or KWallet is running "
                        "and unlocked, then try again."}};
    for (const auto& [reason, text] : cases) EXPECT_EQ(KeychainError(reason, 7).message(), text) << text.toStdString();
}

class PublisherFactoryTest : public ServiceStub {
protected:
    // Resets the factory override to null after each test, so an override can't carry into later
    // tests.
    ~PublisherFactoryTest() override { PublisherFactory::setOverride(nullptr); }
    // Points all three hosted bases at the local stub server, so each request a made publisher
    // sends is recorded there.
    ServiceSettings services() const {
        ServiceSettings services;
        services.publoraBase = QString::fromStdString(server.url("/api/v1"));
        services.uploadPostBase = QString::fromStdString(server.url("/api"));
        services.postizHostedBase = QString::fromStdString(server.url("/public/v1"));
        return services;
    }
};

TEST_F(PublisherFactoryTest, MakesTheClientOfEachKindForATrimmedKey) {
    const auto env = environment();
    EXPECT_TRUE(dynamic_cast<PubloraClient*>(PublisherFactory::makePublisher(PublisherKind::publora, "k", services(), env).get()));
    EXPECT_TRUE(dynamic_cast<UploadPostClient*>(PublisherFactory::makePublisher(PublisherKind::uploadpost, "k", services(), env).get()));
    // postbridge gets an UnavailablePublisher even when a key is given.
    EXPECT_TRUE(dynamic_cast<UnavailablePublisher*>(PublisherFactory::makePublisher(PublisherKind::postbridge, "k", services(), env).get()));

    server.queueJson("GET", "/api/v1/platform-connections", 200, R"({"connections":[]})");
    // The key is trimmed before use: " pk-1\n" goes out as the header value "pk-1".
    PublisherFactory::makePublisher(PublisherKind::publora, " pk-1\n", services(), env)->accounts();
    EXPECT_EQ(server.requests().back().header("x-publora-key"), "pk-1");

    // A key with a newline inside can't be cleaned, yet the publisher is still made. Its accounts
    // call throws PublisherError without reaching the server, so only the one earlier request is
    // recorded.
    const auto broken = PublisherFactory::makePublisher(PublisherKind::publora, "pk\n-1", services(), env);
    EXPECT_THROW(broken->accounts(), PublisherError);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(PublisherFactoryTest, PostizUsesTheUsersOwnAddressOnlyWhenItIsSafe) {
    // Three accounts calls follow. A set, non-empty postizBase is used as given. An empty one and
    // an unset one both fall back to the hosted base.
    server.queueJson("GET", "/own/integrations", 200, "[]");
    server.queueJson("GET", "/public/v1/integrations", 200, "[]");
    server.queueJson("GET", "/public/v1/integrations", 200, "[]");
    ServiceSettings withOwn = services();
    withOwn.postizBase = QString::fromStdString(server.url("/own"));
    PublisherFactory::makePublisher(PublisherKind::postiz, "k", withOwn, environment())->accounts();
    withOwn.postizBase = "";
    PublisherFactory::makePublisher(PublisherKind::postiz, "k", withOwn, environment())->accounts();
    withOwn.postizBase.reset();
    PublisherFactory::makePublisher(PublisherKind::postiz, "k", withOwn, environment())->accounts();
    EXPECT_EQ(server.routes(), (std::vector<std::string>{"GET /own/integrations", "GET /public/v1/integrations",
                                                         "GET /public/v1/integrations"}));

    // The publisher is made inside a ScopedLoopbackOnly(false) scope with a plain-http remote
    // address. Its accounts call throws without sending anything, so the count stays at the three
    // earlier requests.
    withOwn.postizBase = "http://postiz.example.org/api";
    const auto plain = [&] {
        const test::ScopedLoopbackOnly applicationRules(false);
        return PublisherFactory::makePublisher(PublisherKind::postiz, "k", withOwn, environment());
    }();
    EXPECT_THROW(plain->accounts(), PublisherError);
    EXPECT_EQ(server.requests().size(), 3u);
    // postizAddressProblem reports a problem for that address and none for a blank one.
    EXPECT_TRUE(postizAddressProblem("http://postiz.example.org/api").has_value());
    EXPECT_EQ(postizAddressProblem("  "), std::nullopt);
}

TEST_F(PublisherFactoryTest, TheConfiguredPublisherFollowsTheStoredKeyUnlessOverridden) {
    MemoryKeyStore keys;
    // configuredPublisher returns null while no key is stored for the kind, non-null once one is
    // saved, and null again after removal.
    EXPECT_EQ(PublisherFactory::configuredPublisher(PublisherKind::publora, keys, services(), environment()), nullptr);
    keys.save("pk", "publora");
    EXPECT_NE(PublisherFactory::configuredPublisher(PublisherKind::publora, keys, services(), environment()), nullptr);
    keys.remove("publora");
    EXPECT_EQ(PublisherFactory::configuredPublisher(PublisherKind::publora, keys, services(), environment()), nullptr);

    // An empty environment doesn't ask for the sample publisher, and no override is set.
    QProcessEnvironment plain;
    EXPECT_FALSE(PublisherFactory::useSamplePublisher(plain));
    EXPECT_EQ(PublisherFactory::publisherOverride(), nullptr);
    QProcessEnvironment screenshot;
    // The variable only has to be present: an empty value still turns the sample publisher on.
    screenshot.insert("VANTREL_SAMPLE_PUBLISHER", "");
    EXPECT_TRUE(PublisherFactory::useSamplePublisher(screenshot));
    // postiz was asked for and no key is stored, yet the result is a publisher of kind publora
    // with three accounts, like the SnapshotPublisher above.
    const auto sample = PublisherFactory::configuredPublisher(PublisherKind::postiz, keys, services(), environment());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->kind(), PublisherKind::publora);
    EXPECT_EQ(sample->accounts().size(), 3u);
}

TEST(ServiceAddresses, ComeFromTheSettingsWithTheServicesOwnAsDefaults) {
    TemporaryFolder folder;
    QSettings settings(QString::fromStdString((folder / "s.ini").string()), QSettings::IniFormat);
    // The INI file is empty at this point, so every field holds its default.
    const ServiceSettings defaults = ServiceSettings::read(settings);
    EXPECT_TRUE(defaults.publoraBase.endsWith("/api/v1"));
    EXPECT_TRUE(defaults.uploadPostBase.endsWith("/api"));
    EXPECT_TRUE(defaults.postizApiBase().endsWith("/public/v1"));
    EXPECT_EQ(defaults.postizBase, std::nullopt);
    // publoraBase is read from the services group. Here postizBase is picked up from a top-level
    // key of that name.
    settings.setValue("services/publoraBase", "http://127.0.0.1:9/api/v1");
    settings.setValue("postizBase", "");
    const ServiceSettings changed = ServiceSettings::read(settings);
    EXPECT_EQ(changed.publoraBase, "http://127.0.0.1:9/api/v1");
    // An empty own address is kept as "" rather than unset, and postizApiBase then falls back to
    // the hosted base.
    EXPECT_EQ(changed.postizBase, "");
    EXPECT_EQ(changed.postizApiBase(), defaults.postizHostedBase);
}
