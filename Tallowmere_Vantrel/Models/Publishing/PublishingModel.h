#pragma once
// What publishing shares: a connected account, one publish request and what it
// gives back, a post's state at its service, and the one Publisher interface
// every service client implements.
//
// Publisher calls block while they talk to the service: run them off the GUI
// thread (QtConcurrent::run) and apply their results on it.

#include "App/PublisherKind.h"
#include "Model/JsonCoding.h"
#include "Model/Platform.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <variant>
#include <vector>

namespace vantrel {

// "Publora", "Upload-Post", "Postiz", "Post Bridge".
QString displayName(PublisherKind kind);
// The service's web site, none for Post Bridge; with a referral code the
// address gets "/?via=<code>" (the referral table is empty).
std::optional<QString> homePage(PublisherKind kind);

struct PublisherAccount {
    QString id;
    Platform platform = Platform::tiktok;
    QString name;
    bool healthy = true;
    std::optional<QString> problem;

    bool operator==(const PublisherAccount&) const = default;
    // {"id","platform","name","healthy","problem"}; "problem" left out when absent.
    Json toJson() const;
    // Throws DocumentError when a required key is missing or of the wrong type.
    static PublisherAccount fromJson(const Json& json);
};

struct PostText {
    std::optional<QString> title;
    QString caption;
    bool operator==(const PostText&) const = default;
};

struct PublishRequest {
    QString clipFile;
    std::vector<PublisherAccount> accounts;
    // Ordered by platform (YouTube first), which is the order "the first entry" means.
    std::map<Platform, PostText> text;
    QDateTime at;
    // The same whenever the user sends these very posts again; services that
    // take an idempotency key make theirs from it, so a request that reached
    // them before a dropped answer isn't taken twice. Empty: a fresh key each time.
    QString retryKey;

    // That platform's caption, else the first entry's, else empty.
    QString caption(Platform platform) const;
    // That platform's title, when its entry has one.
    std::optional<QString> title(Platform platform) const;
};

struct PublishReceipt {
    QString accountID;
    QString postID;
    std::optional<QString> mediaID;
    bool operator==(const PublishReceipt&) const = default;
};

// What one publish call did: the receipts of every account the service took,
// and, when it stopped part-way, why. Receipts come back with the error so that
// accounts already scheduled are recorded and never sent twice.
struct PublishResult {
    std::vector<PublishReceipt> receipts;
    std::optional<QString> error;
    bool cancelled = false;
    // The call was cut off after a request that makes something may have
    // reached the service: the accounts without a receipt may be posted there.
    bool outcomeUnknown = false;
};

struct PublishStatus {
    struct Posted {
        std::optional<QString> link;
        bool operator==(const Posted&) const = default;
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
    struct Waiting {
        bool operator==(const Waiting&) const = default;
    };
    struct Pending {
        bool operator==(const Pending&) const = default;
    };
    std::variant<Posted, Failed, Waiting, Pending> state = Waiting{};

    static PublishStatus posted(std::optional<QString> link) { return {Posted{std::move(link)}}; }
    static PublishStatus failed(QString message) { return {Failed{std::move(message)}}; }
    static PublishStatus waiting() { return {Waiting{}}; }
    static PublishStatus pending() { return {Pending{}}; }
    bool operator==(const PublishStatus&) const = default;
};

// A service's failure as one whole sentence that names the service.
class PublisherError : public std::runtime_error {
public:
    explicit PublisherError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class Publisher {
public:
    virtual ~Publisher() = default;
    virtual PublisherKind kind() const = 0;
    // Throw PublisherError for the service's failures; network failures
    // (net::NetworkError) and file errors pass through as they are.
    virtual std::vector<PublisherAccount> accounts(std::stop_token stop = {}) const = 0;
    virtual PublishResult publish(const PublishRequest& request, std::stop_token stop = {}) const = 0;
    virtual PublishStatus status(const QString& postID, std::stop_token stop = {}) const = 0;
};

// A publish that ran into an exception: the receipts so far and its message.
PublishResult stoppedPublish(std::vector<PublishReceipt> receipts, const std::exception& error);

} // namespace vantrel
