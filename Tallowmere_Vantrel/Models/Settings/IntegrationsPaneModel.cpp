/*
 * Backs the integrations pane in QML. It owns an IntegrationsModel, mirrors the masked publishing
 * and stock-video keys from the session key store, and turns service state into rows of plain
 * maps. The key form, the remove confirmation and the stock-key block keep their own small state
 * here and report changes through servicesChanged or stockChanged. Setting the application model
 * or the services rebuilds the inner model and its connections. Keys arrive from the store's
 * thread through keyChanged, which re-reads all of them.
 */
#include "Settings/IntegrationsPaneModel.h"

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "Publishing/PlatformSymbol.h"
#include "Publishing/PublisherFactory.h"
#include "Settings/IntegrationsTexts.h"
#include "Settings/SettingsRules.h"

#include <QDir>

namespace vantrel {

namespace {
// The key store account that holds the stock video key, next to the accounts named by the
// publishers' raw values.
const QString stockAccount = QStringLiteral("pexels");
} // namespace

IntegrationsPaneModel::IntegrationsPaneModel(QObject* parent) : QObject(parent) {}

void IntegrationsPaneModel::setServices(std::shared_ptr<KeyStore> keys, IntegrationsModel::PublisherMaker maker) {
    // A null store is left empty here and replaced by the application's session keys in build.
    keys_ = keys ? SessionKeyStore::over(std::move(keys)) : nullptr;
    maker_ = std::move(maker);
    build();
}

QObject* IntegrationsPaneModel::appModel() const { return app_.data(); }

void IntegrationsPaneModel::setAppModel(QObject* model) {
    auto* app = qobject_cast<AppModel*>(model);
    if (app == app_) return;
    app_ = app;
    // The same settings entry IntegrationsModel writes after a working Postiz connection. Without
    // an application model the field starts empty.
    postizBase_ = app_ ? app_->defaults().value(QStringLiteral("postizBase")).toString() : QString();
    build();
    emit appModelChanged();
    emit postizBaseChanged();
}

void IntegrationsPaneModel::build() {
    // The old connections and inner model go first, so no signal from the replaced state reaches
    // this pane after it is deleted.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    delete integrations_;
    if (!keys_) keys_ = PublisherFactory::sessionKeys();
    integrations_ = new IntegrationsModel(app_, keys_, maker_, this);
    // The keyring answers on its own thread; the pane shows each key as it comes.
    connections_ << connect(keys_.get(), &SessionKeyStore::keyChanged, this, &IntegrationsPaneModel::readKeys);
    connections_ << connect(&integrations_->state(), &PublisherState::changed, this,
                            &IntegrationsPaneModel::servicesChanged);
    if (app_)
        connections_ << connect(app_, &AppModel::defaultPublisherChanged, this, &IntegrationsPaneModel::servicesChanged);
    // Reading at the end fills the rows from what the store already knows and asks the store for
    // the rest.
    readKeys();
}

// Each key is in one of three cases: not answered yet (queued for reading), answered without a key
// (left out), or present (kept masked).
void IntegrationsPaneModel::readKeys() {
    storedKeys_.clear();
    QStringList unknown;
    for (PublisherKind kind : IntegrationsTexts::services) {
        const auto key = keys_->known(rawValue(kind));
        if (!key) unknown << rawValue(kind);
        if (key && *key) storedKeys_[kind] = SettingsRules::maskedKey(**key);
    }
    const auto stock = keys_->known(stockAccount);
    if (!stock) unknown << stockAccount;
    stockKey_ = stock && *stock ? std::optional<QString>(SettingsRules::maskedKey(**stock)) : std::nullopt;
    // Those not known yet are read off the interface thread; keyChanged brings them here.
    if (!unknown.isEmpty()) keys_->readAllLater(unknown, this, [] {});
    emit servicesChanged();
    emit stockChanged();
}

std::optional<QString> IntegrationsPaneModel::shownKeyFor(PublisherKind kind) const {
    // A key from the store always wins over the screenshot sample.
    if (const auto found = storedKeys_.find(kind); found != storedKeys_.end()) return found->second;
    // Screenshot mode shows its sample service as connected with a sample key.
    if (PublisherFactory::publisherOverride() && app_ && app_->defaultPublisher() == kind)
        return SettingsRules::maskedKey(IntegrationsTexts::sampleKey());
    return std::nullopt;
}

QVariantList IntegrationsPaneModel::services() const {
    QVariantList rows;
    if (!integrations_) return rows;
    const PublisherState& state = integrations_->state();
    // Gives one row per service in IntegrationsTexts::services order, built fresh on every read.
    // The status comes from whether a key is shown, whether an error is recorded, and the
    // accounts, which are absent when the state holds no list for the service.
    for (PublisherKind kind : IntegrationsTexts::services) {
        const auto key = shownKeyFor(kind);
        const auto error = state.errors().find(kind);
        const auto listed = state.accounts().find(kind);
        const std::optional<std::vector<PublisherAccount>> accounts =
            listed != state.accounts().end() ? std::optional(listed->second) : std::nullopt;
        const SettingsRules::ServiceStatus status =
            SettingsRules::publisherStatus(kind, key.has_value(), error != state.errors().end(), accounts);
        QVariantList chips;
        if (accounts)
            for (const PublisherAccount& account : *accounts)
                chips << QVariantMap{{QStringLiteral("symbol"), symbolName(account.platform)},
                                     {QStringLiteral("name"), account.name},
                                     {QStringLiteral("healthy"), account.healthy},
                                     {QStringLiteral("tooltip"),
                                      account.problem.value_or(IntegrationsTexts::platformName(account.platform))}};
        const bool isDefault = app_ && app_->defaultPublisher() == kind;
        const auto home = homePage(kind);
        const IntegrationsTexts::ServiceTexts texts = IntegrationsTexts::serviceTexts(kind);
        rows << QVariantMap{
            {QStringLiteral("service"), rawValue(kind)},
            {QStringLiteral("name"), displayName(kind)},
            {QStringLiteral("letter"), texts.letter},
            {QStringLiteral("meta"), texts.meta},
            {QStringLiteral("badge"), isDefault ? QStringLiteral("Default") : QString()},
            {QStringLiteral("isDefault"), isDefault},
            {QStringLiteral("statusText"), status.text},
            {QStringLiteral("statusTone"), int(status.tone)},
            {QStringLiteral("showActions"), kind != PublisherKind::postbridge},
            {QStringLiteral("hasKey"), key.has_value()},
            {QStringLiteral("shownKey"), key.value_or(QString())},
            {QStringLiteral("accounts"), chips},
            {QStringLiteral("error"), error != state.errors().end() ? error->second : QString()},
            {QStringLiteral("busy"), state.busy().count(kind) > 0},
            {QStringLiteral("editing"), editing_ == kind},
            {QStringLiteral("signUpText"), home ? SettingsRules::signUpText(kind) : QString()},
            {QStringLiteral("signUpAddress"), home.value_or(QString())},
            {QStringLiteral("affiliate"), false},
            {QStringLiteral("keyLabel"), IntegrationsTexts::keyLabel(kind)},
            {QStringLiteral("keyPlaceholder"), IntegrationsTexts::keyPlaceholder(kind)},
            {QStringLiteral("isPostiz"), kind == PublisherKind::postiz},
        };
    }
    return rows;
}

QString IntegrationsPaneModel::editing() const { return editing_ ? rawValue(*editing_) : QString(); }

void IntegrationsPaneModel::setKeyText(const QString& text) {
    // The setters return early on an unchanged value, so bindings see no change signal when
    // nothing changed.
    if (text == keyText_) return;
    keyText_ = text;
    emit keyTextChanged();
}

void IntegrationsPaneModel::setPostizBase(const QString& text) {
    if (text == postizBase_) return;
    postizBase_ = text;
    emit postizBaseChanged();
}

// The placeholder is the hosted address that a default ServiceSettings carries.
QString IntegrationsPaneModel::postizPlaceholder() { return ServiceSettings().postizHostedBase; }

QString IntegrationsPaneModel::confirmRemove() const { return confirmRemove_ ? rawValue(*confirmRemove_) : QString(); }

QString IntegrationsPaneModel::confirmTitle() const {
    return confirmRemove_ ? IntegrationsTexts::removeTitle(*confirmRemove_) : QString();
}

QString IntegrationsPaneModel::stockDetail() const {
    if (!app_) return {};
    const QString folder = AppFolders::brollFolder(app_->defaults());
    // The b-roll folder is shown shortened against the home folder.
    return IntegrationsTexts::stockHeadingDetail(SettingsRules::shortenedPath(folder, QDir::homePath()));
}

QString IntegrationsPaneModel::stockKeyShown() const { return stockKey_.value_or(QString()); }

void IntegrationsPaneModel::setStockText(const QString& text) {
    if (text == stockText_) return;
    stockText_ = text;
    emit stockTextChanged();
}

QString IntegrationsPaneModel::stockLinkTitle() {
    return QStringLiteral("Get a free key at ") + SettingsRules::stockKeyPage();
}

QString IntegrationsPaneModel::stockLinkAddress() { return IntegrationsTexts::stockKeyAddress(); }

// Publishing ---------------------------------------------------------------------

void IntegrationsPaneModel::refreshAll() { refreshAll({}); }

void IntegrationsPaneModel::refreshAll(std::function<void()> done) {
    if (!integrations_) return;
    // Keys are re-read from what the store knows before the keyring read and the service checks
    // start.
    readKeys();
    integrations_->refreshAll(std::move(done));
}

void IntegrationsPaneModel::openForm(const QString& service) {
    const auto kind = publisherKindFromRaw(service);
    // Unknown names and postbridge open no form; each time a form opens, the typed key is cleared.
    if (!kind || *kind == PublisherKind::postbridge) return;
    editing_ = kind;
    setKeyText({});
    emit servicesChanged();
}

void IntegrationsPaneModel::closeForm() {
    if (!editing_) return;
    editing_.reset();
    emit servicesChanged();
}

void IntegrationsPaneModel::connectService(const QString& service) {
    const auto kind = publisherKindFromRaw(service);
    if (!kind || !integrations_) return;
    QPointer<IntegrationsPaneModel> self(this);
    // The typed key and address are taken as they stand at the press.
    integrations_->connectService(*kind, keyText_, postizBase_, [self, kind, service](bool stored) {
        if (!self) return;
        if (stored) {
            self->readKeys();
            // The form closes only if it still shows the same service, since another may have been
            // opened while the test ran. connectFinished is sent for success and failure alike.
            if (self->editing_ == kind) self->closeForm();
        }
        emit self->connectFinished(service, stored);
    });
}

void IntegrationsPaneModel::check(const QString& service) {
    if (const auto kind = publisherKindFromRaw(service); kind && integrations_) integrations_->state().check(*kind);
}

void IntegrationsPaneModel::makeDefault(const QString& service) {
    if (const auto kind = publisherKindFromRaw(service); kind && app_) app_->setDefaultPublisher(*kind);
}

void IntegrationsPaneModel::askRemove(const QString& service) {
    // An unknown name gives no kind, which clears a pending confirmation.
    confirmRemove_ = publisherKindFromRaw(service);
    emit confirmRemoveChanged();
}

void IntegrationsPaneModel::removeConfirmed() {
    // The kind is copied before keepKey clears it, so the confirmation is cleared even when
    // nothing gets removed.
    const auto kind = confirmRemove_;
    keepKey();
    if (!kind || !integrations_) return;
    integrations_->removeKey(*kind);
    // The store removes the key later; this re-read shows what the store knows at this moment.
    readKeys();
}

void IntegrationsPaneModel::keepKey() {
    if (!confirmRemove_) return;
    confirmRemove_.reset();
    emit confirmRemoveChanged();
}

// Stock video -----------------------------------------------------------------------

void IntegrationsPaneModel::addStockKey() {
    addingStock_ = true;
    emit stockChanged();
}

void IntegrationsPaneModel::cancelStockKey() {
    addingStock_ = false;
    emit stockChanged();
}

void IntegrationsPaneModel::saveStockKey() {
    // A key that fails the check is not saved, and its problem is shown in the block.
    const SettingsRules::StockKeyCheck checked = SettingsRules::checkStockKey(stockText_);
    if (!checked.key) {
        stockMessage_ = checked.problem;
        emit stockChanged();
        return;
    }
    QPointer<IntegrationsPaneModel> self(this);
    keys_->saveLater(*checked.key, stockAccount, this, [self](std::optional<QString> failure) {
        if (!self) return;
        if (failure) {
            // Said, not swallowed: the block would otherwise just stay "Not connected".
            self->stockMessage_ = failure;
            self->readKeys();
            return;
        }
        self->readKeys();
        // The typed text, the open block and the message are cleared only after a successful save.
        self->setStockText({});
        self->addingStock_ = false;
        self->stockMessage_.reset();
        emit self->stockChanged();
    });
}

void IntegrationsPaneModel::removeStockKey() {
    // The shown key is cleared at once, before the store's removal finishes.
    stockKey_.reset();
    emit stockChanged();
    keys_->removeLater(stockAccount, this);
}

} // namespace vantrel
