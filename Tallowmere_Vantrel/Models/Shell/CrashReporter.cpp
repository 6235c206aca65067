/*
 * Finds crash diagnostics left in the folder, turns each into a compact JSON body and posts the
 * bodies one at a time. deliverPending reads, deletes and converts the files, then hands the
 * bodies to send. send checks the enabling test and appends to queue_. postNext takes one body per
 * call and calls itself again when each reply finishes. Once the queue is empty, delivered reports
 * sent_. While sending_ is set, bodies from a later send join the running chain, and that chain's
 * single delivered counts them too.
 */
#include "Shell/CrashReporter.h"

#include "Shell/ServiceAddress.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vantrel {

CrashReporter::CrashReporter(Enabled enabled, QString folder, QProcessEnvironment environment, QObject* parent)
    : QObject(parent), enabled_(std::move(enabled)), folder_(std::move(folder)), environment_(std::move(environment)),
      facts_(CrashReport::currentEnvironment()) {}

void CrashReporter::deliverPending() {
    const QDir dir(folder_);
    QList<QByteArray> bodies;
    // Time sorts newest first, and Reversed turns that into oldest first, so crashes are reported
    // in the order they happened.
    const QStringList files = dir.entryList({QStringLiteral("crash-*.diag")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray content = file.readAll();
        file.close();
        // The file is removed before it is parsed, so content that cannot be parsed or yields no
        // report is dropped rather than tried again on the next run.
        file.remove();
        const auto diagnostic = CrashReport::fromCapturedFile(content);
        if (!diagnostic) continue;
        if (const auto report = CrashReport::make(*diagnostic, facts_))
            bodies << QJsonDocument(*report).toJson(QJsonDocument::Compact);
    }
    if (!bodies.isEmpty()) send(bodies);
}

void CrashReporter::send(QList<QByteArray> bodies) {
    // A null test counts as off; delivered(0) is still emitted, so anything waiting on it
    // finishes.
    if (!enabled_ || !enabled_()) {
        emit delivered(0);
        return;
    }
    queue_ += bodies;
    if (!sending_) {
        sending_ = true;
        // sent_ is reset only when a new chain starts, never by bodies that join a running one.
        sent_ = 0;
        postNext();
    }
}

void CrashReporter::postNext() {
    // The address is looked up again for each post; when there is none, the rest of the queue is
    // dropped and delivered reports only the posts made so far.
    const auto url = ServiceAddress::endpoint(environment_, QStringLiteral("v1/crashes"));
    if (queue_.isEmpty() || !url) {
        queue_.clear();
        sending_ = false;
        emit delivered(sent_);
        return;
    }
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeout_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->post(request, queue_.takeFirst());
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The answer is not looked at; a failed request is not retried.
        reply->deleteLater();
        // Every finished reply counts, failed ones included, so `sent` is the number of requests
        // that ended.
        ++sent_;
        postNext();
    });
}

} // namespace vantrel
