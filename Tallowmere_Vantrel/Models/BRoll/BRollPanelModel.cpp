/*
 * Backs the B-roll panel. Each time a property is read, it reads the current clip's pieces,
 * selection and cuts from the ClipSession, and it sends every edit (mode, start, end, remove, add)
 * back to the session. The controller, when set, supplies the settings for the own-footage folder
 * and stock access, plus the episode folder. Without one, default settings and the session's
 * documents folder are used. Signals from the session and controller are rewired whenever either
 * changes and all come out as changed. Stock searches and downloads go through runAway, which runs
 * the work on the thread pool and delivers its outcome, or its failure text, on the interface
 * thread.
 */
#include "BRoll/BRollPanelModel.h"

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "Net/AddressRules.h"
#include "BRoll/BRollPanelRules.h"
#include "BRoll/OwnFootage.h"
#include "Pipeline/EpisodeController.h"
#include "Publishing/PublisherFactory.h"

#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

namespace vantrel {
namespace {

// What comes back from the work done off the interface thread: its value or
// the failure's description.
struct Failure {
    QString description;
};
template <class T>
using Outcome = std::variant<T, Failure>;

// Turns the three error kinds into a Failure carrying their text; an exception not derived from
// std::exception is not caught here.
template <class T, class Work>
Outcome<T> attempt(Work&& work) {
    try {
        return work();
    } catch (const BRollLibrary::StockError& error) {
        return Failure{error.description()};
    } catch (const BRollLibrary::FileError& error) {
        return Failure{error.message()};
    } catch (const std::exception& error) {
        return Failure{QString::fromUtf8(error.what())};
    }
}

// Runs `work` on the thread pool and hands its outcome to `done` on the
// interface thread while `context` lives.
template <class T, class Work, class Done>
void runAway(QObject* context, Work work, Done done) {
    // The watcher is parented to context. If context is destroyed first, the watcher goes with it
    // and `done` never runs against a dead object.
    auto* watcher = new QFutureWatcher<Outcome<T>>(context);
    QObject::connect(watcher, &QFutureWatcher<Outcome<T>>::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([work] { return attempt<T>(work); }));
}

QString text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

BRollPanelModel::BRollPanelModel(QObject* parent)
    : QObject(parent), openFolder_([](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }) {}

void BRollPanelModel::setSession(ClipSession* session) {
    if (session_ == session) return;
    session_ = session;
    reconnect();
}

QObject* BRollPanelModel::controllerObject() const { return controller_.data(); }

void BRollPanelModel::setControllerObject(QObject* controller) {
    // Any object that is not an EpisodeController becomes a null controller, which clears the
    // current one.
    auto* episode = qobject_cast<EpisodeController*>(controller);
    if (controller_ == episode) return;
    controller_ = episode;
    reconnect();
    // The own-footage list and the key state are read again only when the controller actually
    // changes.
    readStartState();
}

void BRollPanelModel::setFolderOpener(std::function<void(const QString&)> open) { openFolder_ = std::move(open); }

void BRollPanelModel::reconnect() {
    // The old connections are dropped first, so a replaced session or controller stops notifying
    // this panel.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    auto notify = [this] { emit changed(); };
    if (session_) {
        // Clip, selection and time changes all alter what items and the selection show, so they
        // share the one changed signal.
        for (auto signal : {&ClipSession::clipChanged, &ClipSession::selectionChanged, &ClipSession::timeChanged})
            connections_.push_back(connect(session_.data(), signal, this, notify));
    }
    if (controller_) connections_.push_back(connect(controller_.data(), &EpisodeController::changed, this, notify));
    // sessionChanged is the notify signal for both the session and controller properties.
    emit sessionChanged();
    emit changed();
}

void BRollPanelModel::readStartState() {
    own_ = BRollLibrary::ownFootage(ownFolder());
    emit ownChanged();
    // A key saved elsewhere (the Integrations pane) shows here too.
    const auto keys = PublisherFactory::sessionKeys();
    // The previous key watch is dropped before a new one is made, so repeated controller changes
    // don't stack handlers.
    disconnect(keyWatch_);
    keyWatch_ = connect(keys.get(), &SessionKeyStore::keyChanged, this, [this](const QString& account) {
        // Only a change to the stock account's key makes the panel read it again.
        if (account == BRollLibrary::stockAccount) readKey();
    });
    readKey();
}

void BRollPanelModel::readKey() {
    // Only whether a key exists is kept; the key's value itself is never stored in the panel.
    PublisherFactory::sessionKeys()->readLater(BRollLibrary::stockAccount, this,
                                               [this](std::optional<QString> key) { setHasKey(key.has_value()); });
}

void BRollPanelModel::setHasKey(bool hasKey) {
    if (hasKey == hasKey_) return;
    hasKey_ = hasKey;
    emit stockChanged();
}

QString BRollPanelModel::ownFolder() const {
    // Without an app, the default folder is used and created here.
    if (controller_ && controller_->app()) return BRollLibrary::folder(controller_->app()->defaults());
    const QString folder = AppFolders::defaultBRollFolder();
    QDir().mkpath(folder);
    return folder;
}

BRollLibrary::StockAccess BRollPanelModel::stockAccess() const {
    if (controller_ && controller_->app()) return BRollLibrary::StockAccess::standard(controller_->app()->defaults());
    return BRollLibrary::StockAccess::standard(QSettings());
}

std::filesystem::path BRollPanelModel::episodeFolder() const {
    // Without a controller, the session's documents folder stands in for the episode folder.
    return controller_ ? controller_->project().url() : session_->documents().folder();
}

// --- What the panel shows --------------------------------------------------------------

QVariantList BRollPanelModel::items() const {
    QVariantList list;
    if (!ready()) return list;
    const EditorSelection& selection = session_->selection();
    for (const BRoll& item : session_->clip().broll) {
        // The subtitle is empty when there are no cuts or when the piece's span has no output
        // span.
        const auto subtitle = BRollPanelRules::subtitle(item, session_->cuts());
        list << QVariantMap{{"id", text(item.id)},
                            {"title", BRollPanelRules::title(item)},
                            {"subtitle", subtitle.value_or(QString())},
                            {"selected", selection == EditorSelection::broll(item.id)}};
    }
    return list;
}

std::optional<BRoll> BRollPanelModel::selectedItem() const {
    if (!ready()) return std::nullopt;
    const EditorSelection& selection = session_->selection();
    for (const BRoll& item : session_->clip().broll)
        if (selection == EditorSelection::broll(item.id)) return item;
    return std::nullopt;
}

QString BRollPanelModel::selectedId() const {
    const auto item = selectedItem();
    return item ? text(item->id) : QString();
}

QString BRollPanelModel::selectedMode() const {
    const auto item = selectedItem();
    if (!item) return {};
    // enumText gives a character view, converted using its explicit size rather than relying on a
    // terminator.
    const auto raw = enumText(item->mode);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

QVariantList BRollPanelModel::modes() const {
    QVariantList list;
    for (const BRoll::Mode mode : {BRoll::Mode::fill, BRoll::Mode::pip, BRoll::Mode::split}) {
        const auto raw = enumText(mode);
        list << QVariantMap{{"value", QString::fromUtf8(raw.data(), qsizetype(raw.size()))},
                            {"label", BRollPanelRules::modeLabel(mode)}};
    }
    return list;
}

QString BRollPanelModel::folderNote() const { return BRollPanelRules::folderNote(ownFolder(), QDir::homePath()); }

QVariantList BRollPanelModel::own() const {
    QVariantList list;
    // At most ownTiles tiles are shown; own_ still keeps every file that was found.
    for (std::size_t i = 0; i < own_.size() && i < std::size_t(BRollPanelRules::ownTiles); ++i)
        list << QVariantMap{{"path", own_[i]},
                            {"url", QUrl::fromLocalFile(own_[i])},
                            {"tooltip", BRollPanelRules::ownTooltip(own_[i])}};
    return list;
}

QVariantList BRollPanelModel::results() const {
    QVariantList list;
    // A thumbnail from an address that is not allowed becomes an empty URL, so no picture is shown
    // for it.
    for (const auto& video : results_)
        // Pictures come only from addresses requests may go to.
        list << QVariantMap{{"id", QString::number(video.id)},
                            {"chip", BRollPanelRules::durationChip(video.duration)},
                            {"thumbnail", net::isAllowedAddress(video.thumbnail) ? video.thumbnail : QUrl()},
                            {"tooltip", BRollPanelRules::stockTooltip(video.author)}};
    return list;
}

QString BRollPanelModel::keyHint() const { return BRollPanelRules::keyHint(); }

// --- Actions ------------------------------------------------------------------------------

void BRollPanelModel::setMessage(std::optional<QString> message) {
    // An unchanged message emits nothing, so the view is not refreshed needlessly.
    if (message_ == message) return;
    message_ = std::move(message);
    emit messageChanged();
}

void BRollPanelModel::setSearching(bool searching) {
    if (searching_ == searching) return;
    searching_ = searching;
    emit stockChanged();
}

double BRollPanelModel::select(const QString& id) {
    if (!ready()) return -1;
    for (const BRoll& item : session_->clip().broll) {
        if (text(item.id) != id) continue;
        session_->setSelection(EditorSelection::broll(item.id));
        // The piece is selected even when no seek time exists; in that case the answer is -1.
        return BRollPanelRules::seekTime(item, session_->cuts()).value_or(-1);
    }
    return -1;
}

void BRollPanelModel::setMode(const QString& raw) {
    auto item = selectedItem();
    // Unknown mode text, or no selected piece, leaves everything as it is.
    const auto mode = enumFromText<BRoll::Mode>(raw.toStdString());
    if (!item || !mode) return;
    item->mode = *mode;
    session_->updateBRoll(*item);
}

void BRollPanelModel::startHere() {
    // The piece's start moves to the session's source time; the rules keep it at least
    // shortestPiece away from the end.
    if (const auto item = selectedItem())
        session_->updateBRoll(BRollPanelRules::startingHere(*item, session_->sourceTime()));
}

void BRollPanelModel::endHere() {
    if (const auto item = selectedItem())
        session_->updateBRoll(BRollPanelRules::endingHere(*item, session_->sourceTime()));
}

void BRollPanelModel::remove() {
    if (const auto item = selectedItem()) session_->removeBRoll(item->id);
}

void BRollPanelModel::addFile(const QVariant& file) {
    if (!ready()) return;
    const QUrl url = file.toUrl();
    // Accepts either a file URL or a plain path string.
    const QString path = url.isLocalFile() ? url.toLocalFile() : file.toString();
    try {
        const QString relative = BRollLibrary::copyIntoEpisode(path, episodeFolder());
        session_->addBRoll(relative.toStdString(), BRoll::Mode::fill);
        setMessage(std::nullopt);
    } catch (const BRollLibrary::FileError& error) {
        // Only FileError is caught here, and its message is shown in the panel.
        setMessage(BRollPanelRules::addFailed(error.message()));
    }
}

void BRollPanelModel::refresh() {
    own_ = BRollLibrary::ownFootage(ownFolder());
    emit ownChanged();
}

void BRollPanelModel::openFolder() {
    if (openFolder_) openFolder_(ownFolder());
}

void BRollPanelModel::search(const QString& query) {
    if (query.isEmpty() || !ready()) return;
    setSearching(true);
    setMessage(std::nullopt);
    // A vertical clip asks the stock search for portrait videos.
    const bool portrait = BRollPanelRules::wantsPortrait(session_->clip().aspect);
    runAway<std::vector<BRollLibrary::StockVideo>>(
        this, [query, portrait, access = stockAccess()] { return BRollLibrary::searchStock(query, portrait, access); },
        [this](const Outcome<std::vector<BRollLibrary::StockVideo>>& outcome) {
            if (const auto* videos = std::get_if<std::vector<BRollLibrary::StockVideo>>(&outcome))
                results_ = *videos;
            else
                setMessage(std::get<Failure>(outcome).description);
            // stockChanged is emitted directly rather than through setSearching. An earlier search
            // may already have cleared searching_, and the new results must still be announced. On
            // failure the previous results stay shown.
            searching_ = false;
            emit stockChanged();
        });
}

bool BRollPanelModel::saveKey(const QString& typed) {
    // keptKey refuses a key that cleaning rejects or that is shorter than shortestKey.
    const auto key = BRollPanelRules::keptKey(typed);
    if (!key) {
        setMessage(BRollPanelRules::keyTooShort());
        return false;
    }
    // A key the keyring doesn't keep leaves the key field showing, empty.
    PublisherFactory::sessionKeys()->saveLater(*key, BRollLibrary::stockAccount, this,
                                               [this](std::optional<QString> failure) { setHasKey(!failure); });
    setMessage(std::nullopt);
    return true;
}

void BRollPanelModel::download(int index) {
    // Requests with an index outside the current results are ignored.
    if (!ready() || index < 0 || std::size_t(index) >= results_.size()) return;
    setMessage(BRollPanelRules::downloading);
    // Guarded pointers, because the panel or the session may be gone when the download ends.
    QPointer<BRollPanelModel> self(this);
    QPointer<ClipSession> session(session_);
    // Kept by the session: a download that ends after the panel is gone still adds its piece.
    runAway<QString>(
        session_.data(),
        [video = results_[std::size_t(index)], folder = episodeFolder(), access = stockAccess()] {
            return BRollLibrary::download(video, folder, access);
        },
        [self, session](const Outcome<QString>& outcome) {
            if (const auto* path = std::get_if<QString>(&outcome)) {
                if (session) session->addBRoll(path->toStdString(), BRoll::Mode::fill);
                if (self) self->setMessage(std::nullopt);
            } else if (self) {
                self->setMessage(BRollPanelRules::downloadStopped(std::get<Failure>(outcome).description));
            }
        });
}

} // namespace vantrel
