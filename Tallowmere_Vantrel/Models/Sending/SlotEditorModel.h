#pragma once
// The slot editor of one clip on the schedule: every post of the clip edited at
// once, each change written to schedule.json through the episode's controller
// the moment it is made, the panel drawn again from the saved schedule.
//
// The schedule tab hands in what it owns: the controller, the clip, the
// service's accounts and its shared platform choice, which comes back out
// through platformTabChosen for the tab to store.

#include "Model/Platform.h"
#include "Model/ScheduleFile.h"
#include "Publishing/PublishingModel.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class EpisodeController;

class SlotEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setController NOTIFY changed)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY changed)
    // Each {id, platform (raw value), name}, in the service's order.
    Q_PROPERTY(QVariantList accounts READ accountList WRITE setAccountList NOTIFY changed)
    Q_PROPERTY(QString platformTab READ platformTab WRITE setPlatformTab NOTIFY changed)

    Q_PROPERTY(bool hasPosts READ hasPosts NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString details READ details NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QDateTime at READ at NOTIFY changed)
    // Each {id, name, symbol, platformName, checked}.
    Q_PROPERTY(QVariantList accountRows READ accountRows NOTIFY changed)
    // Each {value, label} for the platform segments.
    Q_PROPERTY(QVariantList platformOptions READ platformOptions NOTIFY changed)
    Q_PROPERTY(QString currentPlatform READ currentPlatform NOTIFY changed)
    Q_PROPERTY(bool showsTitle READ showsTitle NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(bool titleEditable READ titleEditable NOTIFY changed)
    Q_PROPERTY(QString captionText READ captionText NOTIFY changed)
    Q_PROPERTY(bool captionEditable READ captionEditable NOTIFY changed)
    Q_PROPERTY(int captionCount READ captionCount NOTIFY changed)
    Q_PROPERTY(int captionLimit READ captionLimit NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit SlotEditorModel(QObject* parent = nullptr);
    ~SlotEditorModel() override;

    QObject* controllerObject() const;
    void setController(QObject* controller);
    EpisodeController* controller() const;
    const QString& clipId() const { return clipId_; }
    void setClipId(const QString& clipId);
    QVariantList accountList() const;
    void setAccountList(const QVariantList& accounts);
    const std::vector<PublisherAccount>& accounts() const { return accounts_; }
    void setAccounts(std::vector<PublisherAccount> accounts);
    QString platformTab() const;
    void setPlatformTab(const QString& raw);
    // New post ids; upper-case UUIDs unless a test sets its own.
    void setIdMaker(std::function<QString()> make) { newId_ = std::move(make); }

    bool hasPosts() const { return !posts().empty(); }
    QString heading() const;
    QString details() const;
    bool editable() const;
    QDateTime at() const;
    QVariantList accountRows() const;
    QVariantList platformOptions() const;
    QString currentPlatform() const;
    bool showsTitle() const;
    QString titleText() const;
    bool titleEditable() const;
    QString captionText() const;
    bool captionEditable() const;
    int captionCount() const;
    int captionLimit() const;
    QString error() const;

    // The date of the day at the hour and minute in local time; a time the
    // clock skips moves forward to the next one that exists.
    void setSlotTime(const QDate& day, int hour, int minute);
    // The same with the day's parts, as the picker gives them (month 1-12).
    Q_INVOKABLE void pickSlotTime(int year, int month, int day, int hour, int minute);
    Q_INVOKABLE void setAccount(const QString& accountId, bool on);
    Q_INVOKABLE void choosePlatform(const QString& raw);
    Q_INVOKABLE void setTitle(const QString& text);
    Q_INVOKABLE void setCaption(const QString& text);
    Q_INVOKABLE void removeFromSchedule();

    static QDateTime localDateTime(const QDate& day, int hour, int minute);

signals:
    void changed();
    // The user picked a platform tab; the owner stores it as platformTab.
    void platformTabChosen(const QString& raw);

private:
    std::vector<ScheduledPost> posts() const;
    std::optional<Platform> shownPlatform() const;
    void change(const std::function<bool(ScheduleFile&)>& edit);

    QPointer<EpisodeController> controller_;
    QMetaObject::Connection controllerChanged_;
    QString clipId_;
    std::vector<PublisherAccount> accounts_;
    Platform platformTab_ = Platform::tiktok;
    std::function<QString()> newId_;
};

} // namespace vantrel
