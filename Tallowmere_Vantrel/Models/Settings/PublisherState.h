#pragma once
// What the integrations screen knows of each publishing service: the
// accounts its stored key gives, the last error, when it was last asked and
// which services are being asked now. A check asks one service with the
// stored key, off the GUI thread, and records the answer here.

#include "Publishing/PublishingModel.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace vantrel {

class PublisherState : public QObject {
    Q_OBJECT
public:
    // The publisher for the stored key (or the screenshot override); none without a key.
    using PublisherSource = std::function<std::shared_ptr<Publisher>(PublisherKind)>;
    using Clock = std::function<QDateTime()>;

    explicit PublisherState(PublisherSource source, QObject* parent = nullptr);
    void setClock(Clock clock) { clock_ = std::move(clock); }

    const std::map<PublisherKind, std::vector<PublisherAccount>>& accounts() const { return accounts_; }
    const std::map<PublisherKind, QString>& errors() const { return errors_; }
    const std::map<PublisherKind, QDateTime>& checked() const { return checked_; }
    const std::set<PublisherKind>& busy() const { return busy_; }

    // The screen's own message for a service (kept until its next check).
    void setError(PublisherKind kind, const QString& message);

    // Asks the service for its accounts; `done` runs when the answer is recorded.
    // Never fails: a failure becomes the service's error, earlier accounts stay.
    void check(PublisherKind kind, std::function<void()> done = {});

signals:
    void changed();

private:
    PublisherSource source_;
    Clock clock_ = [] { return QDateTime::currentDateTimeUtc(); };
    std::map<PublisherKind, std::vector<PublisherAccount>> accounts_;
    std::map<PublisherKind, QString> errors_;
    std::map<PublisherKind, QDateTime> checked_;
    std::set<PublisherKind> busy_;
};

} // namespace vantrel
