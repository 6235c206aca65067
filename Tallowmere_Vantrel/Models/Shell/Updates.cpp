/*
 * Checks an RSS release feed for a newer version. start() records the running version, starts a
 * daily timer and checks at once. checkNow() fetches the feed, keeps its newest release only if it
 * is newer than the running version, emits checked, and calls the notice callback once per
 * version. checking_ keeps at most one request in flight.
 */
#include "Shell/Updates.h"

#include "Shell/ServiceAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVersionNumber>
#include <QXmlStreamReader>

#include <memory>

namespace vantrel {
namespace {

constexpr int checkInterval = 24 * 60 * 60 * 1000;
constexpr int feedTimeout = 20 * 1000;

} // namespace

Updates::Updates(QObject* parent) : QObject(parent) {
    daily_.setInterval(checkInterval);
    connect(&daily_, &QTimer::timeout, this, &Updates::checkNow);
}

Updates::~Updates() = default;

std::optional<QString> Updates::feedOverride(const QProcessEnvironment& environment) {
    if (!environment.contains(QStringLiteral("VANTREL_API_URL"))) return std::nullopt;
    return environment.value(QStringLiteral("VANTREL_API_URL")) + QStringLiteral("/appcast.xml");
}

std::optional<QUrl> Updates::feedURL(const QProcessEnvironment& environment) {
    QUrl url;
    if (const auto override = feedOverride(environment))
        url = QUrl(*override, QUrl::StrictMode);
    else if (!ServiceAddress::builtInBase().isEmpty())
        url = QUrl(ServiceAddress::builtInBase() + QStringLiteral("/appcast.xml"), QUrl::StrictMode);
    else
        return std::nullopt;
    // Both the override and the built-in feed must pass the https-or-loopback rule, or no check is
    // made.
    if (!ServiceAddress::isAllowed(url)) return std::nullopt;
    return url;
}

std::optional<Updates::Release> Updates::newestRelease(const QByteArray& feed) {
    // An RSS feed: one <item> per release with a <version> (in any namespace,
    // or as a "version"/"shortVersionString" attribute of its <enclosure>) and
    // a <link> to the page where it can be had.
    QXmlStreamReader xml(feed);
    std::optional<Release> newest;
    // Fields are collected into item between its start and end tags and compared only at the end,
    // so elements outside an item are ignored.
    Release item;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("item")) {
                inItem = true;
                item = {};
            } else if (inItem && (name == QLatin1String("version") || name == QLatin1String("shortVersionString"))) {
                // Matching uses the local name only, so a namespaced version element counts too.
                item.version = xml.readElementText().trimmed();
            } else if (inItem && name == QLatin1String("link")) {
                item.page = QUrl(xml.readElementText().trimmed(), QUrl::StrictMode);
            } else if (inItem && name == QLatin1String("enclosure") && item.version.isEmpty()) {
                for (const auto& attribute : xml.attributes())
                    if (attribute.name() == QLatin1String("shortVersionString") ||
                        attribute.name() == QLatin1String("version"))
                        item.version = attribute.value().toString().trimmed();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item")) {
            inItem = false;
            // Items without a version are skipped; of equal versions the first is kept, since only
            // a strictly newer one replaces it.
            if (!item.version.isEmpty() && (!newest || isNewer(item.version, newest->version))) newest = item;
        }
    }
    // Malformed XML discards the whole result, even releases already parsed.
    if (xml.hasError()) return std::nullopt;
    return newest;
}

bool Updates::isNewer(const QString& candidate, const QString& current) {
    const QVersionNumber a = QVersionNumber::fromString(candidate);
    const QVersionNumber b = QVersionNumber::fromString(current);
    // A candidate with no leading number is never newer; otherwise segments compare numerically,
    // so "1.10" against "1.9" compares 10 with 9 and wins.
    if (a.isNull()) return false;
    return QVersionNumber::compare(a, b) > 0;
}

QNetworkAccessManager* Updates::network() {
    if (!network_) network_ = new QNetworkAccessManager(this);
    return network_;
}

void Updates::start(AppModel* model, QString currentVersion) {
    model_ = model;
    currentVersion_ = std::move(currentVersion);
    started_ = true;
    daily_.start();
    checkNow();
}

void Updates::checkNow() {
    // A check while one is in flight is dropped, not queued.
    if (checking_) return;
    const auto url = feedURL(QProcessEnvironment::systemEnvironment());
    if (!url) return;
    QNetworkRequest request(*url);
    request.setTransferTimeout(feedTimeout);
    // Never follow a redirect to a plain-text address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    checking_ = true;
    emit checkingChanged();
    QNetworkReply* reply = network()->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater frees the reply only after this handler has read it.
        reply->deleteLater();
        checking_ = false;
        emit checkingChanged();
        if (reply->error() != QNetworkReply::NoError) return; // try again at the next check
        const auto newest = newestRelease(reply->readAll());
        std::optional<Release> available;
        // An older or equal release leaves available_ empty, clearing any earlier offer.
        if (newest && isNewer(newest->version, currentVersion_)) {
            available = *newest;
            // Only a web page is offered to the user as the place to get it.
            if (!ServiceAddress::isAllowed(available->page)) available->page.clear();
        }
        available_ = available;
        emit checked();
        // One notification per newer version, not one a day.
        if (available_ && available_->version != announced_) {
            announced_ = available_->version;
            if (notice_) notice_(announced_);
        }
    });
}

} // namespace vantrel
