// The Schedule tab over a generated episode, grabbed to PNG in both faces:
// connected through the sample publisher (accounts, tray, calendar events in
// their states, "Fill week", a click on an event, the send bar's slot and the
// toast), and without a service (the notice and the agent's posting plan).

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"

#include "App/AppModel.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Project/ProjectFolder.h"
#include "Publishing/FixedPublishers.h"
#include "Publishing/KeyStore.h"
#include "Publishing/PublisherFactory.h"
#include "Schedule/ScheduleTabModel.h"
#include "Sending/SendRules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::qpath;
using State = ScheduledPost::State;
namespace fs = std::filesystem;

namespace {

// Test fixture for one episode. The constructor writes a Talk episode with five clips and builds
// the model and its controller. A test then writes posts or a posting plan, reloads the controller
// and calls show. The item helpers find QML items by objectName. The destructor drops the view
// first, then clears the publisher override and the key store.
struct ScheduleScreen {
    test::ModelPlace place;
    fs::path folder;
    std::unique_ptr<AppModel> model;
    EpisodeController* controller = nullptr;
    // The view is declared after the engine, so it is destroyed first. The destructor also resets
    // it explicitly, before the factory settings are cleared.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    const ScheduleCalendar calendar = ScheduleCalendar::system();
    // weekStart is declared after calendar and initialised from it, and members initialise in
    // declaration order. Moving these two lines apart would make it read an unbuilt calendar.
    const QDateTime weekStart = initialWeekStart(QDateTime::currentDateTime(), calendar);

    ScheduleScreen() {
        // Publishers read keys from an in-memory store for the life of this fixture. The
        // destructor sets the store back to null.
        PublisherFactory::setKeyStore(std::make_shared<MemoryKeyStore>());
        // The episode's transcribe and plan stages are marked done, so the schedule tab has a clip
        // plan to work from.
        folder = test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        ClipPlan plan;
        plan.preset = "bold";
        // c02 and c04 have no title. Where the tests read their names (c02's event, c04's tray
        // card), they get the hook text instead.
        const std::vector<std::tuple<std::string, int, std::optional<std::string>>> clips = {
            {"c01", 92, "Why we turned the tablet off"}, {"c02", 85, std::nullopt}, {"c03", 77, "Bedtime rules"},
            {"c04", 64, std::nullopt},                   {"c05", 58, "Three weeks later"}};
        for (const auto& [id, score, title] : clips) {
            Clip clip;
            clip.id = id;
            // Every clip runs from 1 to 43, which is 42 seconds. The tray detail shows this as
            // "0:42".
            clip.start = 1;
            clip.end = 43;
            // The markup in the hook checks that outside text is displayed as literal characters
            // and not rendered.
            clip.hook = "The hook of " + id + " <b>not bold</b>";
            clip.title = title;
            clip.hookScore = score;
            plan.clips.push_back(clip);
        }
        // The plan is saved before the model is made, so the controller loads these clips.
        ProjectFolder(folder).save(plan);
        model = place.makeModel();
        controller = model->controller(qpath(folder));
    }
    ~ScheduleScreen() {
        view.reset();
        PublisherFactory::setOverride(nullptr);
        PublisherFactory::setKeyStore(nullptr);
    }
    // Builds a post for one clip on one platform. The id joins clip and platform, so c01 on TikTok
    // and on YouTube stay distinct. Only scheduled posts get a provider post id.
    ScheduledPost post(const std::string& clip, State state, Platform platform, int day, int hour, int minute) {
        ScheduledPost p;
        p.id = clip + std::string(enumText(platform));
        p.clipId = clip;
        p.provider = "publora";
        p.accountId = "publora|" + std::string(enumText(platform));
        p.accountName = "Sample";
        p.platform = platform;
        // day counts from the first day of weekStart's week. For example, day 1 at 10:15 is the
        // week's second day at 10:15, which the first test finds as cell_1_10.
        p.at = toDate(*calendar.at(calendar.dayOf(weekStart).addDays(day), hour, minute));
        p.caption = "Caption";
        p.state = state;
        if (state == State::scheduled) p.providerPostId = "sample-" + clip;
        return p;
    }
    // Loads ScheduleTab.qml at 1280x900 with the app model and controller as initial properties. A
    // non-empty message is set on the tab's model before the window is shown.
    void show(const QString& message = {}) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 900);
        view->setInitialProperties({{"appModel", QVariant::fromValue<QObject*>(model.get())},
                                    {"controller", QVariant::fromValue<QObject*>(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/schedule/ScheduleTab.qml")));
        // On failure the first QML load error is printed. The ASSERT only returns from show, so
        // callers check the view and root object again.
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        if (!message.isEmpty()) tab()->setMessageText(message);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The tab connected through the sample publisher over these posts, once
    // its three sample accounts have loaded; null when they don't.
    ScheduleTabModel* showConnected(std::vector<ScheduledPost> posts) {
        // The environment holds only the sample-publisher switch. If useSamplePublisher refuses
        // it, the caller gets null.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("VANTREL_SAMPLE_PUBLISHER"), QStringLiteral("1"));
        if (!PublisherFactory::useSamplePublisher(environment)) return nullptr;
        model->setDefaultPublisher(PublisherKind::publora);
        ScheduleFile schedule;
        schedule.posts = std::move(posts);
        // The posts go to the schedule file, and the controller is reloaded before the tab loads,
        // so the tab starts with them.
        VantrelJSON::write(schedule, ProjectFolder(folder).scheduleFile());
        controller->reload();
        show();
        ScheduleTabModel* shown = view && view->rootObject() ? tab() : nullptr;
        // The sample publisher's accounts arrive after loading. This waits up to 5 s for all
        // three.
        if (!shown || !QTest::qWaitFor([&] { return shown->accounts().size() == 3; }, 5000)) return nullptr;
        return shown;
    }
    // The tab's model is read from the root item's "model" property.
    ScheduleTabModel* tab() const { return view->rootObject()->property("model").value<ScheduleTabModel*>(); }
    // Depth-first search from the content item that returns the first visible item with that
    // objectName. An item that isn't visible never matches, so tests compare with null to check
    // that something is hidden.
    QQuickItem* item(const QString& name) const {
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->isVisible() && at->objectName() == name) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child)) return found;
            return nullptr;
        };
        return walk(view->contentItem());
    }
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // The item of that name inside the named one, null when either is missing.
    QQuickItem* below(const QString& outer, const QString& name) const {
        // Same search as item, but rooted at the outer item, so a name repeated on several cards
        // is found on the wanted card.
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->isVisible() && at->objectName() == name) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child)) return found;
            return nullptr;
        };
        QQuickItem* start = item(outer);
        return start ? walk(start) : nullptr;
    }
    // Clicks the centre of the named item, mapped into scene coordinates. A missing item fails the
    // ASSERT and the click is skipped.
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void keep(const QString& name) {
        // The 100 ms pause lets the scene render before the grab. The grab is saved in the test
        // folder, and also in VANTREL_KEEP_GRABS when that variable is set.
        QTest::qWait(100);
        const QImage grab = view->grabWindow();
        ASSERT_FALSE(grab.isNull());
        ASSERT_TRUE(grab.save(qpath(place.folder / name.toStdString())));
        if (!qEnvironmentVariableIsEmpty("VANTREL_KEEP_GRABS"))
            grab.save(qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
    }
};

} // namespace

TEST(ScheduleTabView, ConnectedShowsAccountsTrayAndTheWeekWithItsEvents) {
    ScheduleScreen screen;
    // c01 is scheduled on two platforms, c02 is drafted on two, and c03 failed. c04 and c05 have
    // no posts, which is why the tray count is 2.
    ScheduleTabModel* tab = screen.showConnected({screen.post("c01", State::scheduled, Platform::tiktok, 1, 10, 15),
                                                  screen.post("c01", State::scheduled, Platform::youtube, 1, 10, 15),
                                                  screen.post("c02", State::draft, Platform::youtube, 3, 18, 0),
                                                  screen.post("c02", State::draft, Platform::tiktok, 3, 18, 0),
                                                  screen.post("c03", State::failed, Platform::instagram, 4, 12, 30)});
    ASSERT_NE(tab, nullptr);

    EXPECT_NE(screen.item("connectedLayout"), nullptr);
    EXPECT_EQ(screen.item("planLayout"), nullptr);
    EXPECT_EQ(screen.text("publisherName"), "Publora");
    // The status item exposes its text as "label", not "text".
    EXPECT_EQ(screen.item("publisherStatus")->property("label").toString(), "Connected");
    EXPECT_EQ(screen.text("weekLabel"), tab->weekLabelText());
    EXPECT_EQ(screen.text("trayCount"), "2");
    EXPECT_NE(screen.item("tray_c04"), nullptr);
    // Outside text is shown as it stands, markup and all.
    EXPECT_EQ(screen.below("tray_c04", "trayTitle")->property("text").toString(),
              "The hook of c04 <b>not bold</b>");
    // "0:42" comes from the clips' 1 to 43 second span.
    EXPECT_EQ(screen.below("tray_c04", "trayDetail")->property("text").toString(),
              "Hook 64 · 0:42");
    EXPECT_NE(screen.item("cell_1_10"), nullptr); // 10:15 adds a row
    EXPECT_NE(screen.item("event_c01"), nullptr);
    // Scheduled posts fall in the "done" group. The failed post keeps its own "failed" group.
    EXPECT_EQ(screen.item("event_c01")->property("event").toMap()["group"], "done");
    EXPECT_EQ(screen.item("event_c03")->property("event").toMap()["group"], "failed");
    EXPECT_EQ(screen.item("event_c02")->property("event").toMap()["accessibleName"],
              "The hook of c02 <b>not bold</b>, Draft");

    // The send bar's slot gets the unsent clips and their accounts.
    QQmlComponent bar(&screen.engine);
    bar.setData("import QtQuick\nText { objectName: \"fakeSendBar\"; property QtObject model; property var clipIds: []; "
                "property int accountCount; property string timeZone; "
                "text: (model ? \"with model: \" : \"\") + clipIds.join(\",\") + \" on \" + accountCount + \" in \" + timeZone }",
                QUrl());
    ASSERT_TRUE(bar.isReady()) << bar.errorString().toStdString();
    // Assigning the component to the root's sendBar property makes the tab instantiate it in the
    // send bar's place.
    screen.view->rootObject()->setProperty("sendBar", QVariant::fromValue(&bar));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("fakeSendBar") != nullptr; }, 2000));
    // The clip ids are c02 and c03, the ones with draft or failed posts. c01 is only scheduled,
    // and c04 and c05 have no posts. The 3 is the number of sample accounts.
    EXPECT_EQ(screen.text("fakeSendBar"),
              "with model: c02,c03 on 3 in " + QString::fromUtf8(QTimeZone::systemTimeZone().id()));
    screen.keep("schedule-connected.png");

    // A click on an event selects its clip and asks for its editor.
    QSignalSpy asked(tab, &ScheduleTabModel::slotEditorRequested);
    screen.click("event_c02");
    // Exactly one editor request per click.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString(), "c02");
    EXPECT_EQ(tab->selectedText(), "c02");

    // A chip turned off leaves its account out of new drafts.
    screen.click("chip_" + tab->accounts()[0].id);
    // Turning off the first of the three account chips leaves two targets.
    EXPECT_EQ(tab->targets().size(), 2);

    // The toast shows the message and goes by itself.
    tab->setMessageText("Drag a clip onto the calendar first, or use Fill week.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("toast") != nullptr; }, 1000));
    EXPECT_EQ(screen.text("toastText"), "Drag a clip onto the calendar first, or use Fill week.");
    screen.keep("schedule-toast.png");
    // The toast disappears on its own within 4.5 s, and clearing it empties the tab's messageText.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("toast") == nullptr; }, 4500));
    EXPECT_TRUE(tab->messageText().isEmpty());
}

TEST(ScheduleTabView, WithoutAServiceShowsThePostingPlan) {
    ScheduleScreen screen;
    PostingPlan plan;
    plan.startDate = screen.calendar.dayOf(screen.weekStart).toString(Qt::ISODate).toStdString();
    // c01 and c02 are valid plan posts. "2:00 PM" is not an hours-and-minutes time, so c03 gets a
    // problem marker. c99 is not among the episode's clips, so it gets no card.
    plan.posts = {{"c01", 0, "18:00", {Platform::tiktok, Platform::youtube}, std::string("Lead with the strongest hook")},
                  {"c02", 1, "12:30", {Platform::instagram}, std::nullopt},
                  {"c03", 3, "2:00 PM", {Platform::tiktok}, std::nullopt},
                  {"c99", 2, "09:00", {Platform::tiktok}, std::nullopt}};
    VantrelJSON::write(plan, ProjectFolder(screen.folder).postingPlanFile());
    screen.controller->reload();
    // With no publisher set up, the message passed to show appears in the plan layout.
    screen.show("Claude Code is busy. Try again when it's done.");

    EXPECT_NE(screen.item("planLayout"), nullptr);
    EXPECT_EQ(screen.item("connectedLayout"), nullptr);
    EXPECT_EQ(screen.item("connectBanner")->property("title").toString(), "Connect a publisher to schedule");
    EXPECT_EQ(screen.text("planButton"), "Plan again");
    // A message shows as the help line here, never as a toast.
    EXPECT_EQ(screen.text("planMessage"), "Claude Code is busy. Try again when it's done.");
    EXPECT_EQ(screen.item("toast"), nullptr);
    EXPECT_NE(screen.item("planCard_c01"), nullptr);
    EXPECT_EQ(screen.item("planCard_c99"), nullptr);
    EXPECT_EQ(screen.below("planCard_c01", "planLine")->property("text").toString(),
              "18:00 · TikTok, YouTube Shorts");
    EXPECT_NE(screen.below("planCard_c03", "planProblem"), nullptr);
    screen.keep("schedule-plan.png");

    // "Open Integrations" switches the main window's page.
    screen.click("openIntegrations");
    // The tab changes the app model's page selection directly.
    EXPECT_EQ(screen.model->selectionKind(), "integrations");
}

TEST(ScheduleTabView, TheSendBarAndTheSlotEditorAreTheEpisodes) {
    ScheduleScreen screen;
    // The only post is already scheduled, so nothing is pending when the send button is pressed.
    ScheduleTabModel* tab = screen.showConnected({screen.post("c01", State::scheduled, Platform::tiktok, 1, 10, 15)});
    ASSERT_NE(tab, nullptr);

    // Nothing is unsent: the press says so through the tab's toast and sends nothing.
    ASSERT_NE(screen.item("sendButton"), nullptr);
    screen.click("sendButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("toast") != nullptr; }, 1000));
    EXPECT_EQ(screen.text("toastText"), SendRules::nothingPending);
    // The press shows the rule's message and never enters the sending state.
    EXPECT_FALSE(tab->sending());

    // A click on the event opens that clip's slot editor beside it.
    screen.click("event_c01");
    // The editor is created asynchronously after the click, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.item("slotHeading") != nullptr; }, 2000));
    EXPECT_FALSE(screen.text("slotHeading").isEmpty());
    screen.keep("schedule-slot-editor.png");
}
