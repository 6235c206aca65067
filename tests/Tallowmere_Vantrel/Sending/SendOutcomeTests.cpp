// A send through the real service clients to a loopback stand-in of each
// service, when the answer to a request that makes something is lost or the
// application quits while it is held open: the posts stay "Upload state
// unknown", a further press sends nothing, and the call ends at once.

#include "../PublishingFixtures.h"
#include "SendingFixtures.h"

#include "Publishing/PostizClient.h"
#include "Publishing/PubloraClient.h"
#include "Publishing/UploadPostClient.h"
#include "Sending/ScheduleSender.h"
#include "Sending/SendRules.h"
#include "Sending/SendsRunning.h"

#include <QThreadPool>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace vantrel;
using namespace vantrel::test;

namespace {

struct Service {
    PublisherKind kind;
    std::string base;
    std::string accountId;
    Platform platform;
    // Answers before the request that makes the post.
    std::vector<std::pair<std::string, std::string>> before; // path, JSON
    std::string creates; // the path of the request that makes the post
};

const std::vector<Service> services{
    {PublisherKind::publora, "/api/v1", "tiktok-123", Platform::tiktok, {}, "/api/v1/create-post"},
    {PublisherKind::uploadpost, "/api", "alice|tiktok", Platform::tiktok, {}, "/api/upload"},
    {PublisherKind::postiz,
     "/public/v1",
     "42|tiktok",
     Platform::tiktok,
     {{"/public/v1/upload", R"({"id":"up-1","path":"https://cdn.example/up-1.mp4"})"}},
     "/public/v1/posts"},
};

class SendOutcome : public ServiceStub {
protected:
    ScheduleFile shown;
    std::unique_ptr<ScheduleSender> sender;

    std::shared_ptr<Publisher> client(const Service& service) {
        const QString key = QStringLiteral("test-key");
        const QUrl url = base(service.base);
        switch (service.kind) {
        case PublisherKind::publora: return std::make_shared<PubloraClient>(key, url, environment());
        case PublisherKind::uploadpost: return std::make_shared<UploadPostClient>(key, url, environment());
        case PublisherKind::postiz: return std::make_shared<PostizClient>(key, url, environment());
        case PublisherKind::postbridge: break;
        }
        return nullptr;
    }

    // One draft of clip c01 for the service's account, a day ahead, sent
    // through the thread pool as the application sends.
    void prepare(const Service& service) {
        ScheduledPost draft = post("p1", "c01", service.accountId.c_str(), service.platform);
        draft.provider = rawValue(service.kind).toStdString();
        draft.at = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()) +
                   std::chrono::hours(24);
        shown.posts = {draft};
        ScheduleSender::Effects effects;
        effects.schedule = [this] { return shown; };
        effects.save = [this](const ScheduleFile& schedule) {
            shown = schedule;
            return true;
        };
        effects.renderMissing = [](const QStringList&, std::function<void(int, int)>, std::function<void()> done) {
            done();
        };
        effects.renderFile = [this](const QString&) -> std::optional<QString> { return clip(); };
        effects.service = [kind = service.kind]() -> std::optional<PublisherKind> { return kind; };
        effects.publisher = [publisher = client(service)](PublisherKind, QObject* context,
                                                          std::function<void(std::shared_ptr<Publisher>)> done) {
            QMetaObject::invokeMethod(context, [done, publisher] { done(publisher); }, Qt::QueuedConnection);
        };
        effects.now = [] { return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()); };
        sender = std::make_unique<ScheduleSender>(effects);
    }

    ScheduleSender::Accounts accounts(const Service& service) const {
        return std::vector<PublisherAccount>{{QString::fromStdString(service.accountId), service.platform, "@alice",
                                              true, std::nullopt}};
    }

    int count(const std::string& path) const {
        const auto routes = server.routes();
        return int(std::count(routes.begin(), routes.end(), "POST " + path));
    }

    const ScheduledPost& only() const { return shown.posts.front(); }
};

} // namespace

// The line drops once the request that makes the post has gone out: on every
// service the post stays uploading and says to check the service, and the
// next press finds nothing to send, so the service gets that request once.
TEST_F(SendOutcome, ALostAnswerToACreatingRequestIsKeptUnknownAndNeverSentAgain) {
    for (const Service& service : services) {
        const std::string label = rawValue(service.kind).toStdString();
        server.clear();
        for (const auto& [path, json] : service.before) server.queueJson("POST", path, 200, json);
        server.queue("POST", service.creates, LoopbackHttpServer::Reply::dropped());
        // What a resend would get.
        server.queueJson("POST", service.creates, 200, R"({"postGroupId":"g","job_id":"j"})");
        prepare(service);

        sender->scheduleTapped(accounts(service));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sender->sending(); }, 20000)) << label;
        EXPECT_EQ(only().state, State::uploading) << label;
        EXPECT_EQ(only().error, SendRules::unknownUploadText(displayName(service.kind)).toStdString()) << label;
        EXPECT_EQ(SendRules::firstProblem(shown), SendRules::unknownUploadText(displayName(service.kind))) << label;

        sender->scheduleTapped(accounts(service));
        EXPECT_FALSE(sender->sending()) << label;
        EXPECT_EQ(sender->message(), SendRules::nothingPending) << label;
        QTest::qWait(100);
        EXPECT_EQ(count(service.creates), 1) << label;
    }
}

// A lost answer is told in the service's name, never the address's host, and
// the publish says its outcome is unknown; one that never connected is not.
TEST_F(SendOutcome, ALostAnswerNamesTheServiceAndARefusedConnectionIsKnown) {
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1","path":"https://cdn.example/up-1.mp4"})");
    server.queue("POST", "/public/v1/posts", LoopbackHttpServer::Reply::dropped());
    PublishRequest request;
    request.clipFile = clip();
    request.accounts = {{"42|tiktok", Platform::tiktok, "@alice", true, std::nullopt}};
    request.at = at();
    const auto lost = PostizClient("k", base("/public/v1"), environment()).publish(request);
    EXPECT_TRUE(lost.outcomeUnknown);
    EXPECT_EQ(lost.error, "The connection to Postiz closed before it answered, so it isn't known whether it got the "
                          "request.");

    // A port nothing listens on: the request never left.
    const QUrl closed(QStringLiteral("http://127.0.0.1:9/api"));
    const auto refused = UploadPostClient("k", closed, environment()).publish(request);
    EXPECT_FALSE(refused.outcomeUnknown);
    EXPECT_EQ(refused.error, "Upload-Post couldn't be reached. Check your connection and try again.");
}

// Quitting while the service holds the request that makes the post open: the
// call ends at once instead of keeping the application alive, and the post
// reads unknown rather than failed.
TEST_F(SendOutcome, AQuitEndsACallHeldOpenAndLeavesThePostUnknown) {
    const Service& postiz = services[2];
    auto held = LoopbackHttpServer::Reply::with(200, R"([{"integration":"42","postId":"p-1"}])");
    held.gate = std::make_shared<std::atomic<bool>>(false);
    struct Open {
        std::shared_ptr<std::atomic<bool>> gate;
        ~Open() { *gate = true; }
    } open{held.gate};
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1","path":"https://cdn.example/up-1.mp4"})");
    server.queue("POST", "/public/v1/posts", held);
    prepare(postiz);
    const int runningBefore = SendsRunning::instance().count();

    sender->scheduleTapped(accounts(postiz));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("/public/v1/posts") == 1; }, 20000));
    EXPECT_EQ(SendsRunning::instance().count(), runningBefore + 1);

    sender->stopAtQuit();
    EXPECT_FALSE(sender->sending());
    EXPECT_EQ(SendsRunning::instance().count(), runningBefore);
    EXPECT_EQ(only().state, State::uploading);
    EXPECT_EQ(only().error, "Upload state unknown: check Postiz before sending again.");
    // The worker is free again well before the service would answer.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(3000));
    QTest::qWait(50);
    EXPECT_EQ(only().error, "Upload state unknown: check Postiz before sending again.");
    EXPECT_TRUE(scratchFiles().isEmpty());
}
