/*
 * Tests the Publora client in two parts. The first part covers the pure rules: a connection
 * becomes an account, a post reply becomes a status, and a platform gets its settings. The second
 * part runs whole publishes against the ServiceStub's local server. Each run queues the server's
 * replies in the order the client is expected to call, then checks the recorded routes, headers
 * and bodies. Publishing makes one post group per platform with five steps: create-post, ask for
 * an upload address, PUT the clip there, complete-media when a media id came back, then
 * update-post to schedule it. Receipts from groups already scheduled are kept when a later group
 * fails, and create-post carries an idempotency key that repeats for the same retry key.
 */
#include "PublishingFixtures.h"
#include "Publishing/PubloraClient.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

using Publora = ServiceStub;

// Builds a healthy account whose name is the id with "@" in front.
PublisherAccount publoraAccount(const QString& id, Platform platform) { return {id, platform, "@" + id, true, std::nullopt}; }

} // namespace

TEST(PubloraRules, ConnectionsBecomeAccounts) {
    // Appended after the platform's label, so the Instagram case below reads "Instagram Reels
    // asked Publora…".
    const QString relogin = " asked Publora to sign in again. Reconnect it in your Publora account, then press Check again.";
    struct Case {
        Json connection;
        std::optional<PublisherAccount> account;
    };
    // tiktok names get an "@" unless they already start with one; youtube and linkedin names
    // don't. A "twitter-" id maps to Platform::x, and displayName stands in when username is
    // missing; with neither, the id is used as the name. Among these cases only the string
    // "expired" makes an account unhealthy, while a numeric 3 and "active" don't. "mastodon-1", a
    // bare "tiktok", "TikTok-1" and a missing platformId give no account.
    const std::vector<Case> cases{
        {{{"platformId", "youtube-123"}, {"username", "river"}}, PublisherAccount{"youtube-123", Platform::youtube, "river", true, {}}},
        {{{"platformId", "tiktok-9"}, {"username", "river"}}, PublisherAccount{"tiktok-9", Platform::tiktok, "@river", true, {}}},
        {{{"platformId", "tiktok-9"}, {"username", "@river"}}, PublisherAccount{"tiktok-9", Platform::tiktok, "@river", true, {}}},
        {{{"platformId", "linkedin-co-1"}, {"username", "Riverbend"}},
         PublisherAccount{"linkedin-co-1", Platform::linkedin, "Riverbend", true, {}}},
        {{{"platformId", "twitter-5"}, {"displayName", "River Pod"}}, PublisherAccount{"twitter-5", Platform::x, "River Pod", true, {}}},
        {{{"platformId", "threads-5"}, {"connectionStatus", 3}}, PublisherAccount{"threads-5", Platform::threads, "threads-5", true, {}}},
        {{{"platformId", "instagram-1"}, {"username", "r"}, {"connectionStatus", "expired"}},
         PublisherAccount{"instagram-1", Platform::instagram, "@r", false, "Instagram Reels" + relogin}},
        {{{"platformId", "facebook-2"}, {"connectionStatus", "active"}}, PublisherAccount{"facebook-2", Platform::facebook, "facebook-2", true, {}}},
        {{{"platformId", "mastodon-1"}}, std::nullopt},
        {{{"platformId", "tiktok"}}, std::nullopt},
        {{{"platformId", "TikTok-1"}}, std::nullopt},
        {{{"username", "nobody"}}, std::nullopt},
    };
    for (const auto& [connection, expected] : cases)
        EXPECT_EQ(PubloraClient::account(connection), expected) << connection.dump();
}

TEST(PubloraRules, PostStatesAndPlatformSettings) {
    auto posts = [](std::vector<Json> list) { return Json{{"posts", list}}; };
    // Any failed post makes the whole group failed, even beside a published one. The message is
    // the post's own error message if it has one, else a fixed text. When all are published the
    // result is posted, with the permalink present or none. A scheduled post among them gives
    // waiting and a processing one gives pending; no posts, or no "posts" key, count as waiting.
    const std::vector<std::pair<Json, PublishStatus>> cases{
        {posts({{{"status", "published"}, {"permalink", "https://t.example/1"}}, {{"status", "failed"}}}),
         PublishStatus::failed("Publora couldn't post it.")},
        {posts({{{"status", "failed"}, {"error", {{"message", "Video too long."}}}}}), PublishStatus::failed("Video too long.")},
        {posts({{{"status", "published"}, {"permalink", "https://t.example/1"}}, {{"status", "published"}}}),
         PublishStatus::posted("https://t.example/1")},
        {posts({{{"status", "published"}}}), PublishStatus::posted(std::nullopt)},
        {posts({{{"status", "published"}}, {{"status", "scheduled"}}}), PublishStatus::waiting()},
        {posts({{{"status", "published"}}, {{"status", "processing"}}}), PublishStatus::pending()},
        {posts({}), PublishStatus::waiting()},
        {Json::object(), PublishStatus::waiting()},
    };
    for (const auto& [reply, status] : cases) EXPECT_EQ(PubloraClient::statusOf(reply), status) << reply.dump();

    // After 99 letters the title has a non-ASCII sequence and then "tail". The YouTube title keeps
    // the letters and the whole sequence but drops "tail", so the cut never falls inside the
    // sequence.
    const QString longTitle = QString(99, 'a') + QString::fromUtf8("\xF0\x9F\x8E\x99\xEF\xB8\x8F") + "tail";
    EXPECT_EQ(PubloraClient::platformSettings(Platform::youtube, longTitle),
              (Json{{"title", (QString(99, 'a') + QString::fromUtf8("\xF0\x9F\x8E\x99\xEF\xB8\x8F")).toStdString()},
                    {"privacy", "public"},
                    {"madeForKids", false}}));
    // No title still gives a "title" key, holding an empty string.
    EXPECT_EQ((*PubloraClient::platformSettings(Platform::youtube, std::nullopt))["title"], "");
    EXPECT_EQ(PubloraClient::platformSettings(Platform::instagram, std::nullopt),
              (Json{{"videoType", "REELS"}, {"shareToFeed", true}}));
    // x has no platform settings: nullopt rather than an empty object.
    EXPECT_EQ(PubloraClient::platformSettings(Platform::x, std::nullopt), std::nullopt);
}

TEST_F(Publora, ListsAccountsWithItsKeyHeader) {
    // The bluesky entry and the bare number 7 are skipped rather than failing the whole list,
    // leaving one account.
    server.queueJson("GET", "/api/v1/platform-connections", 200,
                     R"({"connections":[{"platformId":"tiktok-1","username":"river"},{"platformId":"bluesky-2"},7]})");
    const PubloraClient client("pk-123", base("/api/v1"), environment());
    const auto accounts = client.accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].name, "@river");
    // The key travels in the x-publora-key header.
    EXPECT_EQ(server.requests()[0].header("x-publora-key"), "pk-123");

    // A top-level array instead of an object yields no accounts rather than an error.
    server.queueJson("GET", "/api/v1/platform-connections", 200, "[]");
    EXPECT_TRUE(client.accounts().empty());
    // A 401 turns into a PublisherError that tells the user to make a new key.
    server.queueJson("GET", "/api/v1/platform-connections", 401, R"({"message":"nope"})");
    try {
        client.accounts();
        FAIL();
    } catch (const PublisherError& error) {
        EXPECT_EQ(error.message(), "Publora rejected this key. Create a new API key in Publora and paste it here.");
    }
}

TEST_F(Publora, PublishesOnePostPerPlatformAndUploadsWithoutTheKey) {
    // Groups go out in platform order, not account order. The two tiktok accounts share the first
    // post, and instagram, though listed first, gets the second.
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg-1"})");
    server.queueJson("POST", "/api/v1/get-upload-url", 200,
                     R"({"uploadUrl":")" + server.url("/upload/m1") + R"(","mediaId":"m1"})");
    server.queue("PUT", "/upload/m1", {200, "", {}, {}, false});
    // complete-media answering 500 doesn't stop the run, and update-post still follows.
    server.queueJson("POST", "/api/v1/complete-media/m1", 500, "{}");
    server.queueJson("PUT", "/api/v1/update-post/pg-1", 200, "{}");
    // This group id holds a slash and dots. It is percent-encoded in the update-post path, so it
    // stays one path segment.
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg/../2"})");
    // There is no mediaId in this reply: the PUT still happens, but complete-media is skipped and
    // the receipt has no media id.
    server.queueJson("POST", "/api/v1/get-upload-url", 200, R"({"uploadUrl":")" + server.url("/upload/m2") + R"("})");
    server.queue("PUT", "/upload/m2", {201, "", {}, {}, false});
    server.queueJson("PUT", "/api/v1/update-post/pg%2F..%2F2", 200, "{}");

    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {publoraAccount("instagram-1", Platform::instagram), publoraAccount("tiktok-1", Platform::tiktok),
                        publoraAccount("tiktok-2", Platform::tiktok)};
    request.text = {{Platform::tiktok, {std::nullopt, "Tik caption"}}, {Platform::youtube, {"Title", "YT caption"}}};
    request.at = at();
    const PubloraClient client("pk-123", base("/api/v1"), environment());
    const PublishResult result = client.publish(request);

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(server.routes(), (std::vector<std::string>{
                                   "POST /api/v1/create-post", "POST /api/v1/get-upload-url", "PUT /upload/m1",
                                   "POST /api/v1/complete-media/m1", "PUT /api/v1/update-post/pg-1",
                                   "POST /api/v1/create-post", "POST /api/v1/get-upload-url", "PUT /upload/m2",
                                   "PUT /api/v1/update-post/pg%2F..%2F2"}));
    const auto sent = server.requests();
    EXPECT_EQ(bodyJson(sent[0]), (Json{{"content", "Tik caption"},
                                       {"platforms", {"tiktok-1", "tiktok-2"}},
                                       {"platformSettings",
                                        {{"tiktok",
                                          {{"viewerSetting", "PUBLIC_TO_EVERYONE"},
                                           {"allowComments", true},
                                           {"allowDuet", false},
                                           {"allowStitch", false}}}}}}));
    // The idempotency key is 36 characters long, and each post group gets its own.
    EXPECT_EQ(sent[0].header("idempotency-key").size(), 36u);
    EXPECT_NE(sent[0].header("idempotency-key"), sent[5].header("idempotency-key"));
    // The upload-url request names the clip file and the post group it belongs to.
    EXPECT_EQ(bodyJson(sent[1]),
              (Json{{"fileName", "clip-7.mp4"}, {"contentType", "video/mp4"}, {"type", "video"}, {"postGroupId", "pg-1"}}));
    // The PUT to the returned upload address doesn't carry the Publora key, and it sends the raw
    // clip bytes as video/mp4.
    EXPECT_FALSE(sent[2].hasHeader("x-publora-key"));
    EXPECT_EQ(sent[2].header("content-type"), "video/mp4");
    EXPECT_EQ(sent[2].body, clipBytes);
    EXPECT_EQ(sent[3].body, "");
    // update-post schedules the group at request.at, written in UTC with milliseconds.
    EXPECT_EQ(bodyJson(sent[4]), (Json{{"status", "scheduled"}, {"scheduledTime", "2025-03-14T09:00:00.000Z"}}));
    // Instagram has no caption of its own: the first entry's (YouTube's) is used.
    EXPECT_EQ(bodyJson(sent[5])["content"], "YT caption");
    // There is one receipt per account. Both tiktok accounts share group pg-1 and media m1.
    // instagram's receipt holds the unencoded group id and no media id.
    EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"tiktok-1", "pg-1", "m1"},
                                                            {"tiktok-2", "pg-1", "m1"},
                                                            {"instagram-1", "pg/../2", std::nullopt}}));
}

TEST_F(Publora, APartWayFailureKeepsTheReceiptsAlreadyScheduled) {
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg-1"})");
    server.queueJson("POST", "/api/v1/get-upload-url", 200, R"({"uploadUrl":")" + server.url("/upload/m1") + R"("})");
    server.queue("PUT", "/upload/m1", {200, "", {}, {}, false});
    server.queueJson("PUT", "/api/v1/update-post/pg-1", 200, "{}");
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg-2"})");
    server.queueJson("POST", "/api/v1/get-upload-url", 200, R"({"uploadUrl":")" + server.url("/upload/m2") + R"("})");
    // The second upload's 500 ends the run before pg-2 is scheduled.
    server.queue("PUT", "/upload/m2", {500, "", {}, {}, false});

    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {publoraAccount("tiktok-1", Platform::tiktok), publoraAccount("instagram-1", Platform::instagram)};
    request.at = at();
    const PubloraClient client("pk", base("/api/v1"), environment());
    const PublishResult result = client.publish(request);
    // tiktok-1's receipt survives the later failure. It has no media id because its upload-url
    // reply gave none.
    EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"tiktok-1", "pg-1", std::nullopt}}));
    EXPECT_EQ(result.error, "The clip didn't upload to Publora. Check your connection and try again.");
}

TEST_F(Publora, RefusesUploadAddressesThatArentSafeAndIdsThatArentOne) {
    const PubloraClient client("pk", base("/api/v1"), environment());
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {publoraAccount("tiktok-1", Platform::tiktok)};
    request.at = at();
    // The cases are a plain-http remote address, a file URL, a non-URL and an empty string. Each
    // is refused as no upload address, and the run stops after the two calls, before any PUT.
    for (const std::string address : {"http://192.0.2.7/upload", "file:///tmp/stolen.mp4", "not a url", ""}) {
        server.clear();
        server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg-1"})");
        server.queueJson("POST", "/api/v1/get-upload-url", 200, Json{{"uploadUrl", address}}.dump());
        const auto result = client.publish(request);
        EXPECT_EQ(result.error, "Publora didn't give an upload address.") << address;
        EXPECT_EQ(server.requests().size(), 2u) << address;
    }

    server.clear();
    // A reply that has "id" but no "postGroupId" counts as no post id.
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"id":"pg-1"})");
    EXPECT_EQ(client.publish(request).error, "Publora didn't return a post id.");

    server.clear();
    // A status id of ".." is refused before any request is sent.
    EXPECT_THROW(client.status(".."), PublisherError);
    EXPECT_TRUE(server.requests().empty());
    // A request with no accounts publishes nothing and sends nothing.
    EXPECT_TRUE(client.publish(PublishRequest{clip(), {}, {}, at(), {}}).receipts.empty());
    EXPECT_TRUE(server.requests().empty());

    // Other ids are percent-encoded into the get-post path, so "?" goes out as %3F.
    server.queueJson("GET", "/api/v1/get-post/pg%3F1", 200, R"({"posts":[{"status":"pending"}]})");
    EXPECT_EQ(client.status("pg?1"), PublishStatus::pending());
}

// Publora finishes the media on its own: complete-media failing in any way,
// by a refusal or a dropped line, still leaves the post scheduled.
TEST_F(Publora, ACompleteMediaThatFailsAnyWayStillSchedulesThePost) {
    const std::vector<std::pair<std::string, LoopbackHttpServer::Reply>> outcomes{
        {"refused", LoopbackHttpServer::Reply::with(500, "{}")}, {"dropped", LoopbackHttpServer::Reply::dropped()}};
    for (const auto& [label, outcome] : outcomes) {
        server.clear();
        server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"pg-1"})");
        server.queueJson("POST", "/api/v1/get-upload-url", 200,
                         R"({"uploadUrl":")" + server.url("/upload/m1") + R"(","mediaId":"m1"})");
        server.queue("PUT", "/upload/m1", {200, "", {}, {}, false});
        // Whatever complete-media gets, the next queued reply is update-post, and the run must
        // reach it.
        server.queue("POST", "/api/v1/complete-media/m1", outcome);
        server.queueJson("PUT", "/api/v1/update-post/pg-1", 200, "{}");
        PublishRequest request;
        request.clipFile = clip();
        request.accounts = {publoraAccount("tiktok-1", Platform::tiktok)};
        request.at = at();
        const PublishResult result = PubloraClient("pk", base("/api/v1"), environment()).publish(request);
        EXPECT_EQ(result.error, std::nullopt) << label;
        EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"tiktok-1", "pg-1", "m1"}})) << label;
        EXPECT_EQ(server.routes().back(), "PUT /api/v1/update-post/pg-1") << label;
    }
}

// A create-post whose answer is lost goes out once; the user's own retry of
// the same posts carries the same Idempotency-Key, so Publora can tell it
// already has the post. Other posts get other keys.
TEST_F(Publora, ALostCreatePostGoesOutOnceAndItsRetryCarriesTheSameKey) {
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {publoraAccount("tiktok-1", Platform::tiktok)};
    request.at = at();
    // The retry key decides the idempotency key, so the same retryKey must reproduce the same
    // header.
    request.retryKey = "posts-a";
    const PubloraClient client("pk", base("/api/v1"), environment());

    // The first create-post gets a dropped connection. The second queued reply would catch a
    // resend, and the routes check shows it is never taken.
    server.queue("POST", "/api/v1/create-post", LoopbackHttpServer::Reply::dropped());
    server.queueJson("POST", "/api/v1/create-post", 200, R"({"postGroupId":"twice"})");
    const PublishResult lost = client.publish(request);
    EXPECT_TRUE(lost.error.has_value());
    EXPECT_TRUE(lost.receipts.empty());
    EXPECT_EQ(server.routes(), (std::vector<std::string>{"POST /api/v1/create-post"}));
    // This is the key sent with the lost attempt; the retry below must repeat it.
    const std::string firstKey = server.requests().front().header("idempotency-key");
    EXPECT_EQ(firstKey.size(), 36u);

    server.clear();
    // Both attempts are rejected; only their headers matter. The first keeps retryKey "posts-a",
    // and the second switches to "posts-b".
    server.queueJson("POST", "/api/v1/create-post", 400, "{}");
    server.queueJson("POST", "/api/v1/create-post", 400, "{}");
    client.publish(request);
    request.retryKey = "posts-b";
    client.publish(request);
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("idempotency-key"), firstKey);
    EXPECT_NE(sent[1].header("idempotency-key"), firstKey);
}
