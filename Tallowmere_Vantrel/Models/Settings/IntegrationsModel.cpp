/*
 * Tests, stores and removes publishing service keys, and keeps each service's check state.
 * connectService makes a client with the typed key and lists its accounts on a worker thread,
 * saving the key only when that works. The result comes back on this model's thread, where the
 * Postiz address and the default service are recorded and the service is checked again. refreshAll
 * reads the keys first and then checks the services one at a time. removeKey clears the address
 * and the default before the key itself is removed.
 */
#include "Settings/IntegrationsModel.h"

#include "App/AppModel.h"
#include "Publishing/PublisherFactory.h"
#include "Settings/SettingsRules.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {

namespace {
// The settings entry for the self-hosted address; IntegrationsPaneModel reads the same name to
// fill in its field.
const QString postizBaseKey = QStringLiteral("postizBase");

// Cuts only blanks and tabs at both ends, so " a\t" becomes "a" while a trailing newline stays.
QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t'))) ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t'))) --end;
    return text.mid(start, end - start);
}

// What the worker thread hands back: whether the key was tested and stored, or else the message to
// show.
struct Attempt {
    bool stored = false;
    QString problem;
};
} // namespace

IntegrationsModel::IntegrationsModel(AppModel* app, std::shared_ptr<KeyStore> keys, PublisherMaker maker,
                                     QObject* parent)
    : QObject(parent), app_(app), keys_(keys ? SessionKeyStore::over(std::move(keys)) : PublisherFactory::sessionKeys()), maker_(std::move(maker)) {
    if (!maker_)
        maker_ = [](PublisherKind kind, const QString& key, const ServiceSettings& services) {
            return PublisherFactory::makePublisher(kind, key, services);
        };
    // The state asks this function for a client on each check. An override client wins, and a
    // service whose key is unknown or absent gets none.
    state_ = new PublisherState(
        [this](PublisherKind kind) -> std::shared_ptr<Publisher> {
            if (auto override = PublisherFactory::publisherOverride()) return override;
            const auto key = keys_->known(rawValue(kind));
            // known gives nothing while the store hasn't answered, and an empty value when it
            // answered without a key; either way there is no client.
            if (!key || !*key) return nullptr;
            return maker_(kind, **key, services());
        },
        this);
}

ServiceSettings IntegrationsModel::services() const {
    const QSettings none;
    return ServiceSettings::read(app_ ? app_->defaults() : none);
}

bool IntegrationsModel::hasKey(PublisherKind kind) const {
    const auto key = keys_->known(rawValue(kind));
    return key && key->has_value();
}

QString IntegrationsModel::shownKey(PublisherKind kind) const {
    const auto key = keys_->known(rawValue(kind));
    return key && *key ? SettingsRules::maskedKey(**key) : QString();
}

void IntegrationsModel::refreshAll(std::function<void()> done) {
    QPointer<IntegrationsModel> self(this);
    const QStringList accounts{rawValue(PublisherKind::publora), rawValue(PublisherKind::uploadpost),
                               rawValue(PublisherKind::postiz)};
    keys_->readAllLater(accounts, this, [self, done] {
        if (self) self->checkAll(done);
    });
}

void IntegrationsModel::checkAll(std::function<void()> done) {
    QPointer<IntegrationsModel> self(this);
    // Each check starts only after the previous one has finished, and the chain stops if the model
    // is gone. done runs after the last check.
    state_->check(PublisherKind::publora, [self, done] {
        if (!self) return;
        self->state_->check(PublisherKind::uploadpost, [self, done] {
            if (!self) return;
            self->state_->check(PublisherKind::postiz, [done] {
                if (done) done();
            });
        });
    });
}

void IntegrationsModel::connectService(PublisherKind kind, const QString& typedKey, const QString& typedPostizBase,
                                       std::function<void(bool)> done) {
    // The key loses surrounding whitespace of every kind, but the address below loses only blanks
    // and tabs.
    const QString key = typedKey.trimmed();
    if (key.isEmpty()) {
        state_->setError(kind, QStringLiteral("Paste the key first."));
        if (done) done(false);
        return;
    }
    ServiceSettings services = this->services();
    const QString address = trimSpacesAndTabs(typedPostizBase);
    if (kind == PublisherKind::postiz) {
        // The key goes only to an address that keeps it private on the way.
        if (const auto problem = postizAddressProblem(address)) {
            state_->setError(kind, *problem);
            if (done) done(false);
            return;
        }
        services.postizBase = address;
    }
    // The client is made here with the typed key and, for Postiz, the typed address. The key store
    // is captured by its own shared pointer, so the worker keeps it alive.
    std::shared_ptr<Publisher> publisher = maker_(kind, key, services);
    std::shared_ptr<SessionKeyStore> keys = keys_;
    auto* watcher = new QFutureWatcher<Attempt>(this);
    // The watcher belongs to this model and the connection uses the model as its context, so the
    // handler runs on the model's thread and never after the model is gone.
    connect(watcher, &QFutureWatcher<Attempt>::finished, this, [this, watcher, kind, address, done] {
        const Attempt attempt = watcher->result();
        watcher->deleteLater();
        if (!attempt.stored) {
            state_->setError(kind, attempt.problem);
            if (done) done(false);
            return;
        }
        // The address is kept with the key that worked through it.
        if (kind == PublisherKind::postiz && app_) app_->defaults().setValue(postizBaseKey, address);
        if (app_ && !app_->defaultPublisher()) app_->setDefaultPublisher(kind);
        state_->check(kind, [done] {
            if (done) done(true);
        });
    });
    watcher->setFuture(QtConcurrent::run([publisher, keys, kind, key]() -> Attempt {
        // Each occurrence of the key in an error message is replaced by eight mask characters
        // before the message is shown.
        const auto withoutKey = [&key](QString text) { return text.replace(key, QString(8, QChar(0x2022))); };
        try {
            publisher->accounts();
        } catch (const PublisherError& error) {
            return {false, withoutKey(error.message())};
        } catch (const std::exception& error) {
            return {false, withoutKey(QString::fromUtf8(error.what()))};
        }
        try {
            // Saving comes only after the account list succeeded, so a key that fails the test is
            // never stored.
            keys->save(key, rawValue(kind));
        } catch (const KeychainError& error) {
            return {false, error.message()};
        }
        return {true, {}};
    }));
}

void IntegrationsModel::removeKey(PublisherKind kind, std::function<void()> done) {
    // The self-hosted address goes with its key: a later key is never sent to it unasked.
    if (kind == PublisherKind::postiz && app_) app_->defaults().remove(postizBaseKey);
    if (app_ && app_->defaultPublisher() == kind) app_->setDefaultPublisher(std::nullopt);
    QPointer<IntegrationsModel> self(this);
    keys_->removeLater(rawValue(kind), this, [self, kind, done = std::move(done)] {
        if (self) self->state_->check(kind, done);
    });
}

} // namespace vantrel
