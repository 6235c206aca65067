#pragma once
// The episode's Schedule tab: which face shows (the week calendar when a
// publishing service is connected, else the agent's posting plan), the shown
// week, the connected accounts and which of them new posts go to, the tray of
// clips not yet on the calendar, placing clips as draft posts (by a drop,
// "Fill week" or the agent's plan), and, while the tab is shown, loading the
// accounts and asking the services once a minute how their scheduled posts
// went.
//
// The send bar and the slot editor act through this model: they read
// accounts, targets, selected, platformTab and the send state, write sending,
// sendProgress and message, and place clips with place().

#include "App/PublisherKind.h"
#include "Model/ScheduleFile.h"
#include "Publishing/PublishingModel.h"
#include "Schedule/ScheduleCalendar.h"
#include "Schedule/ScheduleRules.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vantrel {

class AppModel;
class EpisodeController;
class ScheduleSender;

// What the tab takes from outside: the clock, the calendar, the publisher
// of a service (the configured one unless replaced), new post ids and the
// pause between two rounds of status questions.
struct ScheduleEffects {
    std::function<QDateTime()> now;
    ScheduleCalendar calendar;
    // Null when the service has no key (and no override is set).
    std::function<std::shared_ptr<Publisher>(PublisherKind)> publisher;
    std::function<QString()> newId;
    int pollIntervalMs = 60000;
};

class ScheduleTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModelObject WRITE setAppModelObject NOTIFY appModelChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    // True while the tab is on screen: accounts load and statuses are asked.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    // Counts the model's changes: bindings that call functions read it to be
    // evaluated again on each.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

    // The tab's own state.
    // Each {id, name, platform, symbol, on, tooltip}.
    Q_PROPERTY(QVariantList accounts READ accountRows NOTIFY changed)
    Q_PROPERTY(QStringList targets READ targetList NOTIFY changed)
    Q_PROPERTY(QString accountError READ accountErrorText NOTIFY changed)
    Q_PROPERTY(QDateTime weekStart READ weekStart NOTIFY changed)
    Q_PROPERTY(QString selected READ selectedText WRITE setSelectedText NOTIFY changed)
    Q_PROPERTY(QString platformTab READ platformTabText WRITE setPlatformTabText NOTIFY changed)
    Q_PROPERTY(bool sending READ sending WRITE setSending NOTIFY changed)
    Q_PROPERTY(QString sendProgress READ sendProgress WRITE setSendProgress NOTIFY changed)
    Q_PROPERTY(QString dropCell READ dropCellText NOTIFY changed)
    Q_PROPERTY(QString message READ messageText WRITE setMessageText NOTIFY changed)

    // Derived for the views.
    Q_PROPERTY(QString weekLabel READ weekLabelText NOTIFY changed)
    // Each {weekday, dayNumber, today, key}.
    Q_PROPERTY(QVariantList days READ dayRows NOTIFY changed)
    Q_PROPERTY(QVariantList hours READ hourRows NOTIFY changed)
    // Each {clipId, title, detail}.
    Q_PROPERTY(QVariantList tray READ trayRows NOTIFY changed)
    Q_PROPERTY(int unscheduledCount READ unscheduledCount NOTIFY changed)
    // "usePlan", "suggest", "planning" or "" (no button), and its text.
    Q_PROPERTY(QString trayAction READ trayAction NOTIFY changed)
    Q_PROPERTY(QString trayActionText READ trayActionText NOTIFY changed)
    Q_PROPERTY(QStringList sendClipIds READ sendClipIds NOTIFY changed)
    Q_PROPERTY(int sendAccountCount READ sendAccounts NOTIFY changed)
    // The number on the send button, and the send's trouble to show beside it.
    Q_PROPERTY(int sendButtonCount READ sendButtonCount NOTIFY changed)
    Q_PROPERTY(QString sendError READ sendError NOTIFY changed)
    Q_PROPERTY(QString timeZoneId READ timeZoneId NOTIFY changed)
    Q_PROPERTY(QString publisherName READ publisherName NOTIFY changed)
    // Each {kind, name}: the services with a key, Post Bridge never.
    Q_PROPERTY(QVariantList publisherMenuItems READ publisherMenuItems NOTIFY changed)
    Q_PROPERTY(QString agentName READ agentName NOTIFY changed)
    Q_PROPERTY(bool planning READ planning NOTIFY changed)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY changed)
    Q_PROPERTY(bool hasPlanPosts READ hasPlanPosts NOTIFY changed)
    Q_PROPERTY(QString planButtonText READ planButtonText NOTIFY changed)
    // Each {weekday, dayNumber, cards: [{clipId, title, line, note, problem}]}.
    Q_PROPERTY(QVariantList planColumns READ planColumns NOTIFY changed)

public:
    explicit ScheduleTabModel(QObject* parent = nullptr);
    ~ScheduleTabModel() override;

    // Replaces the clock, calendar, publishers and ids; the shown week starts afresh.
    void setEffects(ScheduleEffects effects);
    const ScheduleEffects& effects() const { return effects_; }

    QObject* appModelObject() const;
    void setAppModelObject(QObject* model);
    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    AppModel* appModel() const;
    EpisodeController* controller() const;

    bool shown() const { return shown_; }
    void setShown(bool shown);
    // A default service is set and a publisher can be made for it.
    bool connected() const { return connected_; }
    int revision() const { return revision_; }

    const std::vector<PublisherAccount>& accounts() const { return accounts_; }
    const QSet<QString>& targets() const { return targets_; }
    const std::optional<QString>& accountError() const { return accountError_; }
    const QDateTime& weekStart() const { return weekStart_; }
    const std::optional<QString>& selected() const { return selected_; }
    void setSelected(std::optional<QString> clipId);
    Platform platformTab() const { return platformTab_; }
    void setPlatformTab(Platform platform);
    bool sending() const { return sending_; }
    void setSending(bool sending);
    const QString& sendProgress() const { return sendProgress_; }
    void setSendProgress(const QString& progress);
    const std::optional<QString>& dropCell() const { return dropCell_; }
    const std::optional<QString>& message() const { return message_; }
    void setMessage(std::optional<QString> message);

    QVariantList accountRows() const;
    QStringList targetList() const;
    QString accountErrorText() const { return accountError_.value_or(QString()); }
    QString selectedText() const { return selected_.value_or(QString()); }
    void setSelectedText(const QString& clipId);
    QString platformTabText() const;
    void setPlatformTabText(const QString& raw);
    QString dropCellText() const { return dropCell_.value_or(QString()); }
    QString messageText() const { return message_.value_or(QString()); }
    void setMessageText(const QString& message);

    std::vector<QDateTime> days() const;
    std::vector<ScheduleSlot> scheduleSlots() const;
    std::vector<int> hours() const;
    int rowHourOf(const QDateTime& at) const;
    PostText postText(const std::string& clipId, Platform platform) const;
    std::vector<Clip> unscheduled() const;

    QString weekLabelText() const;
    QVariantList dayRows() const;
    QVariantList hourRows() const;
    QVariantList trayRows() const;
    int unscheduledCount() const { return int(unscheduled().size()); }
    QString trayAction() const;
    QString trayActionText() const;
    QStringList sendClipIds() const;
    int sendAccounts() const;
    int sendButtonCount() const;
    QString sendError() const;
    QString timeZoneId() const;
    QString publisherName() const;
    QVariantList publisherMenuItems() const { return menuItems_; }
    QString agentName() const;
    bool planning() const;
    bool hasPlan() const;
    bool hasPlanPosts() const;
    QString planButtonText() const;
    QVariantList planColumns() const;

    // The events of one cell, earliest first: each {clipId, title, time,
    // state, group, word, symbols, accessibleName, selected}.
    // `revision` is not read: a view passes the model's so that it asks again on every change.
    Q_INVOKABLE QVariantList cellEvents(int dayIndex, int hour, int revision = 0) const;
    // The clip ids of one cell's events, in order: a view keeps an event (and
    // its open popover) for as long as its clip stays in the cell.
    Q_INVOKABLE QStringList cellClipIds(int dayIndex, int hour, int revision = 0) const;
    // The event of that clip in that cell; empty when it isn't there.
    Q_INVOKABLE QVariantMap cellEvent(int dayIndex, int hour, const QString& clipId, int revision = 0) const;
    Q_INVOKABLE QString cellKeyAt(int dayIndex, int hour, int revision = 0) const;

    // --- Actions ---------------------------------------------------------------
    Q_INVOKABLE void shiftWeek(int weeks);
    Q_INVOKABLE void toggleTarget(const QString& accountId);
    // Places a clip on a day at a time text as one draft per chosen account
    // (its earlier drafts go); nothing without a default service or for a
    // clip the plan doesn't have. Selects the clip.
    void place(const std::string& clipId, const QDateTime& day, const QString& time,
               const std::optional<std::vector<Platform>>& platforms);
    // The same from the views; no platforms means any.
    Q_INVOKABLE void placeClip(const QString& clipId, const QDateTime& day, const QString& time,
                               const QStringList& platforms = {});
    Q_INVOKABLE void fillWeek();
    Q_INVOKABLE void applyPlan();
    Q_INVOKABLE void suggestPlan();
    Q_INVOKABLE void planWeek();
    // A drop of clip ids on a cell: each placed at the cell's hour; the
    // highlight goes. False when nothing came.
    Q_INVOKABLE bool dropClips(const QStringList& clipIds, int dayIndex, int hour);
    Q_INVOKABLE void dropTargeted(bool entered, const QString& key);
    Q_INVOKABLE void choosePublisher(const QString& kindRaw);
    Q_INVOKABLE void openIntegrations();
    // A click on a calendar event: selects its clip and asks for its slot editor.
    Q_INVOKABLE void openSlot(const QString& clipId);
    // The send button: the episode's sender sends the unsent clips to the
    // connected accounts (it outlives the tab, so a send goes on without it).
    Q_INVOKABLE void scheduleTapped();
    // Asks the default service for its accounts (in the background).
    Q_INVOKABLE void loadAccounts();
    // One round of status questions about the scheduled posts, at the service
    // each post names; `done` runs once the answers are applied.
    void pollStatuses(std::function<void()> done = {});

signals:
    void appModelChanged();
    void controllerChanged();
    void shownChanged();
    void changed();
    // A calendar event was clicked: the slot editor of that clip is wanted.
    void slotEditorRequested(const QString& clipId);

private:
    struct StatusAnswer {
        PublisherKind kind;
        QString postId;
        PublishStatus status;
    };
    void refresh();
    void touch() {
        ++revision_;
        emit changed();
    }
    std::shared_ptr<Publisher> publisherFor(PublisherKind kind) const;
    std::optional<PublisherKind> defaultKind() const;
    bool agentRunning() const;
    // Starts the account load and the status rounds afresh while shown.
    void restartWatch();
    void armPoll();
    void applyAnswers(const std::vector<StatusAnswer>& answers);
    // The sender's state reaches the tab; its notice becomes the tab's toast.
    void followSender();

    ScheduleEffects effects_;
    QPointer<AppModel> app_;
    QPointer<EpisodeController> controller_;
    QMetaObject::Connection controllerChanged_;
    QMetaObject::Connection agentChanged_;
    QMetaObject::Connection publisherChanged_;
    QPointer<ScheduleSender> sender_;
    QMetaObject::Connection senderChanged_;

    bool shown_ = false;
    int revision_ = 0;
    bool connected_ = false;
    QVariantList menuItems_;
    std::vector<PublisherAccount> accounts_;
    // The service has listed its accounts at least once for this tab.
    bool accountsLoaded_ = false;
    QSet<QString> targets_;
    std::optional<QString> accountError_;
    QDateTime weekStart_;
    std::optional<QString> selected_;
    Platform platformTab_ = Platform::tiktok;
    bool sending_ = false;
    QString sendProgress_;
    int sendClipCount_ = 0;
    std::optional<QString> dropCell_;
    std::optional<QString> message_;

    QTimer pollTimer_;
    // Each showing of the tab is one watch; answers of an earlier one are dropped.
    int watch_ = 0;
    std::stop_source stop_;
};

} // namespace vantrel
