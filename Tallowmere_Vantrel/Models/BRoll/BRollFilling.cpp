/*
 * Finds footage for B-roll pieces that have search words but no file, working through the
 * episode's clips one piece at a time. The constructor copies the plan into per-clip work lists.
 * start asks off the interface thread whether a stock key is stored, then next drives the loop: it
 * tries the own-footage folder on the spot and, failing that, hands the piece to a thread-pool
 * stock search whose result comes back through found, which calls next again. Each clip's files
 * are written through the controller once all its pieces are tried, and finish reports the count
 * and deletes the object.
 */
#include "BRoll/BRollFilling.h"

#include "BRoll/OwnFootage.h"
#include "Pipeline/EpisodeController.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vantrel {
namespace BRollLibrary {
namespace {

// A piece counts as missing only when it has words to search for and no file; a piece with neither
// is never filled.
bool isMissing(const BRoll& item) { return !item.file && item.query; }

} // namespace

bool hasMissing(const ClipPlan& plan) {
    for (const Clip& clip : plan.clips)
        for (const BRoll& item : clip.broll)
            if (isMissing(item)) return true;
    return false;
}

// A piece named in `files` is skipped when it already has a file or has lost its words. For
// example, a piece the user gave a file during the search keeps that file.
bool applyFiles(Clip& clip, const std::map<std::string, QString>& files) {
    bool changed = false;
    for (BRoll& item : clip.broll) {
        const auto file = files.find(item.id);
        if (file == files.end() || !isMissing(item)) continue;
        item.file = file->second.toStdString();
        changed = true;
    }
    return changed;
}

FillingAccess FillingAccess::standard(const QSettings& settings) {
    // The settings object outlives every filling: it is the application's.
    return {[&settings] { return folder(settings); }, StockAccess::standard(settings)};
}

void restoreMissing(EpisodeController& controller, FillingAccess access, std::function<void(int)> done) {
    // Parented to the controller, so the filling goes away with its episode; otherwise it deletes
    // itself in finish.
    auto* filling = new BRollFilling(controller, std::move(access), std::move(done));
    // Begins once the caller is done: the caller may be in the middle of a reload.
    QMetaObject::invokeMethod(filling, &BRollFilling::start, Qt::QueuedConnection);
}

} // namespace BRollLibrary

BRollFilling::BRollFilling(EpisodeController& controller, BRollLibrary::FillingAccess access,
                           std::function<void(int)> done)
    : QObject(&controller), controller_(&controller), access_(std::move(access)), done_(std::move(done)) {
    // A snapshot of the plan as it stands now: pieces added later are not filled by this run.
    // Clips with nothing missing get no entry, so an empty work_ means there is nothing to do.
    for (const Clip& clip : controller.plan().clips) {
        ClipWork work{clip.id, clip.aspect == Aspect::vertical, {}, {}};
        for (const BRoll& item : clip.broll)
            if (!item.file && item.query) work.pieces.push_back({item.id, QString::fromStdString(*item.query)});
        if (!work.pieces.empty()) work_.push_back(std::move(work));
    }
}

void BRollFilling::start() {
    // Even with nothing to do, done still hears 0 and the object still deletes itself.
    if (work_.empty()) return finish();
    // Whether a stock key is stored is asked away from the interface thread:
    // the keyring may wait on its unlock prompt.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        watcher->deleteLater();
        stockKey_ = watcher->result();
        next();
    });
    // The stock access is captured by value, so the background task never touches this object.
    watcher->setFuture(QtConcurrent::run([stock = access_.stock] { return stock.hasKey(); }));
}

// Re-entered from found after each stock lookup; clip_ and piece_ hold the position between calls.
// Only a stock search makes it return early and wait. Without a key, a piece with no own match is
// simply passed over.
void BRollFilling::next() {
    while (clip_ < work_.size()) {
        ClipWork& work = work_[clip_];
        // All of this clip's pieces have been tried, so its files are written before the next clip
        // starts.
        if (piece_ >= work.pieces.size()) {
            writeClip(work);
            ++clip_;
            piece_ = 0;
            continue;
        }
        const Piece& piece = work.pieces[piece_];
        if (const auto file = ownFile(piece)) {
            work.files[piece.id] = *file;
            ++count_;
            ++piece_;
            continue;
        }
        if (stockKey_) return lookInStock(piece, work.portrait);
        ++piece_;
    }
    finish();
}

std::optional<QString> BRollFilling::ownFile(const Piece& piece) {
    if (!controller_) return std::nullopt;
    // Asked afresh for each piece, so a folder changed during the run is used from the next piece
    // on.
    const QString folder = access_.ownFolder ? access_.ownFolder() : QString();
    const auto match = BRollLibrary::bestMatch(piece.query, BRollLibrary::ownFootage(folder));
    if (!match) return std::nullopt;
    try {
        // A failed copy gives no file, which leaves the piece to the stock search or to a later
        // run.
        return BRollLibrary::copyIntoEpisode(*match, controller_->project().url());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void BRollFilling::lookInStock(const Piece& piece, bool portrait) {
    // The episode is gone: nothing more is written, but finish still reports to done.
    if (!controller_) return finish();
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QString>>::finished, this, [this, watcher] {
        watcher->deleteLater();
        found(watcher->result());
    });
    // Only the first search result is downloaded; any exception, of any type, becomes no file.
    watcher->setFuture(QtConcurrent::run(
        [stock = access_.stock, query = piece.query, portrait,
         folder = controller_->project().url()]() -> std::optional<QString> {
            try {
                const auto videos = BRollLibrary::searchStock(query, portrait, stock);
                if (videos.empty()) return std::nullopt;
                return BRollLibrary::download(videos.front(), folder, stock);
            } catch (...) {
                return std::nullopt;
            }
        }));
}

void BRollFilling::found(std::optional<QString> file) {
    if (!controller_) return finish();
    if (file) {
        // clip_ and piece_ are unchanged since lookInStock, so they still name the piece that was
        // searched.
        work_[clip_].files[work_[clip_].pieces[piece_].id] = *file;
        ++count_;
    }
    ++piece_;
    next();
}

void BRollFilling::writeClip(const ClipWork& work) {
    // Nothing was found for this clip, so the plan is left untouched.
    if (!controller_ || work.files.empty()) return;
    // Read again under the clips lock: only the pieces still without a file change.
    controller_->changeClips([&](ClipPlan& plan) {
        for (Clip& clip : plan.clips)
            if (clip.id == work.clipID) return BRollLibrary::applyFiles(clip, work.files);
        return false;
    });
}

void BRollFilling::finish() {
    // Clearing done_ means a second finish cannot report twice. deleteLater defers the deletion to
    // the event loop, so callers still on the stack keep a live object.
    if (done_) done_(count_);
    done_ = nullptr;
    deleteLater();
}

} // namespace vantrel
