// The schedule tab in the main window while the user sends: the calendar's
// events and the send bar follow each post as its state changes, without
// leaving the tab, and the slot editor's popover stays inside the window.

#include "../EpisodeFixtures.h"
#include "JourneyWindow.h"
#include "../PipelineFixtures.h"
#include "../Sending/RenderableEpisode.h"
#include "../Sending/SendingFixtures.h"

#include "Pipeline/EpisodeController.h"
#include "Publishing/PublisherFactory.h"
#include "Schedule/ScheduleTabModel.h"
#include "Sending/ScheduleSender.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

using namespace vantrel;
using namespace vantrel::test;

namespace {

const PublisherAccount alice{"42|tiktok", Platform::tiktok, "@alice", true, std::nullopt};

// Postiz as the tab sees it: one account; each publish takes the next
// scripted answer (a receipt for every account when none is left), and may
// be held until the test lets it go.
class ScriptedPostiz : public Publisher {
public:
    PublisherKind kind() const override { return PublisherKind::postiz; }
    std::vector<PublisherAccount> accounts(std::stop_token) const override { return {alice}; }
    PublishResult publish(const PublishRequest& request, std::stop_token stop) const override {
        while (hold && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard lock(mutex);
        ++calls;
        if (!failures.empty()) {
            const QString failure = failures.front();
            failures.pop_front();
            return {{}, failure, false};
        }
        PublishResult result;
        for (const auto& account : request.accounts) result.receipts.push_back({account.id, "p-1@1", std::nullopt});
        return result;
    }
    PublishStatus status(const QString&, std::stop_token) const override { return PublishStatus::waiting(); }

    mutable std::mutex mutex;
    mutable std::deque<QString> failures;
    mutable int calls = 0;
    std::atomic<bool> hold{false};
};

ScheduledPost postizDraft(const std::string& id, const std::string& clip, std::chrono::minutes ahead) {
    ScheduledPost made = post(id, clip, "42|tiktok", Platform::tiktok);
    made.provider = "postiz";
    made.at = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()) + ahead;
    return made;
}

// The journey: the episode "Talk" with the given posts, Postiz connected
// through the scripted publisher, its Schedule tab open.
struct ScheduleJourney {
    std::shared_ptr<ScriptedPostiz> postiz = std::make_shared<ScriptedPostiz>();
    std::unique_ptr<JourneyWindow> journey;
    EpisodeController* controller = nullptr;
    ScheduleTabModel* tab = nullptr;

    explicit ScheduleJourney(const std::vector<ScheduledPost>& posts) {
        PublisherFactory::setOverride(postiz);
        journey = std::make_unique<JourneyWindow>(JourneyWindow::Options{
            .prepare = [&](FreshHome& home) { writeRenderableEpisode(home.episodes() / "Talk", posts); },
            .wire = [](AppModel& model) { model.setDefaultPublisher(PublisherKind::postiz); }});
    }
    ~ScheduleJourney() {
        postiz->hold = false;
        journey.reset();
        PublisherFactory::setOverride(nullptr);
    }

    // Opens the episode and, with a click on its tab, the schedule.
    bool open() {
        if (!journey->window) return false;
        const QString folder = qpath(journey->home.episodes() / "Talk");
        if (!QTest::qWaitFor([&] { return journey->model->episodeRows().size() == 1; }, 10000)) return false;
        journey->model->select(QStringLiteral("episode"), folder);
        QQuickItem* scheduleTab = journey->waitShown(QStringLiteral("tab_3"));
        if (!scheduleTab) return false;
        journey->click(scheduleTab);
        QQuickItem* page = journey->waitShown(QStringLiteral("scheduleTab"));
        if (!page) return false;
        tab = page->property("model").value<ScheduleTabModel*>();
        controller = qobject_cast<EpisodeController*>(tab ? tab->controllerObject() : nullptr);
        return tab && controller && QTest::qWaitFor([&] { return tab->accounts().size() == 1; }, 10000);
    }
    // The event of a clip, after moving on a week when it falls in the next.
    QQuickItem* event(const QString& clipId) {
        const QString name = QStringLiteral("event_") + clipId;
        if (QQuickItem* found = journey->waitShown(name, 3000)) return found;
        if (QQuickItem* next = journey->shown(QStringLiteral("nextWeek"))) journey->click(next);
        return journey->waitShown(name, 3000);
    }
    // The event's fill, above its title halfway across.
    QColor fill(const QString& clipId) {
        QQuickItem* item = journey->shown(QStringLiteral("event_") + clipId);
        if (!item) return {};
        const QImage picture = journey->grab();
        const qreal ratio = journey->window->devicePixelRatio();
        const QPointF at = item->mapToScene({item->width() / 2, 3});
        return picture.pixelColor((at * ratio).toPoint());
    }
    bool waitFill(const QString& clipId, const QColor& colour) {
        return QTest::qWaitFor([&] { return fill(clipId) == colour; }, 20000);
    }
    QString text(const QString& name) const {
        QQuickItem* item = journey->shown(name);
        return item ? item->property("text").toString() : QStringLiteral("<not shown>");
    }
};

const QColor waitingFill("#1B1B21");
const QColor failedFill("#2E1219");
const QColor doneFill("#121D31");
const QColor unknownFill("#2A2010");

} // namespace

// Sending from the tab: a refused key turns the event red and puts the
// service's sentence beside the button at once; during the next send the
// button still counts the clip; once it is scheduled the event turns blue and
// the error goes, all without leaving the tab.
TEST(ScheduleSendJourney, TheCalendarAndTheSendBarFollowEachPostAsItChanges) {
    ScheduleJourney desk({postizDraft("p1", "c01", std::chrono::hours(2))});
    const QString refused = QStringLiteral("Postiz rejected this key. Create a new API key in Postiz and paste it here.");
    desk.postiz->failures = {refused};
    ASSERT_TRUE(desk.open());
    ASSERT_NE(desk.event("c01"), nullptr);
    EXPECT_EQ(desk.fill("c01"), waitingFill);
    EXPECT_EQ(desk.journey->shown("sendError"), nullptr);
    EXPECT_EQ(desk.text("sendButtonText"), "Schedule 1 clip");

    desk.journey->click(desk.journey->shown("sendButton"));
    EXPECT_TRUE(desk.waitFill("c01", failedFill)) << desk.fill("c01").name().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.text("sendError") == refused; }, 5000))
        << desk.text("sendError").toStdString();

    desk.postiz->hold = true;
    desk.journey->click(desk.journey->shown("sendButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.journey->shown("sendSpinner") != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.text("sendStatus").startsWith("Uploading clip 1 of 1"); }, 20000));
    EXPECT_EQ(desk.text("sendButtonText"), "Schedule 1 clip");
    desk.postiz->hold = false;

    EXPECT_TRUE(desk.waitFill("c01", doneFill)) << desk.fill("c01").name().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.journey->shown("sendError") == nullptr; }, 5000));
    EXPECT_EQ(desk.postiz->calls, 2);
    EXPECT_EQ(desk.controller->schedule().posts.front().state, State::scheduled);
}

// A post whose upload's outcome is unknown on the last day of the week: its
// event says so in its own look, the send bar names it, and the slot editor
// it opens sits wholly inside the window with the notice readable.
TEST(ScheduleSendJourney, AnUnknownUploadShowsOnTheCalendarAndItsEditorFitsTheWindow) {
    ScheduleJourney desk({});
    ASSERT_TRUE(desk.open());
    // Placed on the week's last day as a drop there would, then cut off mid-upload.
    const auto days = desk.tab->days();
    ASSERT_FALSE(days.empty());
    desk.tab->placeClip("c01", days.back(), "12:00");
    ScheduleFile schedule = desk.controller->schedule();
    ASSERT_EQ(schedule.posts.size(), 1u);
    schedule.posts[0].state = State::uploading;
    schedule.posts[0].error = "Upload state unknown: check Postiz before sending again.";
    ASSERT_TRUE(desk.controller->saveSchedule(schedule));

    QQuickItem* event = desk.journey->waitShown("event_c01");
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(desk.waitFill("c01", unknownFill)) << desk.fill("c01").name().toStdString();
    EXPECT_EQ(desk.text("eventWord"), "Unknown");
    EXPECT_EQ(desk.text("sendError"), "Upload state unknown: check Postiz before sending again.");
    EXPECT_EQ(desk.text("sendButtonText"), "Schedule 0 clips");

    desk.journey->click(event);
    QQuickItem* editor = desk.journey->waitShown("slotEditor");
    ASSERT_NE(editor, nullptr);
    hands::settle(100);
    EXPECT_TRUE(desk.journey->inside(editor));
    QQuickItem* notice = nullptr;
    for (auto* item : editor->findChildren<QQuickItem*>())
        if (item->property("text").toString().startsWith("Upload state unknown") && item->isVisible()) notice = item;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(desk.journey->inside(notice));
    // The popover leaves the event itself in view.
    const QRectF eventRect = event->mapRectToScene(QRectF(0, 0, event->width(), event->height()));
    const QRectF editorRect = editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
    EXPECT_FALSE(eventRect.intersects(editorRect))
        << "event " << eventRect.x() << "," << eventRect.width() << " editor " << editorRect.x() << ","
        << editorRect.width() << " window " << desk.journey->window->width();
}
