/*
 * Reads, stores and removes keys as QtKeychain jobs filed under one service name. Each job is
 * driven by a local event loop that has a time limit. A job that outlives the limit deletes itself
 * once it finishes; one that ends in time is deleted by the call that started it.
 */
#include "Publishing/SecretServiceKeyStore.h"

#include <QEventLoop>
#include <QStringDecoder>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace vantrel {
namespace {

// Runs a job to its end, or until the patience runs out; false then.
bool runJob(QKeychain::Job& job, std::chrono::milliseconds patience) {
    // The caller decides when the job is deleted, since a timed-out job must outlive this
    // function.
    job.setAutoDelete(false);
    // Keys are never written to a plain file, whatever happens.
    job.setInsecureFallback(false);
    // The loop is the context of both the connection and the timer, so a job finishing after this
    // returns no longer reaches these locals.
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(); then no loop is entered.
    if (!finished) loop.exec();
    return finished;
}

// QtKeychain errors not named here become other.
KeychainError::Reason reasonOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoBackendAvailable: return KeychainError::Reason::noService;
    case QKeychain::AccessDeniedByUser: return KeychainError::Reason::dismissed;
    case QKeychain::AccessDenied: return KeychainError::Reason::denied;
    default: return KeychainError::Reason::other;
    }
}

} // namespace

QString SecretServiceKeyStore::serviceName() { return QStringLiteral("com.tallowmere.vantrel.publisher"); }

SecretServiceKeyStore::SecretServiceKeyStore(std::chrono::milliseconds patience) : patience_(patience) {}

std::optional<QString> SecretServiceKeyStore::read(const QString& account) const {
    auto* job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(account);
    if (!runJob(*job, patience_)) {
        // Still waiting on the Secret Service: let the job end on its own.
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return std::nullopt;
    }
    std::unique_ptr<QKeychain::ReadPasswordJob> owner(job);
    // Any error, including a missing entry, reads as no key.
    if (job->error() != QKeychain::NoError) return std::nullopt;
    // Bytes that are not valid UTF-8 read as no key rather than as text with replacement
    // characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(job->binaryData());
    if (decoder.hasError()) return std::nullopt;
    return text;
}

void SecretServiceKeyStore::save(const QString& value, const QString& account) {
    auto* job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(account);
    job->setTextData(value);
    if (!runJob(*job, patience_)) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        throw KeychainError(KeychainError::Reason::timedOut);
    }
    std::unique_ptr<QKeychain::WritePasswordJob> owner(job);
    // The raw QtKeychain error code travels with the reason.
    if (job->error() != QKeychain::NoError) throw KeychainError(reasonOf(job->error()), int(job->error()));
}

void SecretServiceKeyStore::remove(const QString& account) {
    auto* job = new QKeychain::DeletePasswordJob(serviceName());
    job->setKey(account);
    if (!runJob(*job, patience_)) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        // Removal reports nothing, whether it finished, timed out or failed.
        return;
    }
    delete job;
}

} // namespace vantrel
