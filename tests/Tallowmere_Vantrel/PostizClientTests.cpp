/*
 * Checks the Postiz publishing client in two layers: static rules that turn Postiz JSON into
 * accounts, per-channel settings, receipts and post states, and tests against the ServiceStub
 * fixture's local server that inspect the HTTP requests publish, status and accounts send. An
 * account id is the integration id and its identifier joined by '|'. A receipt id is the post id
 * and the publish time in whole seconds joined by '@', and status reads that time back to ask for
 * posts in a window around it. Each stub test queues replies in the order the client asks, then
 * reads server.requests().
 */
#include "PublishingFixtures.h"
#include "Publishing/PostizClient.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

using Postiz = ServiceStub;

// An account that uses its id as its shown name, is usable and has no note.
PublisherAccount postizAccount(const QString& id, Platform platform) { return {id, platform, id, true, std::nullopt}; }

} // namespace

TEST(PostizRules, IntegrationsBecomeAccounts) {
    // A profile name gets an @ in front; without one the name is used, then the id. Only a boolean
    // true counts as disabled, so "yes" leaves the channel usable. An identifier the client does
    // not know, a numeric id, or an identifier written in another case gives no account.
    const std::vector<std::pair<Json, std::optional<PublisherAccount>>> cases{
        {{{"id", "42"}, {"identifier", "tiktok-business"}, {"profile", "river"}},
         PublisherAccount{"42|tiktok-business", Platform::tiktok, "@river", true, std::nullopt}},
        {{{"id", "7"}, {"identifier", "linkedin-page"}, {"name", "Riverbend"}, {"disabled", true}},
         PublisherAccount{"7|linkedin-page", Platform::linkedin, "Riverbend", false, "This channel is turned off in Postiz."}},
        {{{"id", "8"}, {"identifier", "instagram-standalone"}, {"disabled", "yes"}},
         PublisherAccount{"8|instagram-standalone", Platform::instagram, "8", true, std::nullopt}},
        {{{"id", "9"}, {"identifier", "mastodon"}}, std::nullopt},
        {{{"id", 9}, {"identifier", "x"}}, std::nullopt},
        {{{"id", "9"}, {"identifier", "X"}}, std::nullopt},
    };
    for (const auto& [integration, expected] : cases)
        EXPECT_EQ(PostizClient::account(integration), expected) << integration.dump();
}

TEST(PostizRules, SettingsByIdentifier) {
    // TikTok settings are fixed and take no title.
    EXPECT_EQ(PostizClient::settings("tiktok-business", std::nullopt),
              (Json{{"__type", "tiktok-business"},
                    {"privacy_level", "PUBLIC_TO_EVERYONE"},
                    {"duet", false},
                    {"stitch", false},
                    {"comment", true},
                    {"autoAddMusic", "no"},
                    {"brand_content_toggle", false},
                    {"brand_organic_toggle", false},
                    {"content_posting_method", "DIRECT_POST"}}));
    // A missing or one-character YouTube title becomes "New clip", and a longer one is cut to 100
    // characters: 150 y's are sent as 100.
    const std::vector<std::pair<std::optional<QString>, std::string>> titles{
        {std::nullopt, "New clip"}, {"A", "New clip"}, {"Ok", "Ok"}, {QString(150, 'y'), std::string(100, 'y')}};
    for (const auto& [title, sent] : titles)
        EXPECT_EQ(PostizClient::settings("youtube", title),
                  (Json{{"__type", "youtube"}, {"title", sent}, {"type", "public"}, {"selfDeclaredMadeForKids", "no"}}));
    EXPECT_EQ(PostizClient::settings("instagram-standalone", {}), (Json{{"__type", "instagram-standalone"}, {"post_type", "post"}}));
    EXPECT_EQ(PostizClient::settings("facebook", {}), (Json{{"__type", "facebook"}, {"post_type", "post"}}));
    EXPECT_EQ(PostizClient::settings("x", {}), (Json{{"__type", "x"}, {"who_can_reply_post", "everyone"}}));
    EXPECT_EQ(PostizClient::settings("linkedin-page", {}), (Json{{"__type", "linkedin-page"}}));
}

// Postiz made the post whether or not its answer names it: every channel gets
// a receipt, with an empty id part when none was given.
TEST(PostizRules, EveryChannelGetsAReceiptEvenWithoutAPostId) {
    const Json posts = Json::parse(R"([{"integration":"42","postId":"p-1"},{"integration":"7"},{"integration":"8","postId":""}])");
    // The entry is matched on the part of the account id before '|'. Its postId is used only when
    // present and non-empty, and the third field carries the given media id through unchanged.
    const std::vector<std::tuple<std::string, Json, std::string>> cases{
        {"42|tiktok", posts, "p-1@1741942800"},
        {"7|x", posts, "@1741942800"},         // no postId
        {"8|x", posts, "@1741942800"},         // an empty one
        {"99|x", posts, "@1741942800"},        // no entry for the channel
        {"42|x", Json::object(), "@1741942800"}, // not an array
    };
    for (const auto& [id, reply, postId] : cases)
        EXPECT_EQ(PostizClient::receipt(postizAccount(QString::fromStdString(id), Platform::x), reply, 1741942800, "m"),
                  (PublishReceipt{QString::fromStdString(id), QString::fromStdString(postId), "m"}))
            << id;

    // parsePostID refuses an empty post part, an id with no '@', and a time that is negative or
    // holds anything but digits.
    const std::vector<std::pair<QString, bool>> ids{
        {"p-1@1741942800", true}, {"@1741942800", false}, {"p-1", false}, {"p@1@2", false},
        {"p@-5", false}, {"p@12a", false}, {"@@p@@7", true}};
    for (const auto& [id, readable] : ids) EXPECT_EQ(PostizClient::parsePostID(id).has_value(), readable) << id.toStdString();
}

TEST(PostizRules, PostStatesByIdInTheWindow) {
    const Json reply = Json::parse(R"({"posts":[
        {"id":"a","state":"PUBLISHED","releaseURL":"https://t.example/a"},
        {"id":"b","state":"ERROR","error":"Token expired."},
        {"id":"c","state":"ERROR"},
        {"id":"d","state":"QUEUE"},
        {"id":"e","state":"PUBLISHED"}]})");
    // PUBLISHED becomes posted, with releaseURL when present. ERROR becomes failed, with the error
    // text or a fixed fallback. QUEUE, an id not in the reply, or a reply with no posts object all
    // count as waiting.
    const std::vector<std::pair<QString, PublishStatus>> cases{
        {"a", PublishStatus::posted("https://t.example/a")}, {"b", PublishStatus::failed("Token expired.")},
        {"c", PublishStatus::failed("Postiz couldn't post it.")}, {"d", PublishStatus::waiting()},
        {"e", PublishStatus::posted(std::nullopt)}, {"missing", PublishStatus::waiting()}};
    for (const auto& [id, status] : cases) EXPECT_EQ(PostizClient::statusOf(reply, id), status) << id.toStdString();
    EXPECT_EQ(PostizClient::statusOf(Json::array(), "a"), PublishStatus::waiting());
}

TEST_F(Postiz, UploadsOnceThenSchedulesOnePostForEveryChannel) {
    // Replies are queued in the order publish asks: one upload, then one posts call for all
    // channels.
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1","path":"https://cdn.example/up-1.mp4"})");
    server.queueJson("POST", "/public/v1/posts", 200, R"([{"integration":"42","postId":"p-42"}])");
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {postizAccount("42|tiktok-business", Platform::tiktok), postizAccount("9|youtube", Platform::youtube)};
    request.text = {{Platform::tiktok, {std::nullopt, "Tik words"}}, {Platform::youtube, {"A", "YT words"}}};
    // The extra 700 ms shows up in the scheduled date, while the receipt keeps whole seconds.
    request.at = at().addMSecs(700);
    const PostizClient client("pz-key", base("/public/v1"), environment());
    const auto result = client.publish(request);

    // Postiz named no post for channel 9, yet made it: its receipt holds the time alone.
    EXPECT_EQ(result.error, std::nullopt);
    // Both receipts carry the single upload's id, because the clip is uploaded once for all
    // channels.
    EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"42|tiktok-business", "p-42@1741942800", "up-1"},
                                                            {"9|youtube", "@1741942800", "up-1"}}));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The key is sent as the whole authorization value, with no scheme in front.
    EXPECT_EQ(sent[0].header("authorization"), "pz-key");
    EXPECT_FALSE(sent[0].hasHeader("idempotency-key"));
    // The upload is multipart with exactly one part, "file", which holds the clip's name and
    // bytes.
    const auto parts = parseMultipart(sent[0].body, boundaryOf(sent[0]));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].filename, "clip-7.mp4");
    EXPECT_EQ(parts[0].data, clipBytes);
    const Json image = Json::array({{{"id", "up-1"}, {"path", "https://cdn.example/up-1.mp4"}}});
    // Each channel gets a post made from its own platform's text and settings, and both share one
    // image entry built from the upload's id and path.
    EXPECT_EQ(bodyJson(sent[1]),
              (Json{{"type", "schedule"},
                    {"date", "2025-03-14T09:00:00.700Z"},
                    {"shortLink", false},
                    {"tags", Json::array()},
                    {"posts",
                     {{{"integration", {{"id", "42"}}},
                       {"value", {{{"content", "Tik words"}, {"image", image}}}},
                       {"settings", PostizClient::settings("tiktok-business", std::nullopt)}},
                      {{"integration", {{"id", "9"}}},
                       {"value", {{{"content", "YT words"}, {"image", image}}}},
                       {"settings", PostizClient::settings("youtube", "A")}}}}}));
    // No scratch file for the request body is left once publish returns.
    EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(Postiz, FailuresLeaveNoBodyFileAndNoReceipts) {
    const PostizClient client("pz-key", base("/public/v1"), environment());
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {postizAccount("42|x", Platform::x)};
    request.at = at();

    // An upload reply without a path counts as not accepted.
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1"})");
    EXPECT_EQ(client.publish(request).error, "Postiz didn't accept the clip.");
    server.queueJson("POST", "/public/v1/upload", 403, R"({"message":"Uploads are paid."})");
    // A refusal's message is passed on after "Postiz said: ".
    EXPECT_EQ(client.publish(request).error, "Postiz said: Uploads are paid.");
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1","path":"p"})");
    // A failing posts call after a good upload reports its status code and gives no receipts.
    server.queueJson("POST", "/public/v1/posts", 500, "oops");
    const auto failed = client.publish(request);
    EXPECT_EQ(failed.error, "Postiz couldn't do that (error 500).");
    EXPECT_TRUE(failed.receipts.empty());
    EXPECT_TRUE(scratchFiles().isEmpty());

    server.clear();
    // With no accounts, publish sends no request and returns no receipts.
    EXPECT_TRUE(client.publish(PublishRequest{clip(), {}, {}, at(), {}}).receipts.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Postiz, FindsAPostInTheTwoDaysAroundItsTime) {
    const PostizClient client("pz-key", base("/public/v1"), environment());
    server.queueJson("GET", "/public/v1/posts", 200, R"({"posts":[{"id":"p-42","state":"PUBLISHED","releaseURL":"https://t.example/42"}]})");
    EXPECT_EQ(client.status("p-42@1741942800"), PublishStatus::posted("https://t.example/42"));
    ASSERT_EQ(server.requests().size(), 1u);
    // The window runs one day either side of the receipt's time, with the colons percent-encoded.
    EXPECT_EQ(server.requests()[0].query, "startDate=2025-03-13T09%3A00%3A00.000Z&endDate=2025-03-15T09%3A00%3A00.000Z");

    // Ids that cannot be read answer waiting without asking the server, so the request count stays
    // at one.
    EXPECT_EQ(client.status("@1741942800"), PublishStatus::waiting());
    EXPECT_EQ(client.status("p-42"), PublishStatus::waiting());
    EXPECT_EQ(server.requests().size(), 1u);

    // An integration with an identifier the client does not know (pinterest) is dropped, and a
    // reply that is an object instead of an array gives no accounts.
    server.queueJson("GET", "/public/v1/integrations", 200,
                     R"([{"id":"1","identifier":"threads","name":"Riverbend"},{"id":"2","identifier":"pinterest"}])");
    const auto accounts = client.accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].id, "1|threads");
    server.queueJson("GET", "/public/v1/integrations", 200, R"({"integrations":[]})");
    EXPECT_TRUE(client.accounts().empty());
}
