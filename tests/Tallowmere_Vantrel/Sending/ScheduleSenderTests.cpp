// The send flow against a schedule held in memory, a scripted publisher and a
// clock that stands still: what is sent, in which order, what each post ends
// as, and how write failures and cut-off uploads are handled.

#include "SendingFixtures.h"
#include "Sending/ScheduleSender.h"
#include "Sending/SendRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Answers each publish with the next scripted answer; by default every
// account of the request gets a receipt "<clip file>#<account>".
class SenderPublisher : public Publisher {
public:
    using Answer = std::function<PublishResult(const PublishRequest&)>;
    PublisherKind kind() const override { return PublisherKind::uploadpost; }
    // Each call adds one to listings, so a test can check how many times the sender read the
    // account list from the service itself.
    std::vector<PublisherAccount> accounts(std::stop_token) const override {
        ++listings;
        return listed;
    }
    // Every request is recorded before it is answered. The scripted answers are used in order;
    // once none are left, each call falls back to everyone().
    PublishResult publish(const PublishRequest& request, std::stop_token) const override {
        requests.push_back(request);
        if (answers.empty()) return everyone(request);
        // The answer is copied before pop_front() because popping destroys the element that
        // front() refers to.
        const Answer answer = answers.front();
        answers.pop_front();
        return answer(request);
    }
    PublishStatus status(const QString&, std::stop_token) const override { return PublishStatus::waiting(); }

    // The receipt id is "<clip file>#<account id>". For example, bob on c10 gets
    // "/episode/renders/c10.mp4#bob", as the first test expects. The third field stays empty here,
    // but a scripted "m-3" in that slot shows up as the post's mediaId.
    static PublishResult everyone(const PublishRequest& request) {
        PublishResult result;
        for (const auto& account : request.accounts)
            result.receipts.push_back({account.id, request.clipFile + "#" + account.id, std::nullopt});
        return result;
    }

    // These are mutable because publish() and accounts() are const overrides that still have to
    // record what they saw.
    mutable std::vector<PublishRequest> requests;
    mutable std::deque<Answer> answers;
    std::vector<PublisherAccount> listed;
    mutable int listings = 0;
};

// The sender's world: schedule.json and the controller's copy, renders, the
// service and a publish queue the test lets through one call at a time.
struct Desk {
    // stored is what reached schedule.json, and shown is the controller's copy. A save that fails
    // still updates shown, so the two can differ.
    ScheduleFile stored;
    ScheduleFile shown;
    std::vector<ScheduleFile> saves;
    // Each save that succeeds uses up one write. Once writesLeft is 0, save() returns false and
    // leaves stored as it was. For example, with 1, the first save lands and every later one
    // fails.
    int writesLeft = 1000; // saves that still reach the file
    std::set<QString> rendered;
    QStringList renderAsked;
    // Each pair is replayed as progress(finished, total) before done(), all within the
    // renderMissing call.
    std::vector<std::pair<int, int>> renderPasses;
    std::optional<PublisherKind> service = PublisherKind::uploadpost;
    std::shared_ptr<SenderPublisher> publisher = std::make_shared<SenderPublisher>();
    bool keyStored = true;
    // The key is handed over only when the test calls the waiter.
    bool holdKey = false;
    // While holdKey is set, the publisher answer is parked here, and the send waits until a test
    // calls it.
    std::vector<std::function<void()>> keyWaiters;
    // Queued publish jobs. Each one runs the work and then hands its result to the sender's
    // callback. Nothing runs until finishPublishing(), so tests can look at the state in the
    // middle of a send.
    std::deque<std::function<void()>> publishing;
    // Keeps each non-empty progress text once per run of equal values, so a test can read the
    // first and last texts shown.
    std::vector<QString> progressSeen;
    std::unique_ptr<ScheduleSender> sender;

    explicit Desk(std::vector<ScheduledPost> posts) {
        stored.posts = std::move(posts);
        shown = stored;
        ScheduleSender::Effects effects;
        // The sender reads the schedule through shown. Posts a test adds to shown partway through
        // a send are therefore seen at the next clip's turn.
        effects.schedule = [this] { return shown; };
        effects.save = [this](const ScheduleFile& schedule) {
            shown = schedule;
            saves.push_back(schedule);
            if (writesLeft <= 0) return false;
            --writesLeft;
            stored = schedule;
            return true;
        };
        // Rendering is simulated synchronously. The ids asked for are recorded, but nothing gets
        // added to rendered.
        effects.renderMissing = [this](const QStringList& ids, std::function<void(int, int)> progress,
                                       std::function<void()> done) {
            renderAsked = ids;
            for (const auto& [finished, total] : renderPasses) progress(finished, total);
            done();
        };
        // Only ids in rendered have a file. A nullopt here is what turns a post into the "didn't
        // render" failure.
        effects.renderFile = [this](const QString& id) -> std::optional<QString> {
            if (!rendered.count(id)) return std::nullopt;
            return "/episode/renders/" + id + ".mp4";
        };
        effects.service = [this] { return service; };
        // When keyStored is false, the sender receives a null publisher, which stands for a key
        // that is missing.
        effects.publisher = [this](PublisherKind, QObject*, std::function<void(std::shared_ptr<Publisher>)> done) {
            auto answer = [this, done] { done(keyStored ? publisher : nullptr); };
            if (holdKey)
                keyWaiters.push_back(answer);
            else
                answer();
        };
        // The clock stands still at minutesAhead(0), so a post at minutesAhead(2) is the "too
        // soon" case.
        effects.now = [] { return minutesAhead(0); };
        effects.runPublish = [this](QObject*, std::function<PublishResult()> work,
                                    std::function<void(PublishResult)> done) {
            publishing.push_back([work, done] { done(work()); });
        };
        sender = std::make_unique<ScheduleSender>(effects);
        // Progress texts are sampled at each changed signal, skipping empty texts and consecutive
        // repeats.
        QObject::connect(sender.get(), &ScheduleSender::changed, [this] {
            if (sender->sendProgress().isEmpty()) return;
            if (progressSeen.empty() || progressSeen.back() != sender->sendProgress())
                progressSeen.push_back(sender->sendProgress());
        });
    }
    // Lets every publish call through, one after another, as they come.
    void finishPublishing() {
        // The job is popped before it runs because its done callback may queue the next clip's
        // publish. The loop then picks that job up too, so one call drains the whole send.
        while (!publishing.empty()) {
            auto next = publishing.front();
            publishing.pop_front();
            next();
        }
    }
    // Looks the post up in what reached the file, not in the controller's copy.
    const ScheduledPost& stored_(const std::string& id) const { return *findPost(stored, id); }
    std::vector<QString> requestedFiles() const {
        std::vector<QString> files;
        for (const auto& request : publisher->requests) files.push_back(request.clipFile);
        return files;
    }
};

// All three accounts are healthy. Tests pick them by index: 0 is amy, 1 is bob, 2 is yt.
const std::vector<PublisherAccount> accounts{{"amy", Platform::tiktok, "@amy", true, std::nullopt},
                                             {"bob", Platform::x, "@bob", true, std::nullopt},
                                             {"yt", Platform::youtube, "Channel", true, std::nullopt}};

} // namespace

// Post "done" is already scheduled and is left out. The clips c9 and c10 are pending, and c10
// holds two posts.
TEST(ScheduleSender, SendsEachPendingClipOnceInTextOrderAndRecordsItsReceipts) {
    Desk desk({post("9a", "c9", "amy", Platform::tiktok), post("10a", "c10", "amy", Platform::tiktok),
               post("10b", "c10", "bob", Platform::x), post("done", "c3", "amy", Platform::tiktok, State::scheduled)});
    desk.rendered = {"c9", "c10"};

    desk.sender->scheduleTapped(accounts);
    EXPECT_TRUE(desk.sender->sending());
    // Clip ids are ordered as text, so "c10" comes before "c9" even though 9a is listed first in
    // the schedule.
    EXPECT_EQ(desk.renderAsked, (QStringList{"c10", "c9"}));
    // The first clip is marked and saved before its upload returns.
    EXPECT_EQ(desk.stored_("10a").state, State::uploading);
    EXPECT_EQ(desk.stored_("9a").state, State::draft);
    EXPECT_EQ(desk.sender->sendProgress(), "Uploading clip 1 of 2…");

    desk.finishPublishing();
    EXPECT_FALSE(desk.sender->sending());
    EXPECT_EQ(desk.requestedFiles(), (std::vector<QString>{"/episode/renders/c10.mp4", "/episode/renders/c9.mp4"}));
    const auto& first = desk.publisher->requests.front();
    // Posts 10a and 10b share clip c10, so a single request carries both of their accounts.
    EXPECT_EQ(first.accounts, (std::vector<PublisherAccount>{accounts[0], accounts[1]}));
    EXPECT_EQ(first.at.toMSecsSinceEpoch(),
              std::chrono::duration_cast<std::chrono::milliseconds>(minutesAhead(60).time_since_epoch()).count());
    for (const char* id : {"9a", "10a", "10b"}) {
        EXPECT_EQ(desk.stored_(id).state, State::scheduled) << id;
        EXPECT_EQ(desk.stored_(id).error, std::nullopt) << id;
    }
    EXPECT_EQ(desk.stored_("10b").providerPostId, "/episode/renders/c10.mp4#bob");
    // The settled post keeps the receipt it already had, which shows it was not resent.
    EXPECT_EQ(desk.stored_("done").providerPostId, "job-done");
    EXPECT_EQ(desk.progressSeen.back(), "Uploading clip 2 of 2…");
    EXPECT_EQ(desk.sender->message(), std::nullopt);
}

TEST(ScheduleSender, AResendTakesOnlyDraftAndFailedPostsAndTheirAccounts) {
    // Only b is failed. a is scheduled and y is posted, so neither is taken, and the one request
    // goes to bob alone.
    Desk desk({post("a", "c1", "amy", Platform::tiktok, State::scheduled), post("b", "c1", "bob", Platform::x, State::failed),
               post("y", "c1", "yt", Platform::youtube, State::posted)});
    desk.rendered = {"c1"};
    const ScheduledPost settled = desk.stored_("a");

    desk.sender->scheduleTapped(accounts);
    // A post that is not being sent must not be marked uploading, not even for a moment.
    EXPECT_EQ(desk.stored_("a"), settled); // never marked uploading
    desk.finishPublishing();

    ASSERT_EQ(desk.publisher->requests.size(), 1u);
    EXPECT_EQ(desk.publisher->requests[0].accounts, (std::vector<PublisherAccount>{accounts[1]}));
    EXPECT_EQ(desk.publisher->requests[0].text.size(), 1u);
    EXPECT_EQ(desk.stored_("a"), settled);
    EXPECT_EQ(desk.stored_("b").state, State::scheduled);
    EXPECT_EQ(desk.stored_("y").state, State::posted);
}

TEST(ScheduleSender, EachClipEndsOnItsOwnAndTheNextOneStillGoes) {
    // c1 has no render, c2 is too soon, c3 stops part-way, c4's call throws, c5 goes through.
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c2", "amy", Platform::tiktok),
               post("3a", "c3", "amy", Platform::tiktok), post("3b", "c3", "bob", Platform::x),
               post("4", "c4", "amy", Platform::tiktok), post("5", "c5", "amy", Platform::tiktok)});
    desk.rendered = {"c2", "c3", "c4", "c5"};
    for (auto& each : desk.shown.posts)
        if (each.clipId == "c2") each.at = minutesAhead(2);
    // The first answer goes to c3, because c1 and c2 fail before any publish. It returns a receipt
    // for amy only, plus an error, so 3a is scheduled and 3b fails with that text. The second
    // answer, for c4, throws, and its message becomes post 4's error.
    desk.publisher->answers = {
        [](const PublishRequest&) {
            return PublishResult{{{"amy", "p-3", "m-3"}}, "Upload-Post couldn't be reached.", false};
        },
        [](const PublishRequest&) -> PublishResult { throw PublisherError("Upload-Post refused the video."); },
    };
    // The pass (0, 1) is what shows as "Rendering clip 1 of 1…", so the clip number is finished +
    // 1.
    desk.renderPasses = {{0, 1}, {1, 1}};

    desk.sender->scheduleTapped(accounts);
    desk.finishPublishing();

    EXPECT_EQ(desk.progressSeen.front(), "Rendering clip 1 of 1…");
    EXPECT_EQ(desk.requestedFiles(), (std::vector<QString>{"/episode/renders/c3.mp4", "/episode/renders/c4.mp4",
                                                           "/episode/renders/c5.mp4"}));
    const struct {
        const char* id;
        State state;
        std::optional<std::string> error;
    } outcomes[] = {
        {"1", State::failed, "This clip didn't render. Open it to see why."},
        {"2", State::failed, "Pick a time at least a few minutes from now."},
        {"3a", State::scheduled, std::nullopt},
        {"3b", State::failed, "Upload-Post couldn't be reached."},
        {"4", State::failed, "Upload-Post refused the video."},
        {"5", State::scheduled, std::nullopt},
    };
    for (const auto& [id, state, error] : outcomes) {
        EXPECT_EQ(desk.stored_(id).state, state) << id;
        EXPECT_EQ(desk.stored_(id).error, error) << id;
    }
    EXPECT_EQ(desk.stored_("3a").mediaId, "m-3");
    // Failed clips stay pending for the next press; the bar counts them again.
    EXPECT_EQ(SendRules::pendingClipIds(desk.stored), (QStringList{"c1", "c2", "c3", "c4"}));
    EXPECT_FALSE(desk.sender->sending());
}

TEST(ScheduleSender, TheNumberInTheProgressLineCountsTheClipsOfThisSend) {
    // c1 has no render but still counts toward the total. The first upload is therefore clip 2 of
    // 3, and the text stays after the send ends.
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c2", "amy", Platform::tiktok),
               post("3", "c3", "amy", Platform::tiktok)});
    desk.rendered = {"c2", "c3"};
    desk.sender->scheduleTapped(accounts);
    EXPECT_EQ(desk.sender->sendProgress(), "Uploading clip 2 of 3…");
    desk.finishPublishing();
    EXPECT_EQ(desk.sender->sendProgress(), "Uploading clip 3 of 3…"); // kept after the send
}

// Pressed before the tab's account list has come: the send asks the service
// itself, once, instead of finding no account for any post.
TEST(ScheduleSender, BeforeTheTabHasItsAccountsTheSendReadsThemItself) {
    // With no accounts passed in, one listing serves both clips. The unhealthy bob is dropped from
    // c1's request, so post 2 fails for lack of a receipt, while c2 still goes out.
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c1", "bob", Platform::x),
               post("3", "c2", "amy", Platform::tiktok)});
    desk.rendered = {"c1", "c2"};
    desk.publisher->listed = accounts;
    desk.publisher->listed[1].healthy = false; // bob can't be posted to now

    desk.sender->scheduleTapped(std::nullopt);
    desk.finishPublishing();
    EXPECT_EQ(desk.publisher->listings, 1);
    ASSERT_EQ(desk.publisher->requests.size(), 2u);
    EXPECT_EQ(desk.publisher->requests[0].accounts, (std::vector<PublisherAccount>{accounts[0]}));
    EXPECT_EQ(desk.stored_("1").state, State::scheduled);
    EXPECT_EQ(desk.stored_("2").state, State::failed);
    EXPECT_EQ(desk.stored_("2").error, "Upload-Post didn't schedule this account.");
    EXPECT_EQ(desk.stored_("3").state, State::scheduled);
}

// The key arrives from the keyring later; a press meanwhile starts nothing more.
TEST(ScheduleSender, ASendCountsAsRunningWhileItsKeyIsRead) {
    Desk desk({post("1", "c1", "amy", Platform::tiktok)});
    desk.rendered = {"c1"};
    desk.holdKey = true;
    desk.sender->scheduleTapped(accounts);
    EXPECT_TRUE(desk.sender->sending());
    desk.sender->scheduleTapped(accounts);
    ASSERT_EQ(desk.keyWaiters.size(), 1u);
    desk.keyWaiters.front()();
    desk.finishPublishing();
    EXPECT_FALSE(desk.sender->sending());
    EXPECT_EQ(desk.publisher->requests.size(), 1u);
}

TEST(ScheduleSender, TheButtonDoesNothingWhileSendingAndSaysWhenNothingWaits) {
    // A second press and a direct send() both come while the first send is running. Only one
    // publish job is queued.
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c2", "amy", Platform::tiktok, State::scheduled)});
    desk.rendered = {"c1"};
    desk.sender->scheduleTapped(accounts);
    desk.sender->scheduleTapped(accounts);
    desk.sender->send(accounts);
    EXPECT_EQ(desk.publishing.size(), 1u);
    desk.finishPublishing();
    EXPECT_EQ(desk.publisher->requests.size(), 1u);

    // Everything is scheduled now.
    desk.sender->scheduleTapped(accounts);
    EXPECT_EQ(desk.sender->message(), "Drag a clip onto the calendar first, or use Fill week.");
    EXPECT_FALSE(desk.sender->sending());
    EXPECT_EQ(desk.publisher->requests.size(), 1u);
}

// The same run is done once with no service and once with no stored key. In both cases the older
// notice is cleared, and nothing is saved, rendered or sent.
TEST(ScheduleSender, WithoutAServiceOrItsKeyOnlyTheNoticeGoes) {
    for (const bool noService : {true, false}) {
        Desk desk({post("1", "c1", "amy", Platform::tiktok)});
        desk.rendered = {"c1"};
        desk.sender->setMessage(QStringLiteral("an older notice"));
        if (noService)
            desk.service.reset();
        else
            desk.keyStored = false;
        desk.sender->scheduleTapped(accounts);
        EXPECT_EQ(desk.sender->message(), std::nullopt);
        EXPECT_FALSE(desk.sender->sending());
        EXPECT_TRUE(desk.saves.empty());
        EXPECT_TRUE(desk.renderAsked.isEmpty());
    }
}

// The uploading mark of c1 uses up the single write. The save of its outcome fails, and that
// failure stops the send before c2.
TEST(ScheduleSender, AnOutcomeThatCantBeWrittenStopsTheSendAndSaysSo) {
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c2", "amy", Platform::tiktok)});
    desk.rendered = {"c1", "c2"};
    desk.writesLeft = 1; // the uploading mark of c1 reaches the file, its receipts don't

    desk.sender->scheduleTapped(accounts);
    desk.finishPublishing();

    EXPECT_FALSE(desk.sender->sending());
    ASSERT_TRUE(desk.sender->message());
    EXPECT_TRUE(desk.sender->message()->contains("schedule.json couldn't be written")) << desk.sender->message()->toStdString();
    EXPECT_EQ(desk.publisher->requests.size(), 1u); // c2 is not sent
    // The controller's copy holds the outcome, for the next save to write.
    EXPECT_EQ(findPost(desk.shown, "1")->state, State::scheduled);
    EXPECT_EQ(findPost(desk.shown, "2")->state, State::draft);
}

// With no writes left, even the uploading mark fails, so nothing is queued. The test expects shown
// to be back at draft, even though the failed save had already copied the uploading mark into it.
TEST(ScheduleSender, NothingIsUploadedWhoseStartCantBeWritten) {
    Desk desk({post("1", "c1", "amy", Platform::tiktok)});
    desk.rendered = {"c1"};
    desk.writesLeft = 0;

    desk.sender->scheduleTapped(accounts);
    EXPECT_TRUE(desk.publishing.empty());
    EXPECT_TRUE(desk.publisher->requests.empty());
    EXPECT_FALSE(desk.sender->sending());
    ASSERT_TRUE(desk.sender->message());
    EXPECT_EQ(findPost(desk.shown, "1")->state, State::draft);
}

// cut is uploading with no provider id and is marked unknown. taken already has job-7. Neither is
// sent on either of the two presses; only c2 goes, once. The second press then finds nothing
// pending.
TEST(ScheduleSender, AnUploadCutOffEarlierIsNeverSentAgainUnasked) {
    auto cut = post("cut", "c1", "amy", Platform::tiktok, State::uploading);
    auto taken = post("taken", "c1", "bob", Platform::x, State::uploading);
    taken.providerPostId = "job-7";
    Desk desk({cut, taken, post("2", "c2", "amy", Platform::tiktok)});
    desk.rendered = {"c1", "c2"};

    for (int press = 0; press < 2; ++press) {
        desk.sender->scheduleTapped(accounts);
        desk.finishPublishing();
    }
    EXPECT_EQ(desk.stored_("cut").state, State::uploading);
    EXPECT_EQ(desk.stored_("cut").error, "Upload state unknown: check Upload-Post before sending again.");
    EXPECT_EQ(desk.stored_("taken").state, State::uploading);
    EXPECT_EQ(desk.requestedFiles(), (std::vector<QString>{"/episode/renders/c2.mp4"}));
    EXPECT_EQ(desk.sender->message(), "Drag a clip onto the calendar first, or use Fill week.");
}

// The accounts for a clip are gathered when that clip's turn comes, not when the button is
// pressed. So bob, added while c1 uploads, rides along with c2.
TEST(ScheduleSender, APostAddedBeforeItsClipsTurnGoesWithIt) {
    Desk desk({post("1", "c1", "amy", Platform::tiktok), post("2", "c2", "amy", Platform::tiktok)});
    desk.rendered = {"c1", "c2"};
    desk.sender->scheduleTapped(accounts);
    // While c1 uploads, the user ticks bob for c2.
    desk.shown.posts.push_back(post("2b", "c2", "bob", Platform::x));
    desk.finishPublishing();
    EXPECT_EQ(desk.publisher->requests.back().accounts, (std::vector<PublisherAccount>{accounts[0], accounts[1]}));
    EXPECT_EQ(desk.stored_("2b").state, State::scheduled);
}
