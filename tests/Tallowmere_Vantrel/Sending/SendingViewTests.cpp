// The send bar and the slot editor on screen, and a whole send of a generated
// episode: its clip rendered by the stand-in engine, uploaded by the real
// Upload-Post client to a loopback stand-in of the service, the receipts in
// schedule.json.

#include "../EpisodeFixtures.h"
#include "../HeldKeyStore.h"
#include "../PipelineFixtures.h"
#include "../PublishingFixtures.h"
#include "../ShownItems.h"
#include "KeptGrab.h"

#include "MainWindowLoader.h"
#include "Pipeline/EpisodeController.h"
#include "Schedule/ScheduleTabModel.h"
#include "Project/ProjectFolder.h"
#include "Publishing/KeyStore.h"
#include "Publishing/PublisherFactory.h"
#include "Render/RenderInputs.h"
#include "Sending/ScheduleSender.h"
#include "Sending/SendRules.h"
#include "Sending/SendsRunning.h"
#include "Sending/SlotEditorModel.h"
#include "SendingFixtures.h"

#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QThreadPool>
#include <QTimer>
#include <QSignalSpy>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "WindowInput.h"

using namespace vantrel;
using vantrel::test::qpath;
using vantrel::test::State;
namespace fs = std::filesystem;

namespace {

// One component alone in a window.
struct ComponentWindow {
    // The engine is declared before the view, so the view, which is built on it, is destroyed
    // first.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    // Loads one QML file from the sending folder, with its properties set before the source so the
    // root object is created with them. A load that isn't Ready fails the test and prints the
    // first QML error.
    ComponentWindow(const QString& file, const QVariantMap& properties, QSize size) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        // The root object follows the window's size, so the size given here is the component's
        // size.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setColor(QColor("#0E0E11"));
        view->resize(size);
        view->setInitialProperties(properties);
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/sending/") + file));
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Lets the first layout and bindings run before any check reads the items.
        settle();
    }
    QQuickItem* root() const { return view->rootObject(); }
    // A missing item reads as "<not shown>", so a failed check names it instead of dereferencing
    // null.
    QString text(const QString& name) const {
        QQuickItem* item = test::firstShownItem(root(), name);
        return item ? item->property("text").toString() : QStringLiteral("<not shown>");
    }
    // Runs queued events, then waits 60 ms more, so bindings and repaints caught up by a property
    // change or click are done before the next check.
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(60);
    }
    void click(QQuickItem* item) {
        // ASSERT_NE stops this helper on a null item; the calling test carries on after it.
        ASSERT_NE(item, nullptr);
        // The item's centre is mapped to scene coordinates because mouseClick takes positions
        // within the window.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
};

// A generated episode: a real source video, its transcript and one clip, c01,
// not rendered yet; the stand-in engine's render puts a current render in place.
struct SendingEpisode {
    test::ModelPlace place;
    // Declared after place, so the model is made from an existing place.
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";
    EpisodeController* controller = nullptr;

    // Writes a whole episode to disk: episode data with the transcribe and plan steps done, a
    // 30-second source video, a transcript, a plan with clip c01, and the given posts in
    // schedule.json.
    explicit SendingEpisode(const std::vector<ScheduledPost>& posts) {
        test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        fs::copy_file(test::media("video-30.mp4"), path / "source.mp4");
        VantrelJSON::write(test::timedTranscript(6), path / "transcript.json");
        ClipPlan plan;
        plan.preset = "bold";
        Clip clip;
        clip.id = "c01";
        clip.start = 0.0;
        // The clip lasts 2.4 s, which the slot editor shows as "0:02".
        clip.end = 2.4;
        // Hook and title keep their tags so the views can be checked to show them as literal text.
        clip.hook = "Rent is a <i>trap</i>";
        clip.title = "Why rent <b>keeps</b> rising";
        plan.clips = {clip};
        VantrelJSON::write(plan, path / "clips.json");
        ScheduleFile schedule;
        schedule.posts = posts;
        VantrelJSON::write(schedule, path / "schedule.json");
    }
    EpisodeController& open() {
        // The controller reads the transcript after opening. Checks must wait for that, or they
        // would race it.
        controller = model->controller(qpath(path));
        EXPECT_TRUE(test::waitFor([&] { return !controller->isReadingTranscript(); }));
        return *controller;
    }
    // The engine's render as the stand-in does it: the source as the clip's
    // render and a manifest entry made from the clip's inputs as stored.
    void renderOnRequest() {
        const ProjectFolder folder(path);
        RenderManifest manifest;
        manifest.clips["c01"].clipId = "c01";
        manifest.clips["c01"].fingerprint = RenderInputs::load(folder, "c01").fingerprint();
        VantrelJSON::write(manifest, path / "ready-manifest.json");
        test::writeScenario(path, "render",
                            "sleep 0.2; mkdir -p \"$2/renders\"; cp \"$2/source.mp4\" \"" + folder.renderFile("c01").string() +
                                "\"; cp \"$2/ready-manifest.json\" \"" + folder.renderManifestFile().string() + "\"");
    }
    // Reads schedule.json from disk, so checks see what was saved rather than what the controller
    // holds.
    ScheduleFile stored() const { return VantrelJSON::read<ScheduleFile>(path / "schedule.json"); }
};

// The YouTube name keeps its tags to check that the account list shows it as literal text.
const std::vector<PublisherAccount> sendingAccounts{{"alice|tiktok", Platform::tiktok, "@alice", true, std::nullopt},
                                             {"alice|x", Platform::x, "@alice_x", true, std::nullopt},
                                             {"alice|youtube", Platform::youtube, "Alice <b>TV</b>", true, std::nullopt}};

// Unlike the fixture's fixed time, this counts from the real clock, so 60 minutes or a day ahead
// is far enough ahead when the send runs. The cast matches Date's precision.
ScheduledPost postAt(const std::string& id, const std::string& account, Platform platform, State state, int minutes) {
    ScheduledPost made = test::post(id, "c01", account, platform, state);
    made.at = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()) + std::chrono::minutes(minutes);
    return made;
}

} // namespace

TEST(SendBarView, ShowsWhatTheNextSendCoversOrTheRunningSend) {
    // The bar starts idle with 3 pending clips on 1 account.
    ComponentWindow bar(QStringLiteral("SendBar.qml"),
                        {{"pendingCount", 3}, {"accountCount", 1}, {"zone", "Europe/Berlin"}}, QSize(900, 56));
    // Counts scheduleClicked to prove, at the end, that a press while sending is still reported.
    QSignalSpy presses(bar.root(), SIGNAL(scheduleClicked()));
    EXPECT_EQ(bar.text("sendStatus"), "3 clips on 1 account · times in Europe/Berlin");
    EXPECT_EQ(bar.text("sendButtonText"), "Schedule 3 clips");
    EXPECT_NE(test::firstShownItem(bar.root(), "sendSymbol"), nullptr);
    EXPECT_EQ(test::firstShownItem(bar.root(), "sendSpinner"), nullptr);
    EXPECT_EQ(test::firstShownItem(bar.root(), "accountError"), nullptr);
    test::keepGrab(bar.view.get(), "send-bar.png");

    // While sending, the status line shows the progress text in place of the summary, and the
    // button follows the lowered pending count.
    bar.root()->setProperty("sending", true);
    bar.root()->setProperty("sendProgress", "Uploading clip 1 of 3…");
    bar.root()->setProperty("pendingCount", 2);
    const QString refusal = "Upload-Post refused the key: check it in Integrations. <b>not bold</b>";
    bar.root()->setProperty("accountError", refusal);
    bar.settle();
    EXPECT_EQ(bar.text("sendStatus"), "Uploading clip 1 of 3…");
    EXPECT_EQ(test::firstShownItem(bar.root(), "sendStatus")->property("color").value<QColor>(), QColor("#FF8F6B"));
    EXPECT_EQ(bar.text("sendButtonText"), "Schedule 2 clips");
    EXPECT_NE(test::firstShownItem(bar.root(), "sendSpinner"), nullptr);
    EXPECT_EQ(test::firstShownItem(bar.root(), "sendSymbol"), nullptr);
    EXPECT_EQ(bar.text("accountError"), refusal);
    // The error is shown as plain text, so the "<b>" in the refusal stays literal.
    EXPECT_EQ(test::firstShownItem(bar.root(), "accountError")->property("textFormat").toInt(), int(Qt::PlainText));
    test::keepGrab(bar.view.get(), "send-bar-sending.png");

    // Never disabled: a press while sending still reaches the owner, who ignores it.
    bar.click(test::firstShownItem(bar.root(), "sendButton"));
    // The press is counted even though a send is running, because the button is never disabled.
    EXPECT_EQ(presses.count(), 1);
}

TEST(SlotEditorView, EditsEveryPostOfTheClipAtOnceAndKeepsThoseAtTheServiceAsTheyAre) {
    auto failedX = postAt("x", "alice|x", Platform::x, State::failed, 24 * 60);
    failedX.error = "X refused the <b>caption</b>.";
    SendingEpisode episode({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 24 * 60), failedX});
    EpisodeController& controller = episode.open();
    episode.model->setDefaultPublisher(PublisherKind::uploadpost);

    SlotEditorModel editor;
    editor.setController(&controller);
    editor.setClipId("c01");
    editor.setAccounts(sendingAccounts);
    int made = 0;
    // Ids come out as NEW-1, NEW-2…, so the test can find the post it adds.
    editor.setIdMaker([&made] { return QStringLiteral("NEW-%1").arg(++made); });
    // The editor alone has no owner to switch tabs, so its tab choice is wired straight back into
    // it.
    QObject::connect(&editor, &SlotEditorModel::platformTabChosen, &editor, &SlotEditorModel::setPlatformTab);
    ComponentWindow panel(QStringLiteral("SlotEditor.qml"), {{"editor", QVariant::fromValue<QObject*>(&editor)}},
                          QSize(320, 620));

    EXPECT_EQ(panel.text("slotHeading"), "Why rent <b>keeps</b> rising");
    // "Clip 1" with 0:02 from the clip's 2.4 s. It says it renders when scheduled because no
    // render exists yet.
    EXPECT_EQ(panel.text("slotDetails"), "Clip 1 · 0:02 · Renders when you schedule");
    std::vector<bool> ticked;
    for (QQuickItem* box : test::shownItems(panel.root(), "accountBox")) ticked.push_back(box->property("checked").toBool());
    // The TikTok and X accounts have posts and are ticked; YouTube has none yet.
    EXPECT_EQ(ticked, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(test::shownTexts(panel.root(), "accountName"),
              (std::vector<QString>{"@alice", "@alice_x", "Alice <b>TV</b>"}));
    // The failed X post's error appears as literal text, tags included.
    EXPECT_EQ(panel.text("slotError"), "X refused the <b>caption</b>.");
    EXPECT_EQ(editor.currentPlatform(), "tiktok");
    // TikTok, the first platform, has no title field.
    EXPECT_EQ(test::firstShownItem(panel.root(), "slotTitle"), nullptr);
    test::keepGrab(panel.view.get(), "slot-editor.png");

    // Ticking YouTube adds a draft with the clip's title; the panel follows the saved file.
    panel.click(test::shownItems(panel.root(), "accountBox").at(2));
    const ScheduleFile afterTick = episode.stored();
    const ScheduledPost* added = test::findPost(afterTick, "NEW-1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->title, "Why rent <b>keeps</b> rising");
    EXPECT_EQ(added->caption, "Rent is a <i>trap</i>");
    EXPECT_EQ(added->provider, "uploadpost");
    // The new draft takes the time of the clip's existing posts.
    EXPECT_EQ(added->at, afterTick.posts.front().at);
    editor.choosePlatform("youtube");
    panel.settle();
    EXPECT_EQ(panel.text("slotTitle"), "Why rent <b>keeps</b> rising");

    // A caption edit on X turns the failed X post into a draft without its error.
    editor.choosePlatform("x");
    editor.setCaption("New words for X");
    panel.settle();
    const ScheduleFile afterEdit = episode.stored();
    const ScheduledPost* x = test::findPost(afterEdit, "x");
    EXPECT_EQ(x->caption, "New words for X");
    EXPECT_EQ(x->state, State::draft);
    EXPECT_EQ(test::firstShownItem(panel.root(), "slotError"), nullptr);
    // 15 is the length of "New words for X", counted against X's 280-character limit.
    EXPECT_EQ(editor.captionCount(), 15);
    EXPECT_EQ(editor.captionLimit(), 280);

    // Once at the service: day, accounts, texts and removal are locked.
    ScheduleFile sent = controller.schedule();
    for (auto& each : sent.posts) {
        each.state = State::scheduled;
        each.providerPostId = "job-" + each.id;
    }
    controller.saveSchedule(sent);
    panel.settle();
    EXPECT_FALSE(test::firstShownItem(panel.root(), "removeFromSchedule")->isEnabled());
    EXPECT_FALSE(test::firstShownItem(panel.root(), "slotTime")->isEnabled());
    EXPECT_FALSE(test::firstShownItem(panel.root(), "slotCaption")->isEnabled());
    EXPECT_FALSE(test::shownItems(panel.root(), "accountRow").front()->isEnabled());
    // A click on the disabled remove button does nothing: t, x and NEW-1 remain.
    panel.click(test::firstShownItem(panel.root(), "removeFromSchedule"));
    EXPECT_EQ(episode.stored().posts.size(), 3u);
    test::keepGrab(panel.view.get(), "slot-editor-scheduled.png");
}

// The draft and the failed post both go away, and with no posts left the panel hides its heading.
TEST(SlotEditorView, RemoveFromScheduleTakesTheDraftsAway) {
    SendingEpisode episode({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 60),
                             postAt("x", "alice|x", Platform::x, State::failed, 60)});
    EpisodeController& controller = episode.open();
    SlotEditorModel editor;
    editor.setController(&controller);
    editor.setClipId("c01");
    ComponentWindow panel(QStringLiteral("SlotEditor.qml"), {{"editor", QVariant::fromValue<QObject*>(&editor)}},
                          QSize(320, 520));
    panel.click(test::firstShownItem(panel.root(), "removeFromSchedule"));
    EXPECT_TRUE(episode.stored().posts.empty());
    EXPECT_FALSE(editor.hasPosts());
    EXPECT_EQ(test::firstShownItem(panel.root(), "slotHeading"), nullptr);
}

TEST(SlotEditorView, ANewTimeIsTheDayAtTheChosenHourInLocalTime) {
    SendingEpisode episode({postAt("t", "alice|tiktok", Platform::tiktok, State::failed, 60)});
    EpisodeController& controller = episode.open();
    SlotEditorModel editor;
    editor.setController(&controller);
    editor.setClipId("c01");
    // The chosen day and hour are read as local time.
    editor.pickSlotTime(2031, 3, 14, 9, 30);
    const ScheduleFile file = episode.stored();
    const ScheduledPost& stored = file.posts.front();
    // QDateTime built from milliseconds is in local time, so reading it back gives 9:30 on 14
    // March 2031 whatever the machine's time zone.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(stored.at.time_since_epoch()).count());
    EXPECT_EQ(at.date(), QDate(2031, 3, 14));
    EXPECT_EQ(at.time(), QTime(9, 30));
    // A new time turns the failed post back into a draft.
    EXPECT_EQ(stored.state, State::draft);
    EXPECT_EQ(editor.at(), at);
}

// "cut" has no provider id and "taken" has one, like an upload stopped before and after the
// service answered.
TEST(EpisodeOpening, AnUploadCutOffByAQuitStaysUnknownWhenTheEpisodeOpens) {
    auto cut = postAt("cut", "alice|tiktok", Platform::tiktok, State::uploading, 60);
    auto taken = postAt("taken", "alice|x", Platform::x, State::uploading, 60);
    taken.providerPostId = "job-1";
    SendingEpisode episode({cut, taken});
    EpisodeController& controller = episode.open();
    // Opening marks the unknown upload both in the controller and in the saved file; the post with
    // a provider id keeps no error.
    for (const ScheduleFile& schedule : {controller.schedule(), episode.stored()}) {
        EXPECT_EQ(schedule.posts[0].state, State::uploading);
        EXPECT_EQ(schedule.posts[0].error, "Upload state unknown: check Upload-Post before sending again.");
        EXPECT_EQ(schedule.posts[1].state, State::uploading);
        EXPECT_EQ(schedule.posts[1].error, std::nullopt);
    }
    // Neither clip is pending, so a send won't upload them again.
    EXPECT_TRUE(SendRules::pendingClipIds(controller.schedule()).isEmpty());
}

// The whole way: press the button, the clip renders, the real client uploads it
// to the stand-in service, and schedule.json holds the receipt.
TEST(SendingEndToEnd, ARenderedClipOfAGeneratedEpisodeIsScheduledAtTheService) {
    net::setLoopbackOnly(true);
    test::LoopbackHttpServer server;
    // One queued answer, so the upload gets job-77.
    server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-77"})");
    SendingEpisode episode({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 24 * 60),
                             postAt("x", "alice|x", Platform::x, State::draft, 24 * 60)});
    episode.renderOnRequest();
    episode.place.settings->setValue("services/uploadPostBase", QString::fromStdString(server.url("/api")));
    auto keys = std::make_shared<MemoryKeyStore>();
    keys->save("up-key", "uploadpost");
    PublisherFactory::setKeyStore(keys);
    // The destructor unsets the key store when the test ends, including after a failed ASSERT, so
    // later tests don't inherit it.
    struct Restore {
        ~Restore() { PublisherFactory::setKeyStore(nullptr); }
    } restore;
    EpisodeController& controller = episode.open();
    episode.model->setDefaultPublisher(PublisherKind::uploadpost);
    // Not rendered yet, so the send has to render c01 first.
    EXPECT_FALSE(controller.isRendered("c01"));

    ScheduleSender* sender = ScheduleSender::of(&controller);
    // Asking twice gives the same sender.
    ASSERT_EQ(sender, ScheduleSender::of(&controller)); // one per episode
    const auto pending = SendRules::pendingClipIds(controller.schedule());
    ComponentWindow bar(QStringLiteral("SendBar.qml"),
                        {{"pendingCount", int(pending.size())},
                         {"accountCount", SendRules::accountCount(controller.schedule(), pending)},
                         {"zone", "UTC"}},
                        QSize(900, 56));
    // Mirrors the sender's state into the bar, as the Schedule tab would.
    QObject::connect(sender, &ScheduleSender::changed, [&] {
        bar.root()->setProperty("sending", sender->sending());
        bar.root()->setProperty("sendProgress", sender->sendProgress());
    });
    // One pending clip with posts on two accounts.
    EXPECT_EQ(bar.text("sendStatus"), "1 clip on 2 accounts · times in UTC");

    sender->scheduleTapped(std::vector<PublisherAccount>{sendingAccounts[0], sendingAccounts[1]});
    EXPECT_TRUE(sender->sending());
    bar.settle();
    // Rendering is the first step, shown before any upload.
    EXPECT_EQ(bar.text("sendStatus"), "Rendering clip 1 of 1…");
    test::keepGrab(bar.view.get(), "send-bar-rendering.png");
    // Waits up to 30 seconds for the render and the upload to finish.
    ASSERT_TRUE(test::waitFor([&] { return !sender->sending(); }, 30000));

    EXPECT_EQ(sender->message(), std::nullopt);
    EXPECT_TRUE(controller.isRendered("c01"));
    const ScheduleFile stored = episode.stored();
    for (const auto& each : stored.posts) {
        EXPECT_EQ(each.state, State::scheduled) << each.id;
        EXPECT_EQ(each.providerPostId, "job-77") << each.id;
        EXPECT_EQ(each.error, std::nullopt) << each.id;
    }
    const auto requests = server.requests();
    // The TikTok and X posts share one upload, so both carry the receipt job-77.
    ASSERT_EQ(requests.size(), 1u); // one upload for both accounts of the profile
    EXPECT_EQ(requests[0].header("authorization"), "Apikey up-key");
    const auto parts = test::parseMultipart(requests[0].body, test::boundaryOf(requests[0]));
    std::string video;
    std::vector<std::string> platforms;
    for (const auto& part : parts) {
        if (part.name == "video") video = part.data;
        if (part.name == "platform[]") platforms.push_back(part.data);
    }
    EXPECT_EQ(video.size(), fs::file_size(episode.path / "source.mp4"));
    // The platforms are listed in the order of the posts.
    EXPECT_EQ(platforms, (std::vector<std::string>{"tiktok", "x"}));

    // Nothing waits any more; the slot editor shows the clip as settled.
    EXPECT_TRUE(SendRules::pendingClipIds(controller.schedule()).isEmpty());
    SlotEditorModel editor;
    editor.setController(&controller);
    editor.setClipId("c01");
    editor.setAccounts({sendingAccounts[0], sendingAccounts[1]});
    // Scheduled posts are no longer editable, and the clip now reads as rendered.
    EXPECT_FALSE(editor.editable());
    EXPECT_EQ(editor.details(), "Clip 1 · 0:02 · Rendered");
    ComponentWindow panel(QStringLiteral("SlotEditor.qml"), {{"editor", QVariant::fromValue<QObject*>(&editor)}},
                          QSize(320, 520));
    test::keepGrab(panel.view.get(), "slot-editor-sent.png");
}

namespace {

// Upload-Post on the loopback address with profile alice on TikTok and X,
// the episode's key in a keyring the test can hold, and the whole Schedule
// tab in a window.
struct SendingDesk {
    // The server is declared first, so it is destroyed after the episode and the view.
    test::LoopbackHttpServer server;
    SendingEpisode episode;
    std::shared_ptr<test::HeldKeyStore> keyring = std::make_shared<test::HeldKeyStore>();
    EpisodeController* controller = nullptr;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;

    explicit SendingDesk(const std::vector<ScheduledPost>& posts) : episode(posts) {
        net::setLoopbackOnly(true);
        // The users list shows profile alice with TikTok and X, which gives the tab the two
        // accounts that show() waits for.
        server.queueJson("GET", "/api/uploadposts/users", 200,
                         R"({"profiles":[{"username":"alice","social_accounts":)"
                         R"({"tiktok":{"handle":"alice"},"x":{"handle":"alice_x"}}}]})");
        episode.renderOnRequest();
        episode.place.settings->setValue("services/uploadPostBase", QString::fromStdString(server.url("/api")));
        keyring->keys.save("up-key", "uploadpost");
        PublisherFactory::setKeyStore(keyring);
        controller = &episode.open();
        episode.model->setDefaultPublisher(PublisherKind::uploadpost);
    }
    // The view goes first, then the keyring is released so no key read stays blocked, and only
    // then is the key store unset.
    ~SendingDesk() {
        view.reset();
        keyring->release();
        PublisherFactory::setKeyStore(nullptr);
    }
    // The tab once its accounts have loaded; null when they don't.
    ScheduleTabModel* show() {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 900);
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(episode.model.get())},
                                    {"controller", QVariant::fromValue<QObject*>(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/schedule/ScheduleTab.qml")));
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) return nullptr;
        auto* tab = view->rootObject()->property("model").value<ScheduleTabModel*>();
        if (!tab || !QTest::qWaitFor([&] { return tab->accounts().size() == 2; }, 10000)) return nullptr;
        return tab;
    }
    QQuickItem* sendButton() const { return test::firstShownItem(view->contentItem(), QStringLiteral("sendButton")); }
    // Counts the upload requests the server received, whatever their answers were.
    int uploads() const {
        int count = 0;
        for (const auto& route : server.routes()) count += route == "POST /api/upload";
        return count;
    }
};

} // namespace

// The keyring asks to be unlocked just as the send starts, and the user
// presses again meanwhile: still one send, one upload, and both posts carry
// its receipt. The keyring is never asked on the window's thread.
TEST(SendingView, ASecondPressWhileTheKeyIsReadSendsNothingTwice) {
    SendingDesk desk({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 24 * 60),
                      postAt("x", "alice|x", Platform::x, State::draft, 24 * 60)});
    // Two upload answers are queued, so a second upload would show as job-2 on some post.
    desk.server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-1"})");
    desk.server.queueJson("POST", "/api/upload", 200, R"({"job_id":"job-2"})");
    ScheduleTabModel* tab = desk.show();
    ASSERT_NE(tab, nullptr);
    QQuickItem* button = desk.sendButton();
    ASSERT_NE(button, nullptr);
    ScheduleSender* sender = ScheduleSender::of(desk.controller);

    // Holds the keyring, so reading the key blocks until release() as if it were waiting to be
    // unlocked.
    desk.keyring->hold();
    // Runs while the first press is being handled: a second press, then the
    // prompt is answered.
    QTimer::singleShot(0, desk.view.get(), [&] {
        QTimer::singleShot(50, desk.view.get(), [&] { desk.keyring->release(); });
        test::hands::click(desk.view.get(), button);
    });
    test::hands::click(desk.view.get(), button);
    EXPECT_TRUE(sender->sending());
    // Waits until nothing is blocked on the keyring and the send has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.keyring->waiting() == 0 && !sender->sending(); }, 30000));

    EXPECT_EQ(desk.uploads(), 1);
    for (const auto& post : desk.episode.stored().posts) {
        EXPECT_EQ(post.state, State::scheduled) << post.id;
        // Both posts carry job-1, so the second queued answer was never used.
        EXPECT_EQ(post.providerPostId, "job-1") << post.id;
    }
    // The key was read off the window's thread, so the held keyring never froze the interface.
    EXPECT_FALSE(desk.keyring->calledOnInterfaceThread());
}

// Quitting while a clip is on its way: the upload already at the service is
// not sent again, and after the next launch its posts are neither pending nor
// failed but say that the service should be checked.
TEST(SendingView, AQuitMidSendLeavesTheUploadUnknownAndSendsNothingAgain) {
    SendingDesk desk({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 24 * 60),
                      postAt("x", "alice|x", Platform::x, State::draft, 24 * 60)});
    auto slow = test::LoopbackHttpServer::Reply::with(200, R"({"job_id":"job-1"})");
    // The answer takes 1.5 s, which leaves time to close everything while the upload is open.
    slow.delay = std::chrono::milliseconds(1500);
    desk.server.queue("POST", "/api/upload", slow);
    ScheduleTabModel* tab = desk.show();
    ASSERT_NE(tab, nullptr);
    test::hands::click(desk.view.get(), desk.sendButton());
    // The server has seen the upload, so it is at the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.uploads() == 1; }, 30000));
    EXPECT_EQ(SendsRunning::instance().count(), 1);

    // The window closes and the application goes while the service works.
    desk.view.reset();
    desk.episode.model.reset();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();

    // A new model over the same folder acts as the next launch.
    desk.episode.model = desk.episode.place.makeModel();
    EpisodeController& reopened = desk.episode.open();
    for (const auto& post : desk.episode.stored().posts) {
        // Both posts stay uploading with the unknown-state message.
        EXPECT_EQ(post.state, State::uploading) << post.id;
        EXPECT_EQ(post.error, "Upload state unknown: check Upload-Post before sending again.") << post.id;
    }
    EXPECT_TRUE(SendRules::pendingClipIds(reopened.schedule()).isEmpty());
    reopened.app()->setDefaultPublisher(PublisherKind::uploadpost);
    // With nothing pending, a press starts no send, and the server still counts one upload.
    ScheduleSender::of(&reopened)->scheduleTapped(std::nullopt);
    EXPECT_FALSE(ScheduleSender::of(&reopened)->sending());
    EXPECT_EQ(desk.uploads(), 1);
}

namespace {

// The first shown item of that name in the window, its dialogs included.
QQuickItem* shownInWindow(QQuickWindow* window, const QString& name) {
    // Searches from the window's content item.
    return test::firstShownItem(window->contentItem(), name);
}

} // namespace

// Quitting while a clip is on its way asks first; staying keeps the window and
// the send. Closing the window then only hides it, and the send ends with its
// receipt.
TEST(SendingView, QuittingMidSendAsksAndClosingTheWindowKeepsTheSendGoing) {
    SendingDesk desk({postAt("t", "alice|tiktok", Platform::tiktok, State::draft, 24 * 60),
                      postAt("x", "alice|x", Platform::x, State::draft, 24 * 60)});
    auto busy = test::LoopbackHttpServer::Reply::with(200, R"({"job_id":"job-9"})");
    // The reply is held until the gate opens, so the send is still running through the quit
    // dialog.
    busy.gate = std::make_shared<std::atomic<bool>>(false);
    desk.server.queue("POST", "/api/upload", busy);
    // The service finishes whatever happens, so nothing waits on it at the end.
    struct Open {
        std::shared_ptr<std::atomic<bool>> gate;
        ~Open() { *gate = true; }
    } open{busy.gate};

    desk.episode.model->setSetupComplete(true);
    QQmlApplicationEngine engine;
    // Loads the whole main window on its own QML engine.
    QQuickWindow* window = app::loadMainWindow(engine, desk.episode.model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ScheduleSender* sender = ScheduleSender::of(desk.controller);
    sender->scheduleTapped(std::vector<PublisherAccount>{sendingAccounts[0], sendingAccounts[1]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.uploads() == 1; }, 30000));

    // Counts quit signals to prove later that staying never quit.
    QSignalSpy quits(&engine, &QQmlEngine::quit);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Ctrl+Q with a send running opens the quitDuringSend dialog instead of quitting, and the
    // window stays visible.
    test::hands::press(window, Qt::Key_Q, Qt::ControlModifier);
    QObject* question = window->findChild<QObject*>("quitDuringSend");
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 5000));
    EXPECT_EQ(question->property("title").toString(), "Clips are still being sent");
    EXPECT_TRUE(window->isVisible());

    QQuickItem* stay = shownInWindow(window, "keepSending");
    ASSERT_NE(stay, nullptr);
    // Choosing to keep sending closes the dialog and leaves both the window and the send in place.
    test::hands::click(window, stay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(sender->sending());

    // Closing the window only hides it; the send goes on.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(sender->sending());
    *busy.gate = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sender->sending(); }, 30000));
    EXPECT_EQ(desk.uploads(), 1);
    // Neither staying nor closing the window sent a quit.
    EXPECT_EQ(quits.count(), 0);
    for (const auto& post : desk.episode.stored().posts) {
        EXPECT_EQ(post.state, State::scheduled) << post.id;
        EXPECT_EQ(post.providerPostId, "job-9") << post.id;
    }
}
