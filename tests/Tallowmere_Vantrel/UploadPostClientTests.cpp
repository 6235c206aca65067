/*
 * These tests cover the Upload-Post client: pure rules that turn replies into accounts and
 * statuses and requests into text fields, then uploads and status calls against a stub server. An
 * upload groups the requested accounts by profile, the part of each id before "|", and sends one
 * multipart request per profile. Every account in that profile gets a receipt carrying the job id
 * it returned. A failure stops at that profile, keeping the receipts already made. In each case no
 * scratch file is left behind.
 */
#include "PublishingFixtures.h"
#include "Publishing/UploadPostClient.h"

using namespace vantrel;
using namespace vantrel::test;

namespace {

using UploadPost = ServiceStub;

// The id doubles as the display name, and the account is marked usable with no note.
PublisherAccount uploadPostAccount(const QString& id, Platform platform) { return {id, platform, id, true, std::nullopt}; }

// Keeps only the plain form fields as name/value pairs, dropping file parts such as the video, so
// the field order can be compared directly.
std::vector<std::pair<std::string, std::string>> fields(const std::vector<FormPart>& parts) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& part : parts)
        if (!part.hasFilename) out.emplace_back(part.name, part.data);
    return out;
}

} // namespace

// Only object entries for known platforms under a named profile become accounts, with ids
// "username|platform". An empty youtube string, an unknown myspace entry, a profile with no
// username and an array of accounts all yield nothing. The handle "@zed" gains a further "@", and
// a display_name is used where there is no handle. A true reauth_required marks the account
// unusable and adds a reconnect note, but the string "yes" does not, and amy's name falls back to
// her username.
TEST(UploadPostRules, ProfilesBecomeAccountsSortedByName) {
    const Json reply = Json::parse(R"({"profiles":[
        {"username":"zed","social_accounts":{"tiktok":{"handle":"@zed"},"instagram":{"display_name":"Zed Reels","reauth_required":true},
                                              "youtube":"","myspace":{"handle":"old"}}},
        {"social_accounts":{"x":{"handle":"ghost"}}},
        {"username":"amy","social_accounts":{"x":{"reauth_required":"yes"}}},
        {"username":"bob","social_accounts":[]}
    ]})");
    const auto accounts = UploadPostClient::accountsOf(reply);
    EXPECT_EQ(accounts, (std::vector<PublisherAccount>{
                            {"zed|tiktok", Platform::tiktok, "@@zed", true, std::nullopt},
                            {"zed|instagram", Platform::instagram, "Zed Reels", false,
                             "Instagram Reels needs to be reconnected in Upload-Post."},
                            {"amy|x", Platform::x, "amy", true, std::nullopt},
                        }));
    // A reply that isn't an object, or whose profiles isn't an array, gives no accounts rather
    // than an error.
    EXPECT_TRUE(UploadPostClient::accountsOf(Json::array()).empty());
    EXPECT_TRUE(UploadPostClient::accountsOf({{"profiles", "none"}}).empty());
}

// "complete" posts with the first url found in any result, skipping a result that only has a
// message, and posts with no url when results are empty. The status word is matched exactly, so
// "Complete" is only waiting. "failed" takes the first result's message, else a fixed text.
// Queued, in_progress and processing are pending, and a numeric status or a non-object reply is
// waiting.
TEST(UploadPostRules, JobStates) {
    const std::vector<std::pair<Json, PublishStatus>> cases{
        {{{"status", "complete"}, {"results", {{{"message", "ok"}}, {{"url", "https://t.example/v"}}}}},
         PublishStatus::posted("https://t.example/v")},
        {{{"status", "complete"}, {"results", Json::array()}}, PublishStatus::posted(std::nullopt)},
        {{{"status", "Complete"}}, PublishStatus::waiting()},
        {{{"status", "failed"}, {"results", {{{"message", "Too short."}}}}}, PublishStatus::failed("Too short.")},
        {{{"status", "failed"}}, PublishStatus::failed("Upload-Post couldn't post it.")},
        {{{"status", "queued"}}, PublishStatus::pending()},
        {{{"status", "in_progress"}}, PublishStatus::pending()},
        {{{"status", "processing"}}, PublishStatus::pending()},
        {{{"status", 3}}, PublishStatus::waiting()},
        {Json::array(), PublishStatus::waiting()},
    };
    for (const auto& [reply, status] : cases) EXPECT_EQ(UploadPostClient::statusOf(reply), status) << reply.dump();
}

// With no explicit title, "title" is the first account's caption cut to 100 characters (130 't'
// become 100), while the per-platform tiktok_title keeps all 130.
TEST(UploadPostRules, TheTitleFallsBackToTheFirstAccountsCaptionCut) {
    PublishRequest request;
    request.at = QDateTime(QDate(2025, 3, 14), QTime(9, 0), Qt::UTC);
    request.text = {{Platform::tiktok, {std::nullopt, QString(130, 't')}}, {Platform::linkedin, {std::nullopt, "Long read"}}};
    const auto parts = UploadPostClient::textParts(request, "amy", {uploadPostAccount("amy|tiktok", Platform::tiktok)});
    EXPECT_EQ(parts[2], (std::pair<QString, QString>{"title", QString(100, 't')}));
    EXPECT_EQ(parts[3], (std::pair<QString, QString>{"tiktok_title", QString(130, 't')}));

    // A caption of 100 characters or fewer passes whole as the title.
    request.text[Platform::tiktok].caption = "short";
    EXPECT_EQ(UploadPostClient::textParts(request, "amy", {uploadPostAccount("amy|tiktok", Platform::tiktok)})[2].second, "short");
    // For a linkedin account the caption goes out as linkedin_description instead of a title
    // field.
    const auto linkedin = UploadPostClient::textParts(request, "amy", {uploadPostAccount("amy|linkedin", Platform::linkedin)});
    EXPECT_EQ(linkedin[3], (std::pair<QString, QString>{"linkedin_description", "Long read"}));
}

// alice's two accounts share one request and the job "job-a", while bob gets a second request. The
// shared "title" is youtube's explicit "My title" even though tiktok is listed first. Fields come
// in a fixed order, ending with schedule fields that carry the request time in UTC, and the video
// part comes last.
TEST_F(UploadPost, UploadsOnceAProfileWithEveryFieldInOrder) {
    server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-a"})");
    server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-b"})");
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {uploadPostAccount("alice|tiktok", Platform::tiktok), uploadPostAccount("alice|youtube", Platform::youtube),
                        uploadPostAccount("bob|x", Platform::x)};
    request.text = {{Platform::youtube, {"My title", "YT words"}}, {Platform::tiktok, {std::nullopt, "Tik words"}}};
    request.at = at();
    const UploadPostClient client("up-key", base("/api"), environment());
    const auto result = client.publish(request);

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"alice|tiktok", "job-a", std::nullopt},
                                                            {"alice|youtube", "job-a", std::nullopt},
                                                            {"bob|x", "job-b", std::nullopt}}));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("authorization"), "Apikey up-key");
    const auto alice = parseMultipart(sent[0].body, boundaryOf(sent[0]));
    EXPECT_EQ(fields(alice), (std::vector<std::pair<std::string, std::string>>{
                                 {"user", "alice"},
                                 {"platform[]", "tiktok"},
                                 {"platform[]", "youtube"},
                                 {"title", "My title"},
                                 {"tiktok_title", "Tik words"},
                                 {"youtube_title", "My title"},
                                 {"youtube_description", "YT words"},
                                 {"privacyStatus", "public"},
                                 {"disable_inbox_fallback", "true"},
                                 {"scheduled_date", "2025-03-14T09:00:00.000Z"},
                                 {"timezone", "UTC"},
                             }));
    EXPECT_EQ(alice.back().name, "video");
    EXPECT_EQ(alice.back().filename, "clip-7.mp4");
    EXPECT_EQ(alice.back().contentType, "video/mp4");
    EXPECT_EQ(alice.back().data, clipBytes);
    const auto bob = parseMultipart(sent[1].body, boundaryOf(sent[1]));
    EXPECT_EQ(fields(bob)[0], (std::pair<std::string, std::string>{"user", "bob"}));
    // bob's x account has no text entry of its own, yet its x_title is "YT words".
    EXPECT_EQ(fields(bob)[3], (std::pair<std::string, std::string>{"x_title", "YT words"}));
    // Each request gets its own "vantrel-" multipart boundary and its own idempotency key.
    EXPECT_NE(boundaryOf(sent[0]), boundaryOf(sent[1]));
    EXPECT_TRUE(boundaryOf(sent[0]).starts_with("vantrel-"));
    EXPECT_NE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_TRUE(scratchFiles().isEmpty());
}

// The first profile succeeds and the second fails with 500, so only alice's receipt survives. The
// server's message is folded into the error, and carol is never sent, leaving two requests.
TEST_F(UploadPost, APartWayFailureKeepsEarlierProfilesAndLeavesNoBodyFile) {
    server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-a"})");
    server.queueJson("POST", "/api/upload", 500, R"({"message":"Storage full."})");
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {uploadPostAccount("alice|tiktok", Platform::tiktok), uploadPostAccount("bob|x", Platform::x),
                        uploadPostAccount("carol|x", Platform::x)};
    request.at = at();
    const UploadPostClient client("up-key", base("/api"), environment());
    const auto result = client.publish(request);
    EXPECT_EQ(result.receipts, (std::vector<PublishReceipt>{{"alice|tiktok", "job-a", std::nullopt}}));
    EXPECT_EQ(result.error, "Upload-Post couldn't do that: Storage full.");
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(scratchFiles().isEmpty());

    server.clear();
    // A 200 reply without job_id still counts as a failure.
    server.queueJson("POST", "/api/upload", 200, R"({"job":"x"})");
    EXPECT_EQ(client.publish(request).error, "Upload-Post didn't return a scheduled job.");
    EXPECT_TRUE(scratchFiles().isEmpty());

    server.clear();
    // A clip that can't be read fails before any request reaches the server.
    request.clipFile = QString::fromStdString((folder / "gone.mp4").string());
    const auto unreadable = client.publish(request);
    EXPECT_TRUE(unreadable.error.has_value());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(scratchFiles().isEmpty());

    // With no accounts there is nothing to send: no receipts and no request.
    EXPECT_TRUE(client.publish(PublishRequest{clip(), {}, {}, at(), {}}).receipts.empty());
    EXPECT_TRUE(server.requests().empty());
}

// The job id is percent-encoded into the query, so the space becomes %20 and "+" becomes %2B.
TEST_F(UploadPost, AsksForAJobWithItsIdInTheQuery) {
    server.queueJson("GET", "/api/uploadposts/status", 200, R"({"status":"queued"})");
    const UploadPostClient client("up-key", base("/api"), environment());
    EXPECT_EQ(client.status("job a+b"), PublishStatus::pending());
    EXPECT_EQ(server.requests()[0].query, "job_id=job%20a%2Bb");

    // A 429 from the users endpoint throws PublisherError with a plan-limit message instead of
    // returning an empty list.
    server.queueJson("GET", "/api/uploadposts/users", 429, "{}");
    try {
        client.accounts();
        FAIL();
    } catch (const PublisherError& error) {
        EXPECT_EQ(error.message(), "Upload-Post says you've reached a limit. Try again later or check your plan.");
    }
}
