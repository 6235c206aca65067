/*
 * Edits to the thumbnail go through changeSpec, which emits the change and calls schedulePreview;
 * that restarts a single-shot timer only when the preview key changes, and the timer runs
 * renderNow, which draws on a worker thread through Effects::render. Renders carry a ticket, so
 * only the newest result reaches showRendered. Candidate frames come from the candidates file or a
 * background search whose result is written back. A save writes only when the picture on screen
 * carries the current key; otherwise it sets saveWaiting_ and finishWaitingSave resumes it once
 * the render ends.
 */
#include "Writing/ThumbnailEditorModel.h"

#include "Kit/TimeLabels.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Shell/FileManager.h"
#include "Writing/ThumbnailRules.h"
#include "Writing/WritingRules.h"

#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <cstring>
#include <exception>

namespace vantrel {

namespace {

// Passed to the search as its sample count and its kept count; previewQuietMs is the preview
// timer's interval.
constexpr int searchSamples = 60;
constexpr int searchCount = 8;
constexpr int previewQuietMs = 120;

// The QImage first wraps the pixel buffer without owning it, four bytes per pixel per row; copy()
// gives it its own data before the buffer goes away.
QImage toQImage(const Image& image) {
    if (image.empty()) return {};
    QImage out(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
               image.width * 4, QImage::Format_ARGB32_Premultiplied);
    return out.copy();
}

QString shortMessage(const std::exception& error) { return QString::fromStdString(error.what()); }

} // namespace

ThumbnailEditorModel::Effects ThumbnailEditorModel::Effects::system() {
    Effects effects;
    // The search covers the whole source, from 0 to its duration.
    effects.search = [](const std::filesystem::path& source, double duration, const std::filesystem::path& into) {
        return ThumbnailMaker::candidates(source, TimeSpan{0, duration}, searchSamples, searchCount, into);
    };
    effects.render = [](const std::filesystem::path& source, const ThumbnailSpec& spec, const Style& style,
                        std::shared_ptr<const VisualAnalysis> analysis) {
        return ThumbnailMaker::render(source, spec, style, analysis.get());
    };
    effects.writePNG = [](const Image& image, const std::filesystem::path& file) {
        ThumbnailMaker::writePNG(image, file);
    };
    effects.writeSpec = [](const ThumbnailSpec& spec, const std::filesystem::path& file) {
        VantrelJSON::write(spec, file);
    };
    effects.showItem = [](const QString& path) {
        auto* manager = new FileManager();
        // The manager deletes itself once finished, so nothing else has to own it.
        QObject::connect(manager, &FileManager::finished, manager, &QObject::deleteLater);
        manager->showItem(path);
    };
    return effects;
}

// Single-shot, so each start() restarts the wait and only a pause of previewQuietMs fires
// renderNow.
ThumbnailEditorModel::ThumbnailEditorModel(QObject* parent) : QObject(parent), effects_(Effects::system()) {
    previewWait_.setSingleShot(true);
    previewWait_.setInterval(previewQuietMs);
    connect(&previewWait_, &QTimer::timeout, this, &ThumbnailEditorModel::renderNow);
}

QObject* ThumbnailEditorModel::controllerObject() const { return controller_; }

void ThumbnailEditorModel::setController(QObject* object) {
    // Any object that is not an EpisodeController sets the controller to null.
    auto* controller = qobject_cast<EpisodeController*>(object);
    if (controller == controller_) return;
    disconnect(changedConnection_);
    controller_ = controller;
    // A change of the style's hook settings draws the preview again.
    if (controller) changedConnection_ = connect(controller, &EpisodeController::changed, this, [this] { schedulePreview(); });
    emit controllerChanged();
    schedulePreview();
}

void ThumbnailEditorModel::setSuggestions(const QStringList& suggestions) {
    if (suggestions == suggestions_) return;
    suggestions_ = suggestions;
    emit suggestionsChanged();
    // Chips depend on the suggestions and are notified through specChanged.
    emit specChanged();
}

QVariantList ThumbnailEditorModel::chips() const {
    QVariantList chips;
    // Only the first six are offered; a chip is on when its text equals the title exactly.
    for (const QString& suggestion : suggestions_.mid(0, 6))
        chips << QVariantMap{{"text", suggestion}, {"on", suggestion.toStdString() == spec_.title}};
    return chips;
}

void ThumbnailEditorModel::changeSpec(const std::function<void(ThumbnailSpec&)> change) {
    // The change runs on a copy; an unchanged result emits nothing and schedules no preview.
    ThumbnailSpec changed = spec_;
    change(changed);
    if (changed == spec_) return;
    spec_ = std::move(changed);
    emit specChanged();
    // The preview size depends on the aspect, so layout is notified too.
    emit layoutChanged();
    schedulePreview();
}

void ThumbnailEditorModel::setTitle(const QString& title) {
    changeSpec([&](ThumbnailSpec& spec) { spec.title = title.toStdString(); });
}

QStringList ThumbnailEditorModel::highlight() const {
    QStringList words;
    for (const std::string& word : spec_.highlight) words << QString::fromStdString(word);
    return words;
}

QString ThumbnailEditorModel::templateKind() const { return viewText(enumText(spec_.templateKind)); }

void ThumbnailEditorModel::setTemplateKind(const QString& kind) {
    // Matched by view text; a kind matching no case changes nothing.
    for (const auto& [value, name] : EnumText<ThumbnailTemplate>::cases)
        if (kind == viewText(name)) changeSpec([&](ThumbnailSpec& spec) { spec.templateKind = value; });
}

QString ThumbnailEditorModel::aspect() const {
    if (spec_.aspect == Aspect::landscape) return QStringLiteral("landscape");
    if (spec_.aspect == Aspect::vertical) return QStringLiteral("vertical");
    return viewText(enumText(spec_.aspect));
}

void ThumbnailEditorModel::setAspect(const QString& aspect) {
    // Any text other than these two is ignored.
    if (aspect == QLatin1String("landscape")) changeSpec([](ThumbnailSpec& spec) { spec.aspect = Aspect::landscape; });
    if (aspect == QLatin1String("vertical")) changeSpec([](ThumbnailSpec& spec) { spec.aspect = Aspect::vertical; });
}

QVariantList ThumbnailEditorModel::candidates() const {
    QVariantList cells;
    const std::filesystem::path folder =
        controller_ ? controller_->project().thumbnailDir() : std::filesystem::path();
    for (const ThumbnailCandidate& candidate : candidates_) {
        // Only a bare name inside the thumbnail folder is shown.
        const std::filesystem::path name(candidate.file);
        // A path with folders, an empty name, "." or ".." gets an empty URL; for example
        // "sub/a.png" has filename "a.png", which differs from the whole path, but the cell is
        // still listed.
        const bool bare = !candidate.file.empty() && name.filename() == name && candidate.file != ".." &&
                          candidate.file != ".";
        cells << QVariantMap{
            {"time", candidate.time},
            {"label", durationLabel(candidate.time)},
            {"url", bare ? QUrl::fromLocalFile(QString::fromStdString((folder / name).string())) : QUrl()},
            {"selected", ThumbnailRules::isPicked(candidate.time, spec_.time)}};
    }
    return cells;
}

bool ThumbnailEditorModel::hasSavedFile() const {
    // Checked on disk at each read.
    return controller_ && std::filesystem::exists(controller_->project().thumbnailImageFile());
}

void ThumbnailEditorModel::setRowWidth(double width) {
    if (width == rowWidth_) return;
    rowWidth_ = width;
    emit layoutChanged();
}

double ThumbnailEditorModel::previewWidth() const { return ThumbnailRules::previewSize(spec_.aspect, rowWidth_).width; }
double ThumbnailEditorModel::previewHeight() const {
    return ThumbnailRules::previewSize(spec_.aspect, rowWidth_).height;
}

// --- Loading and searching ------------------------------------------------------------

void ThumbnailEditorModel::load() {
    // loaded_ is set before reading, so a failed read is not tried again.
    if (loaded_ || !controller_) return;
    loaded_ = true;
    const ProjectFolder& folder = controller_->project();
    std::optional<ThumbnailSpec> stored;
    try {
        // A missing or unreadable spec leaves stored empty, and openingSpec builds one from the
        // suggestions.
        stored = VantrelJSON::read<ThumbnailSpec>(folder.thumbnailSpecFile());
    } catch (const std::exception&) {
    }
    spec_ = ThumbnailRules::openingSpec(stored, suggestions_);
    std::vector<ThumbnailCandidate> found;
    try {
        found = VantrelJSON::read<std::vector<ThumbnailCandidate>>(folder.thumbnailCandidatesFile());
    } catch (const std::exception&) {
    }
    if (found.empty()) {
        find();
    } else {
        candidates_ = std::move(found);
        // Stored candidates may not include the stored time, so timeAfterLoad settles the frame
        // against them.
        spec_.time = ThumbnailRules::timeAfterLoad(spec_.time, candidates_);
        emit candidatesChanged();
    }
    emit specChanged();
    emit layoutChanged();
    emit savedChanged();
    // Previews asked for before load did nothing, since schedulePreview needs loaded_; this draws
    // the first one.
    schedulePreview();
}

void ThumbnailEditorModel::findAgain() {
    // Prevents two searches from running at once.
    if (!finding_) find();
}

void ThumbnailEditorModel::find() {
    if (!controller_ || !controller_->info()) return;
    // Copied by value because the finish handler captures it and outlives this call.
    const ProjectFolder folder = controller_->project();
    std::filesystem::path source;
    try {
        source = folder.sourceFile(*controller_->info());
    } catch (const std::exception&) {
        return;
    }
    const double duration = controller_->info()->source.duration;
    finding_ = true;
    // finding is notified through candidatesChanged.
    emit candidatesChanged();
    using Found = std::optional<std::vector<ThumbnailCandidate>>;
    auto* watcher = new QFutureWatcher<Found>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, folder] {
        watcher->deleteLater();
        const Found found = watcher->result();
        // A failed search leaves an empty list, and writing it makes the next load search again.
        candidates_ = found.value_or(std::vector<ThumbnailCandidate>{});
        try {
            VantrelJSON::write(candidates_, folder.thumbnailCandidatesFile());
        } catch (const std::exception&) {
            // The strip shows them all the same; the next opening searches again.
        }
        finding_ = false;
        emit candidatesChanged();
        // The time is adjusted only after a successful search.
        if (found) changeSpec([&](ThumbnailSpec& spec) { spec.time = ThumbnailRules::timeAfterSearch(spec.time, candidates_); });
        emit specChanged();
    });
    // The search function is captured by value, so a later setEffects does not touch a running
    // search; its exceptions become none.
    watcher->setFuture(QtConcurrent::run([search = effects_.search, source, duration, into = folder.thumbnailDir()]() -> Found {
        try {
            return search(source, duration, into);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }));
}

void ThumbnailEditorModel::pick(double time) {
    changeSpec([&](ThumbnailSpec& spec) { spec.time = time; });
}

void ThumbnailEditorModel::useSuggestion(const QString& suggestion) {
    changeSpec([&](ThumbnailSpec& spec) {
        spec.title = suggestion.toStdString();
        spec.highlight.clear();
    });
}

void ThumbnailEditorModel::addHighlight(const QString& typed) {
    // Trimmed and lowercased: "  Fire " becomes "fire"; empty words and duplicates are ignored.
    const std::string word = typed.trimmed().toLower().toStdString();
    if (word.empty()) return;
    changeSpec([&](ThumbnailSpec& spec) {
        if (std::find(spec.highlight.begin(), spec.highlight.end(), word) == spec.highlight.end())
            spec.highlight.push_back(word);
    });
}

void ThumbnailEditorModel::removeHighlight(const QString& word) {
    // Compares the text as given, with no trimming or lowercasing.
    changeSpec([&](ThumbnailSpec& spec) { std::erase(spec.highlight, word.toStdString()); });
}

// --- The preview ----------------------------------------------------------------------

void ThumbnailEditorModel::schedulePreview() {
    // Nothing before load or without a controller.
    if (!loaded_ || !controller_) return;
    const std::string key = ThumbnailRules::previewKey(spec_, controller_->style().hook);
    // The key covers the spec and the style's hook, so an edit that leaves it unchanged does not
    // restart the wait.
    if (key == lastKey_) return;
    lastKey_ = key;
    // Restarting pushes the render back while edits keep coming.
    previewWait_.start();
}

std::string ThumbnailEditorModel::currentKey() const {
    return controller_ ? ThumbnailRules::previewKey(spec_, controller_->style().hook) : std::string();
}

void ThumbnailEditorModel::renderNow() {
    previewWait_.stop();
    // Nothing is drawn, but a save waiting for a picture may go on.
    if (!controller_ || !ThumbnailRules::rendersPreview(spec_)) return finishWaitingSave();
    if (!controller_->info()) {
        // With no episode info, an empty picture is shown, which clears the key on screen.
        showRendered({}, spec_, currentKey());
        return;
    }
    std::filesystem::path source;
    try {
        source = controller_->project().sourceFile(*controller_->info());
    } catch (const std::exception&) {
        showRendered({}, spec_, currentKey());
        return;
    }
    // Saved goes off as soon as a new picture is on its way.
    if (saved_) {
        saved_ = false;
        emit savedChanged();
    }
    // Each render takes a new ticket; a finish whose ticket is older is dropped.
    const int ticket = ++renderTicket_;
    rendering_ = true;
    renderingKey_ = currentKey();
    auto* watcher = new QFutureWatcher<QImage>(this);
    // The spec and key are captured at the start, so the picture is tagged with what it was drawn
    // from, not with later edits.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket, spec = spec_, key = renderingKey_] {
        watcher->deleteLater();
        if (ticket != renderTicket_) return; // a newer preview is on its way
        rendering_ = false;
        renderingKey_.clear();
        showRendered(watcher->result(), spec, key);
    });
    // The worker gets copies of the spec and the style and shares the analysis; any exception
    // gives a null image.
    watcher->setFuture(QtConcurrent::run([render = effects_.render, source, spec = spec_,
                                          style = controller_->style(),
                                          analysis = controller_->visualAnalysis()]() -> QImage {
        try {
            return toQImage(render(source, spec, style, analysis));
        } catch (const std::exception&) {
            return {};
        }
    }));
}

void ThumbnailEditorModel::showRendered(QImage image, ThumbnailSpec spec, std::string key) {
    image_ = std::move(image);
    imageSpec_ = std::move(spec);
    // A null picture gets an empty key, so it never counts as current.
    imageKey_ = image_.isNull() ? std::string() : std::move(key);
    emit imageChanged();
    // Saved goes off when the picture is gone or differs from the one written.
    if (saved_ && (image_.isNull() || imageKey_ != savedKey_)) {
        saved_ = false;
        emit savedChanged();
    }
    finishWaitingSave();
}

void ThumbnailEditorModel::finishWaitingSave() {
    // A save waits while any render is still running.
    if (!saveWaiting_ || rendering_) return;
    saveWaiting_ = false;
    save();
}

// --- Saving ------------------------------------------------------------------------------

void ThumbnailEditorModel::save() {
    // A picture of another thumbnail is never written: the save waits for the
    // one being drawn, or has it drawn now.
    if (!controller_) return;
    // current: the picture on screen was drawn from the spec and hook as they are now; coming: a
    // render is running or the timer is pending.
    const bool current = !image_.isNull() && imageKey_ == currentKey();
    const bool coming = rendering_ || previewWait_.isActive();
    // saveRefusal gets the title and whether a picture exists or is coming; a refusal becomes the
    // message, and nothing is written.
    if (const auto refusal = ThumbnailRules::saveRefusal(spec_.title, current || coming || hasImage())) {
        message_ = *refusal;
        emit savedChanged();
        return;
    }
    if (!current) {
        message_.clear();
        emit savedChanged();
        if (saveWaiting_) return;
        saveWaiting_ = true;
        // The save waits only once; it renders now unless the render under way already has the
        // current key. For example, a title typed 50 ms ago with the timer still pending is drawn
        // at once, skipping the quiet wait.
        if (!rendering_ || renderingKey_ != currentKey()) renderNow();
        return;
    }
    message_.clear();
    writeFiles();
}

void ThumbnailEditorModel::writeFiles() {
    if (!controller_ || image_.isNull()) return;
    const ProjectFolder& folder = controller_->project();
    Image picture(image_.width(), image_.height());
    // Copied row by row through constScanLine, width times 4 bytes each, so the QImage's own line
    // stride does not matter.
    const QImage argb = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(&picture.at(0, y), argb.constScanLine(y), std::size_t(argb.width()) * 4);
    try {
        // The folder is created before either write.
        std::filesystem::create_directories(folder.thumbnailDir());
        effects_.writePNG(picture, folder.thumbnailImageFile());
        // The spec written is the one the picture was drawn from, so the PNG and the JSON match.
        effects_.writeSpec(imageSpec_, folder.thumbnailSpecFile());
        saved_ = true;
        // Remembered so that showRendered can tell when the picture on screen stops being the one
        // on disk.
        savedKey_ = imageKey_;
    } catch (const std::exception& error) {
        saved_ = false;
        // Saved stays off, and the error text is shown in message.
        message_ = QStringLiteral("Couldn't save the thumbnail: ") + shortMessage(error);
    }
    emit savedChanged();
}

void ThumbnailEditorModel::showInFileManager() {
    // Nothing happens without a controller or a showItem effect.
    if (!controller_ || !effects_.showItem) return;
    effects_.showItem(QString::fromStdString(controller_->project().thumbnailImageFile().string()));
}

} // namespace vantrel
